// GLUT in the browser. Emscripten's GLUT serves the window (the page's canvas), the display,
// reshape, idle and timer callbacks; these are the places where it differs from freeglut in
// a way a user would see, mended:
//
// - Keys. Emscripten's GLUT works a character out of the key's code as a US keyboard without
//   Shift would give it: Shift+8 types '8' rather than '*', letters of other layouts come out
//   wrong, Backspace and Delete go to the special-key callback, and it takes every key the
//   page receives, those meant for its buttons too. Here the program gets the character the
//   key types (as freeglut gets it from the keyboard map), Escape, Tab, Return, Backspace and
//   Delete as their ASCII codes, and repeats while a key is held; keys typed into the page's
//   own controls stay theirs, and so do keys held with Ctrl, Alt or Meta, the browser's
//   shortcuts.
// - exit(status). With a timer or idle callback pending, Emscripten's exit leaves the program
//   running and reports nothing; here it ends the program at once and the page learns its
//   status, as the desktop's shell does.
// - glutMainLoop keeps the program running even while no callback is pending (a program that
//   only waits for keys), as freeglut's loop does; Emscripten's would end it after the first
//   frame.
// - At exit Emscripten's GLUT shrinks the canvas to one pixel; here the last frame stays.
// - The window's title: a canvas has none, so the page shows it.
// - glutSwapBuffers draws what the layer has collected and lets the page see the finished
//   frame (the tests read every frame there).
// - glutSolidSphere, which Emscripten's GLUT lacks, comes with the layer (glutshapes.cpp).
#include <GL/glut.h>
#include <emscripten.h>

namespace gl11 {
void flush();
}

namespace {

void (*keyboard)(unsigned char, int, int) = nullptr;

// The page's keys, as characters, for the program. Listens on the whole window, so that keys
// reach the program whenever the page has focus, except where a control of the page has it.
EM_JS(void, listenForKeys, (), {
    var named = {Escape : 27, Tab : 9, Enter : 13, Backspace : 8, Delete : 127};
    var pointer = [ 0, 0 ];
    var canvas = Module['canvas'];
    canvas.addEventListener('mousemove', function(event) {
        var box = canvas.getBoundingClientRect();
        pointer = [ Math.round(event.clientX - box.left), Math.round(event.clientY - box.top) ];
    });
    var control = 'input, textarea, select, button, a[href], summary, [contenteditable]';
    window.addEventListener('keydown', function(event) {
        if (!canvas.isConnected) return;
        var target = event.target;
        if (target && target.closest && target.closest(control)) return;
        var altGraph = event.getModifierState && event.getModifierState('AltGraph');
        if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return;
        var code = named[event.key];
        if (code === undefined) {
            var chars = Array.from(event.key);
            if (chars.length != 1) return; // a key that types nothing, such as an arrow
            code = chars[0].codePointAt(0);
            if (code > 255) return; // no such character in GLUT's eight bits
        }
        // Tab still moves the focus on, so that the keyboard alone can leave the canvas.
        if (code != 9) event.preventDefault();
        try {
            _gl11Key(code, pointer[0], pointer[1]);
        } catch (e) {
            if (e !== 'unwind' && !(e && e.name == 'ExitStatus')) throw e;
        }
    });
});

EM_JS(void, showTitle, (const char *title), {
    if (Module['onTitle']) Module['onTitle'](UTF8ToString(title));
});

EM_JS(void, frameDone, (), {
    if (Module['onFrame']) Module['onFrame']();
});

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void gl11Key(int code, int x, int y)
{
    if (keyboard) keyboard(static_cast<unsigned char>(code), x, y);
}

void glutInit(int * /*argc*/, char ** /*argv*/)
{
    listenForKeys();
}

int __real_glutCreateWindow(const char *title);

int __wrap_glutCreateWindow(const char *title)
{
    showTitle(title);
    return __real_glutCreateWindow(title);
}

void glutKeyboardFunc(void (*callback)(unsigned char, int, int))
{
    keyboard = callback;
}

void glutMainLoop()
{
    glutReshapeWindow(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glutPostRedisplay();
    emscripten_exit_with_live_runtime();
}

void glutSwapBuffers()
{
    gl11::flush();
    frameDone();
}

void __wrap_exit(int status)
{
    emscripten_force_exit(status);
}

} // extern "C"
