// The page around one program: starts it on the canvas, shows its title, output and exit
// status, starts it again on request, and (for the scene) hands it the user's own pictures.
//
// For the browser tests (DEVELOPERS.md, "The web edition"):
//   window.program.state    'running' or 'ended'
//   window.program.status   the exit status once it has ended, else null
//   window.program.frames   frames swapped since the last start
//   window.program.restart() starts it again
//   'programend' on window, a CustomEvent whose detail.status is the exit status
//   window.onProgramFrame(canvas), when it is a function, after every frame, while the
//   frame's pixels can still be read from the canvas's WebGL 2 context
//   window.program.calls(), window.program.recordCalls(): the OpenGL calls (calls.js)
(function () {
    'use strict';

    var config = window.pageConfig;
    var canvas = document.getElementById('canvas');
    var title = document.getElementById('title');
    var statusText = document.getElementById('status');
    var output = document.getElementById('output');
    var restartButton = document.getElementById('restart');

    var program = {
        state: 'running',
        status: null,
        frames: 0,
        restart: function () {
            start();
        },
    };
    window.program = program;
    // The panel of OpenGL calls (calls.js) adds program.calls() and program.recordCalls().
    window.pageCalls.attach(program);

    var run = 0; // which start is the current one; each start's callbacks check it
    var instance = null; // the running instance, once it is ready
    var chosen = {}; // the user's pictures by name, for the scene: written in at each start
    var probe = document.createElement('canvas').getContext('webgl2');
    var webgl2 = !!probe;
    if (probe && probe.getExtension('WEBGL_lose_context')) {
        probe.getExtension('WEBGL_lose_context').loseContext();
    }

    function isEnd(error) {
        return error === 'unwind' || (error && error.name === 'ExitStatus');
    }

    // Ends an instance without a word to the page (web/gl/glut_browser.cpp, gl11Stop).
    function stop(module) {
        try {
            module._gl11Stop();
        } catch (error) {
            if (!isEnd(error)) console.error(error);
        }
    }

    function focusCanvas() {
        canvas.focus();
    }

    // A new run gets a new canvas, and with it a WebGL context of its own: nothing the last
    // run left in its context can reach the new one. The old context is let go at once.
    function freshCanvas() {
        var old = canvas;
        var hadFocus = document.activeElement === old;
        canvas = old.cloneNode(false);
        canvas.addEventListener('mousedown', focusCanvas);
        old.replaceWith(canvas);
        var gl = old.getContext('webgl2');
        var lose = gl && gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
        if (hadFocus) canvas.focus();
    }

    function show(line) {
        output.textContent += line + '\n';
    }

    // The end of the current run: its exit status, or null and what stopped it otherwise.
    function ended(status, reason) {
        instance = null;
        window.pageCalls.ended();
        program.state = 'ended';
        program.status = status;
        statusText.textContent = status === null ? reason : 'ended with status ' + status;
        window.dispatchEvent(new CustomEvent('programend', {detail: {status: status}}));
    }

    function start() {
        var mine = ++run;
        if (instance) stop(instance);
        instance = null;
        if (mine > 1) freshCanvas();
        var myCanvas = canvas;
        program.state = 'running';
        program.status = null;
        program.frames = 0;
        statusText.textContent = 'running';
        output.textContent = '';
        if (!webgl2) {
            ended(null, 'cannot run: this browser offers no WebGL 2');
            return;
        }

        var options = {
            canvas: myCanvas,
            print: function (line) {
                if (mine === run) show(line);
            },
            printErr: function (line) {
                if (mine === run) show(line);
            },
            onTitle: function (text) {
                if (mine === run) title.textContent = text;
            },
            onFrame: function () {
                if (mine !== run) return;
                program.frames++;
                if (typeof window.onProgramFrame === 'function') {
                    try {
                        window.onProgramFrame(myCanvas);
                    } catch (error) {
                        console.error(error);
                    }
                }
            },
            onExit: function (status) {
                if (mine === run && program.state === 'running') ended(status);
            },
            onAbort: function (what) {
                if (mine === run && program.state === 'running') ended(null, 'stopped: ' + what);
            },
            // The user's pictures replace the scene's own once its file system holds them,
            // before main runs.
            onRuntimeInitialized: function () {
                Object.keys(chosen).forEach(function (name) {
                    options.FS.writeFile('/' + name, chosen[name]);
                });
            },
        };
        window.pageCalls.start(options, function () {
            return mine === run;
        });
        createProgram(options).then(
            function (module) {
                if (mine !== run) stop(module);
                else if (program.state === 'running') instance = module;
            },
            function (error) {
                if (mine === run && program.state === 'running') ended(null, 'stopped: ' + error);
            });
    }

    canvas.addEventListener('mousedown', focusCanvas);
    restartButton.addEventListener('click', function () {
        start();
        canvas.focus();
    });

    // ---- The scene's pictures ----

    if (config.pictures.length) {
        var input = document.getElementById('pictures');
        var message = document.getElementById('pictures-message');
        var inUse = document.getElementById('pictures-in-use');
        var ownButton = document.getElementById('own-pictures');

        var list = function (names) {
            if (names.length < 2) return names.join('');
            return names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
        };
        var showInUse = function () {
            var mine = config.pictures.filter(function (name) {
                return name in chosen;
            });
            var own = config.pictures.filter(function (name) {
                return !(name in chosen);
            });
            if (!mine.length) inUse.textContent = "the scene's own four pictures";
            else if (!own.length) inUse.textContent = 'your ' + list(mine);
            else inUse.textContent = 'your ' + list(mine) + "; the scene's own " + list(own);
            ownButton.disabled = !mine.length;
        };

        input.addEventListener('change', function () {
            var files = Array.prototype.slice.call(input.files);
            var taken = files.filter(function (file) {
                return config.pictures.indexOf(file.name) >= 0;
            });
            var refused = files.filter(function (file) {
                return config.pictures.indexOf(file.name) < 0;
            });
            Promise.all(taken.map(function (file) {
                return file.arrayBuffer().then(function (bytes) {
                    return [file.name, new Uint8Array(bytes)];
                });
            })).then(function (pictures) {
                input.value = '';
                var said = [];
                if (refused.length) {
                    said.push('Not used: ' + list(refused.map(function (file) {
                        return '"' + file.name + '"';
                    })) + '. The scene reads only files named ' + list(config.pictures) + '.');
                }
                if (pictures.length) {
                    pictures.forEach(function (picture) {
                        chosen[picture[0]] = picture[1];
                    });
                    said.push('The scene started again with your ' +
                              list(pictures.map(function (picture) {
                                  return picture[0];
                              })) + '.');
                    start();
                }
                message.textContent = said.join(' ');
                showInUse();
            }, function (error) {
                input.value = '';
                message.textContent = 'Your files could not be read: ' + error;
            });
        });

        ownButton.addEventListener('click', function () {
            chosen = {};
            start();
            message.textContent = "The scene started again with its own pictures.";
            showInUse();
            // The button is disabled now; the focus goes on to the program.
            canvas.focus();
        });
        showInUse();
    }

    start();
    canvas.focus();
})();
