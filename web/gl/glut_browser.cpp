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
//   own controls stay theirs (but for its key buttons, which type keys themselves), and so do
//   keys held with Ctrl, Alt or Meta, the browser's shortcuts.
// - exit(status). With a timer or idle callback pending, Emscripten's exit leaves the program
//   running and reports nothing; here it ends the program at once and the page learns its
//   status, as the desktop's shell does. Once it has ended, keys no longer reach it.
// - Closing the window. A page that starts the program again first ends the running one with
//   gl11Stop(), as closing its window would, except that the page hears nothing of it: no
//   status, no title, no frame. Its timers and idle callback find the runtime gone and do
//   nothing more, and it no longer listens for keys.
// - glutMainLoop keeps the program running even while no callback is pending (a program that
//   only waits for keys), as freeglut's loop does; Emscripten's would end it after the first
//   frame.
// - At exit Emscripten's GLUT shrinks the canvas to one pixel; here the last frame stays.
// - The window's title: a canvas has none, so the page shows it.
// - glutSwapBuffers draws what the layer has collected and lets the page see the finished
//   frame (the tests read every frame there).
// - A lost WebGL context. The page asks for it back; once restored, gl11Restore has the layer
//   make its device objects again, and the program goes on drawing where it was.
// - glutSolidSphere, which Emscripten's GLUT lacks, comes with the layer (glutshapes.cpp).
#include <GL/glut.h>
#include <emscripten.h>

#include "draw.h"

namespace {

void (*keyboard)(unsigned char, int, int) = nullptr;
bool ended = false; // exit has been called, by the program or for the page

// The page's keys, as characters, for the program. Listens on the whole window, so that keys
// reach the program whenever the page has focus, except where a control of the page has it.
// The page's key buttons (data-key) are no such control: a key typed while one has the focus
// goes to the program, but for Enter and Space, which press the button itself. The page's
// buttons type their keys through Module.gl11Type, the same path.
EM_JS(void, listenForKeys, (), {
    var named = {Escape : 27, Tab : 9, Enter : 13, Backspace : 8, Delete : 127};
    var pointer = [ 0, 0 ];
    var canvas = Module['canvas'];
    canvas.addEventListener('mousemove', function(event) {
        // In the window's pixels, however large the page shows it.
        var box = canvas.getBoundingClientRect();
        var x = (event.clientX - box.left) * canvas.width / (box.width || 1);
        var y = (event.clientY - box.top) * canvas.height / (box.height || 1);
        pointer = [ Math.floor(x), Math.floor(y) ];
    });
    Module['gl11Type'] = function(code) {
        if (!canvas.isConnected) return;
        try {
            _gl11Key(code, pointer[0], pointer[1]);
        } catch (e) {
            if (e !== 'unwind' && !(e && e.name == 'ExitStatus')) throw e;
        }
    };
    var control = 'input, textarea, select, button, a[href], summary, [contenteditable]';
    var listener = function(event) {
        if (!canvas.isConnected) return;
        var target = event.target;
        if (target && target.closest) {
            var keyButton = target.closest('[data-key]');
            if (keyButton && (event.key == 'Enter' || event.key == ' ')) return;
            if (!keyButton && target.closest(control)) return;
        }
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
        Module['gl11Type'](code);
    };
    window.addEventListener('keydown', listener);
    Module['gl11KeyListener'] = listener;
});

// The program has ended: keys no longer reach it.
EM_JS(void, stopListening, (), {
    if (Module['gl11KeyListener']) window.removeEventListener('keydown', Module['gl11KeyListener']);
    Module['gl11KeyListener'] = null;
});

// The page asked for the end: the run's end, frames and title no longer go to it. (Output
// still might, from what exit flushes; the page that asked ignores it.)
EM_JS(void, silence, (), {
    Module['onExit'] = Module['onFrame'] = Module['onTitle'] = null;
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
    if (keyboard && !ended) keyboard(static_cast<unsigned char>(code), x, y);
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
    gl11::endFrame();
    frameDone();
}

void __wrap_exit(int status)
{
    ended = true;
    stopListening();
    emscripten_force_exit(status);
}

// The browser gave back the WebGL context it had taken away (the page heard
// webglcontextrestored): the layer's device objects went with the old one, so it makes them
// again from what it keeps as the next frame needs them, and the program draws on where it
// was. The next frame is asked for at once.
EMSCRIPTEN_KEEPALIVE void gl11Restore()
{
    if (ended) return;
    gl11::forgetDevice();
    glutPostRedisplay();
}

// Ends the program for good, telling the page nothing: its exit status, title and frames no
// longer reach the page. Does nothing once the program has ended. Like exit, it leaves by
// throwing Emscripten's ExitStatus, which the caller catches.
EMSCRIPTEN_KEEPALIVE void gl11Stop()
{
    if (ended) return;
    silence();
    __wrap_exit(0);
}

} // extern "C"
