// The page around one program: starts it on the canvas, shows its title, output and exit
// status, starts it again on request, offers its keys as buttons, shows its window at a size of
// the user's choice (and full screen), saves the frame shown, lives through a lost WebGL
// context, and (for the scene) hands it the user's own pictures.
//
// For the browser tests and for other scripts of the page (DEVELOPERS.md, "The page API"):
//   window.program.state    'running' or 'ended'
//   window.program.status   the exit status once it has ended, else null
//   window.program.frames   frames swapped since the last start
//   window.program.restart() starts it again
//   window.program.hook({start, frame, end}) adds callbacks for each start (with the new
//       canvas and the program's module), each frame (with the canvas, while its pixels can
//       still be read) and each end (with the exit status)
//   'programend' on window, a CustomEvent whose detail.status is the exit status
//   window.onProgramFrame(canvas), when it is a function, after every frame, as a frame hook
//   window.program.calls(), window.program.recordCalls(): the OpenGL calls (calls.js)
(function () {
    'use strict';

    var config = window.pageConfig;
    var canvas = document.getElementById('canvas');
    var title = document.getElementById('title');
    var statusText = document.getElementById('status');
    var output = document.getElementById('output');
    var restartButton = document.getElementById('restart');
    var notice = document.getElementById('notice');

    var hooks = [];
    var program = {
        state: 'running',
        status: null,
        frames: 0,
        restart: function () {
            start();
        },
        hook: function (callbacks) {
            hooks.push(callbacks);
        },
    };
    window.program = program;
    // The panel of OpenGL calls (calls.js) adds program.calls() and program.recordCalls().
    window.pageCalls.attach(program);

    function callHooks(which, argument, more) {
        hooks.forEach(function (callbacks) {
            if (typeof callbacks[which] !== 'function') return;
            try {
                callbacks[which](argument, more);
            } catch (error) {
                console.error(error);
            }
        });
    }

    var run = 0; // which start is the current one; each start's callbacks check it
    var instance = null; // the running instance, once it is ready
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
        canvas.focus({preventScroll: true});
    }

    function show(line) {
        output.textContent += line + '\n';
    }

    // ---- What happened, on the picture itself ----

    // Shows `lines` (paragraphs) over the picture, with a button that starts the program
    // again when `restart` is true; hides it when `lines` is null.
    function showNotice(lines, restart) {
        notice.textContent = '';
        if (!lines) {
            notice.hidden = true;
            return;
        }
        lines.forEach(function (line) {
            var p = document.createElement('p');
            p.textContent = line;
            notice.appendChild(p);
        });
        if (restart) {
            var button = document.createElement('button');
            button.type = 'button';
            button.textContent = 'Start it again';
            button.addEventListener('click', function () {
                start();
                focusCanvas();
            });
            notice.appendChild(button);
        }
        notice.hidden = false;
    }

    // ---- Running the program ----

    // A new run gets a new canvas, and with it a WebGL context of its own: nothing the last
    // run left in its context can reach the new one. The old context is let go at once.
    function freshCanvas() {
        var old = canvas;
        var hadFocus = document.activeElement === old;
        canvas = old.cloneNode(false);
        watchCanvas(canvas);
        old.replaceWith(canvas);
        var gl = old.getContext('webgl2');
        var lose = gl && gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
        if (hadFocus) focusCanvas();
    }

    // The end of the current run: its exit status, or null and what stopped it otherwise.
    function ended(status, reason) {
        instance = null;
        window.pageCalls.ended();
        releaseKey();
        clearLost();
        program.state = 'ended';
        program.status = status;
        statusText.textContent = status === null ? reason : 'ended with status ' + status;
        if (status === null) {
            showNotice([reason.charAt(0).toUpperCase() + reason.slice(1) + '.'], webgl2);
        } else {
            showNotice(['The program ended with status ' + status + (status === 0 ? ': you quit it.' : '.')]
                       .concat(config.pictures.length && status === 1
                                   ? ['A picture could not be read: see “Your own pictures”.'] : []),
                       true);
        }
        callHooks('end', status);
        window.dispatchEvent(new CustomEvent('programend', {detail: {status: status}}));
    }

    function start() {
        var mine = ++run;
        if (instance) stop(instance);
        instance = null;
        releaseKey();
        clearLost();
        if (mine > 1) freshCanvas();
        var myCanvas = canvas;
        program.state = 'running';
        program.status = null;
        program.frames = 0;
        statusText.textContent = 'running';
        output.textContent = '';
        showNotice(null);
        sizeWindow();
        if (!webgl2) {
            ended(null, 'cannot run: this browser offers no WebGL 2');
            showNotice(['This program draws with WebGL 2, which this browser does not offer here, so it cannot run.',
                        'Try another browser (a recent Firefox, Chrome, Edge or Safari), or turn on ' +
                        'hardware acceleration ("use graphics acceleration when available") in this ' +
                        "browser's settings and open the page again."], false);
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
                keepSize();
                if (savePending) {
                    savePending = false;
                    savePicture(myCanvas);
                }
                if (typeof window.onProgramFrame === 'function') {
                    try {
                        window.onProgramFrame(myCanvas);
                    } catch (error) {
                        console.error(error);
                    }
                }
                callHooks('frame', myCanvas);
                if (program.frames === 1) pictures.started();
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
                pictures.install(options.FS);
            },
        };
        window.pageCalls.start(options, function () {
            return mine === run;
        });
        createProgram(options).then(
            function (module) {
                if (mine !== run) {
                    stop(module);
                } else if (program.state === 'running') {
                    instance = module;
                    callHooks('start', myCanvas, module);
                }
            },
            function (error) {
                if (mine === run && program.state === 'running') ended(null, 'stopped: ' + error);
            });
    }

    restartButton.addEventListener('click', function () {
        start();
        focusCanvas();
    });

    // ---- The keys as buttons ----

    // A press types the button's character into the program by the keyboard's own path
    // (glut_browser.cpp's gl11Type); held, it repeats after a delay at a steady rate, as a
    // held key does on a desktop. The buttons never keep the keyboard from the program:
    // pressing one by touch, mouse or pen leaves the focus where it was, and a key typed while
    // one has the focus goes to the program (Enter and Space press the button itself).
    var kRepeatDelay = 500; // ms, as common desktops repeat a held key
    var kRepeatEvery = 33; // ms: 30 characters a second
    var held = null; // {button, timer}
    var lastPress = -Infinity; // when a pointer or key last pressed a key button

    function keyCode(button) {
        var key = button.getAttribute('data-key');
        return key === 'Escape' ? 27 : key.charCodeAt(0);
    }

    function typeKey(code) {
        if (!instance || program.state !== 'running') return;
        instance.gl11Type(code);
    }

    function releaseKey() {
        if (!held) return;
        clearTimeout(held.timer);
        held.button.classList.remove('held');
        held = null;
    }

    function pressKey(button) {
        releaseKey();
        var code = keyCode(button);
        held = {button: button, timer: 0};
        button.classList.add('held');
        var again = function () {
            if (!held || held.button !== button) return;
            typeKey(code);
            held.timer = setTimeout(again, kRepeatEvery);
        };
        typeKey(code);
        held.timer = setTimeout(again, kRepeatDelay);
    }

    Array.prototype.forEach.call(document.querySelectorAll('button[data-key]'), function (button) {
        button.addEventListener('pointerdown', function (event) {
            if (event.button !== 0) return;
            // No focus for the button: the keyboard stays with the program.
            event.preventDefault();
            if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
            lastPress = performance.now();
            pressKey(button);
        });
        var up = function () {
            if (held && held.button === button) releaseKey();
            lastPress = performance.now();
        };
        button.addEventListener('pointerup', up);
        button.addEventListener('pointercancel', up);
        button.addEventListener('lostpointercapture', up);
        button.addEventListener('contextmenu', function (event) {
            event.preventDefault();
        });
        button.addEventListener('keydown', function (event) {
            if (event.key !== 'Enter' && event.key !== ' ') return;
            event.preventDefault();
            lastPress = performance.now();
            typeKey(keyCode(button));
        });
        button.addEventListener('keyup', function (event) {
            if (event.key === ' ') event.preventDefault();
        });
        // A click with no press before it comes from assistive technology: one character.
        button.addEventListener('click', function () {
            if (held || performance.now() - lastPress < 1000) return;
            typeKey(keyCode(button));
        });
    });

    // ---- Size and full screen ----

    // The canvas draws at the window's size; it is shown at a whole number of device pixels
    // for each of its pixels wherever one fits (1x, 2x and 3x as near as the screen's pixel
    // density allows, "fit" and full screen the largest), and shown with nearest-neighbour
    // scaling (style.css) in any case: on a screen too narrow even for that, scaled down to
    // the width at whatever scale fits.
    var layout = document.getElementById('layout');
    var stage = document.getElementById('stage');
    var viewport = document.getElementById('viewport');
    var windowBox = document.getElementById('window');
    var zoom = document.getElementById('zoom');
    var fullscreenButton = document.getElementById('fullscreen');

    function inFullscreen() {
        return (document.fullscreenElement || document.webkitFullscreenElement) === stage;
    }

    function contentWidth(element) {
        var style = getComputedStyle(element);
        return element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    }

    var shownSize = null; // the canvas's CSS width and height, as sizeWindow chose them

    // Emscripten's GLUT sets the canvas's style to the window's size when the program sizes
    // its window; the size chosen here is put back at once.
    function keepSize() {
        if (!shownSize) return;
        if (canvas.style.width !== shownSize[0]) canvas.style.width = shownSize[0];
        if (canvas.style.height !== shownSize[1]) canvas.style.height = shownSize[1];
    }

    function sizeWindow() {
        var ratio = window.devicePixelRatio || 1;
        var full = inFullscreen();
        var choice = full ? 'fit' : zoom.value;
        var frame = windowBox.offsetWidth - windowBox.clientWidth; // its borders
        var titleHeight = title.offsetHeight + (windowBox.offsetHeight - windowBox.clientHeight);
        var width, height;
        if (full) {
            width = viewport.clientWidth - frame;
            height = viewport.clientHeight - titleHeight;
        } else {
            width = contentWidth(layout) - frame;
            var bar = stage.querySelector('.bar').offsetHeight;
            height = choice === 'fit' ? window.innerHeight - titleHeight - bar - 16 : Infinity;
        }
        // The most device pixels per window pixel that fit.
        var limit = Math.min(width * ratio / config.width, height * ratio / config.height);
        var wanted = choice === 'fit' ? Infinity : Math.max(1, Math.round(Number(choice) * ratio));
        var scale;
        if (wanted <= limit) {
            scale = wanted;
        } else if (Math.floor(limit) >= (ratio > 1 ? 2 : 1)) {
            scale = Math.floor(limit);
        } else {
            scale = Math.max(limit, 0.05); // too narrow for whole pixels: the width it has
        }
        shownSize = [(config.width * scale / ratio) + 'px', (config.height * scale / ratio) + 'px'];
        keepSize();
        layout.classList.toggle('zoomed', scale / ratio > 1.001);
        canvas.setAttribute('data-scale', String(scale));
    }

    zoom.addEventListener('change', function () {
        sizeWindow();
        focusCanvas();
    });
    window.addEventListener('resize', sizeWindow);
    // A move to a screen of another pixel density, or the browser's own zoom.
    (function watchDensity() {
        if (!window.matchMedia) return;
        var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        var changed = function () {
            if (query.removeEventListener) query.removeEventListener('change', changed);
            sizeWindow();
            watchDensity();
        };
        if (query.addEventListener) query.addEventListener('change', changed);
    })();

    var canFullscreen = !!(stage.requestFullscreen || stage.webkitRequestFullscreen);
    if (!canFullscreen) {
        fullscreenButton.disabled = true;
        fullscreenButton.title = 'This browser offers no full screen for a page';
    }
    fullscreenButton.addEventListener('click', function () {
        if (inFullscreen()) {
            (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        } else {
            var asked = (stage.requestFullscreen || stage.webkitRequestFullscreen).call(stage);
            if (asked && asked.catch) asked.catch(function () {});
        }
    });
    var fullscreenChanged = function () {
        var full = inFullscreen();
        fullscreenButton.textContent = full ? 'Leave full screen' : 'Full screen';
        fullscreenButton.setAttribute('aria-pressed', String(full));
        zoom.disabled = full;
        sizeWindow();
        focusCanvas();
    };
    document.addEventListener('fullscreenchange', fullscreenChanged);
    document.addEventListener('webkitfullscreenchange', fullscreenChanged);

    // ---- Saving the picture ----

    // The frame shown, as a PNG at the window's size: its pixels are read in the next frame
    // callback, while the frame's drawing buffer can still be read, opaque as on the desktop.
    var saveButton = document.getElementById('save-picture');
    var savePending = false;

    function savePicture(from) {
        var gl = from.getContext('webgl2');
        var width = gl.drawingBufferWidth;
        var height = gl.drawingBufferHeight;
        var rows = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rows);
        var picture = document.createElement('canvas');
        picture.width = width;
        picture.height = height;
        var context = picture.getContext('2d');
        var image = context.createImageData(width, height);
        // GL's rows run from the bottom, a picture's from the top.
        for (var y = 0; y < height; ++y) {
            image.data.set(rows.subarray((height - 1 - y) * width * 4, (height - y) * width * 4), y * width * 4);
        }
        for (var i = 3; i < image.data.length; i += 4) image.data[i] = 255;
        context.putImageData(image, 0, 0);
        picture.toBlob(function (blob) {
            var link = document.createElement('a');
            link.href = URL.createObjectURL(blob);
            link.download = config.name + '.png';
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(function () {
                URL.revokeObjectURL(link.href);
            }, 60000);
        }, 'image/png');
    }

    saveButton.addEventListener('click', function () {
        if (program.state !== 'running') return;
        savePending = true;
    });

    // ---- A lost drawing ----

    // The browser may take the WebGL context away (a phone short of memory, a reset graphics
    // card, many tabs). The page asks for it back; once it is back, the layer builds its
    // device objects again from what it keeps (gl11Restore) and the program goes on where it
    // was. Where it does not come back soon, the page says so and offers a new start.
    var kLostPatience = 3000; // ms before the page says the drawing has not come back
    var lost = null; // {timer} while the current canvas's context is lost

    function clearLost() {
        if (!lost) return;
        clearTimeout(lost.timer);
        lost = null;
    }

    function watchCanvas(element) {
        element.addEventListener('mousedown', focusCanvas);
        element.addEventListener('webglcontextlost', function (event) {
            if (element !== canvas || program.state !== 'running') return;
            // Without this the browser never gives the context back.
            event.preventDefault();
            clearLost();
            statusText.textContent = 'running, but its drawing is lost: waiting for the browser to give it back';
            showNotice(['The browser took the drawing away from this page (its WebGL context was lost).',
                        'Waiting for it to come back; the program goes on where it was.'], false);
            lost = {
                timer: setTimeout(function () {
                    if (!lost || element !== canvas) return;
                    statusText.textContent = 'running, but its drawing is lost: the browser has not given it back';
                    showNotice(['The browser has not given the drawing back (its WebGL context is still lost).',
                                'Start the program again for a new one, or reload the page.'], true);
                }, kLostPatience),
            };
        });
        element.addEventListener('webglcontextrestored', function () {
            if (element !== canvas || !lost) return;
            clearLost();
            if (instance) instance._gl11Restore();
            statusText.textContent = 'running';
            showNotice(null);
        });
    }
    watchCanvas(canvas);

    // ---- The scene's pictures ----

    var pictures = config.pictures.length ? scenePictures() : {install: function () {}, started: function () {}};

    function scenePictures() {
        var chosen = {}; // the bytes the scene reads in place of its own, by file name
        var from = {}; // for each of them: {file, converted}, what the user gave
        var own = {}; // the scene's own pictures' bytes, for the thumbnails
        var waiting = null; // {run, names}: the start whose outcome the message tells
        var slots = config.slots;
        var fileSlot = {};
        Object.keys(slots).forEach(function (slot) {
            fileSlot[slots[slot]] = slot;
        });
        var input = document.getElementById('pictures');
        var message = document.getElementById('pictures-message');
        var inUse = document.getElementById('pictures-in-use');
        var ownButton = document.getElementById('own-pictures');

        var list = function (names) {
            if (names.length < 2) return names.join('');
            return names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
        };
        var describe = function (name) {
            var given = from[name];
            if (!given || given.file === name) return 'your ' + name;
            return 'your ' + given.file + ' as ' + name +
                   (given.converted ? ', turned into ' + given.converted + ' by this page' : '');
        };

        function showInUse() {
            var mine = config.pictures.filter(function (name) {
                return name in chosen;
            });
            var theirs = config.pictures.filter(function (name) {
                return !(name in chosen);
            });
            if (!mine.length) inUse.textContent = "the scene's own four pictures";
            else if (!theirs.length) inUse.textContent = 'your ' + list(mine);
            else inUse.textContent = 'your ' + list(mine) + "; the scene's own " + list(theirs);
            ownButton.disabled = !mine.length;
            Object.keys(slots).forEach(function (slot) {
                var name = slots[slot];
                var mineHere = name in chosen;
                document.getElementById('reset-' + slot).disabled = !mineHere;
                document.getElementById('in-use-' + slot).textContent =
                    mineHere ? describe(name) : "the scene's own";
                drawThumb(slot, mineHere ? chosen[name] : own[name], mineHere ? from[name].file : null);
            });
        }

        // ---- Reading pictures ----

        // A TGA as the scene's loader reads it (LoadTGA in scene/mainTextura.cpp): type 2, no
        // image ID, no colour map, both origin fields zero, 24 or 32 bits, rows from the bottom
        // as stored. Returns {width, height, data (RGBA, rows from the top)} or a reason.
        function readTga(bytes) {
            var need = [0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0];
            if (bytes.length < 18) return {refused: 'it is shorter than a TGA header'};
            if (bytes[0] !== 0) return {refused: 'it has an image ID'};
            if (bytes[1] !== 0) return {refused: 'it has a colour map'};
            if (bytes[2] !== 2) {
                return {refused: bytes[2] === 10 || bytes[2] === 9 || bytes[2] === 11
                                     ? 'it is run-length compressed'
                                     : 'it is of image type ' + bytes[2] + ', not uncompressed true colour'};
            }
            for (var i = 3; i < 12; ++i) {
                if (bytes[i] !== need[i]) return {refused: i < 8 ? 'it has a colour map' : 'its origin fields are not zero'};
            }
            var width = bytes[12] | (bytes[13] << 8);
            var height = bytes[14] | (bytes[15] << 8);
            var bits = bytes[16];
            if (!width || !height) return {refused: 'it is 0 pixels wide or high'};
            if (bits !== 24 && bits !== 32) return {refused: 'it has ' + bits + ' bits a pixel'};
            var step = bits / 8;
            if (bytes.length < 18 + width * height * step) return {refused: 'its pixels are cut short'};
            var data = new Uint8ClampedArray(width * height * 4);
            for (var y = 0; y < height; ++y) {
                for (var x = 0; x < width; ++x) {
                    var at = 18 + ((height - 1 - y) * width + x) * step;
                    var to = (y * width + x) * 4;
                    data[to] = bytes[at + 2];
                    data[to + 1] = bytes[at + 1];
                    data[to + 2] = bytes[at];
                    data[to + 3] = step === 4 ? bytes[at + 3] : 255;
                }
            }
            return {width: width, height: height, data: data};
        }

        // A picture the browser decodes: its pixels as stored, no colour conversion. Resolves
        // to {width, height, data} or null.
        function decode(bytes) {
            if (!window.createImageBitmap) return Promise.resolve(null);
            return createImageBitmap(new Blob([bytes]), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
                .then(function (bitmap) {
                    var scratch = document.createElement('canvas');
                    scratch.width = bitmap.width;
                    scratch.height = bitmap.height;
                    var context = scratch.getContext('2d', {willReadFrequently: true});
                    context.drawImage(bitmap, 0, 0);
                    var image = context.getImageData(0, 0, bitmap.width, bitmap.height);
                    return {width: image.width, height: image.height, data: image.data};
                }, function () {
                    return null;
                });
        }

        function isBmp(bytes) {
            return bytes.length >= 2 && bytes[0] === 0x42 && bytes[1] === 0x4d;
        }

        // A 24-bit BMP (a 40-byte header, rows from the bottom padded to four bytes).
        function toBmp(image) {
            var row = (image.width * 3 + 3) & ~3;
            var size = 54 + row * image.height;
            var bytes = new Uint8Array(size);
            var view = new DataView(bytes.buffer);
            bytes[0] = 0x42;
            bytes[1] = 0x4d;
            view.setUint32(2, size, true);
            view.setUint32(10, 54, true);
            view.setUint32(14, 40, true);
            view.setInt32(18, image.width, true);
            view.setInt32(22, image.height, true);
            view.setUint16(26, 1, true);
            view.setUint16(28, 24, true);
            view.setUint32(34, row * image.height, true);
            view.setInt32(38, 2835, true);
            view.setInt32(42, 2835, true);
            for (var y = 0; y < image.height; ++y) {
                var to = 54 + (image.height - 1 - y) * row;
                for (var x = 0; x < image.width; ++x) {
                    var at = (y * image.width + x) * 4;
                    bytes[to + x * 3] = image.data[at + 2];
                    bytes[to + x * 3 + 1] = image.data[at + 1];
                    bytes[to + x * 3 + 2] = image.data[at];
                }
            }
            return bytes;
        }

        // A 32-bit TGA as the scene's loader takes it: no ID, no colour map, origin fields
        // zero, rows from the bottom (so that it shows upright), eight bits of alpha.
        function toTga(image) {
            var bytes = new Uint8Array(18 + image.width * image.height * 4);
            bytes[2] = 2;
            bytes[12] = image.width & 255;
            bytes[13] = image.width >> 8;
            bytes[14] = image.height & 255;
            bytes[15] = image.height >> 8;
            bytes[16] = 32;
            bytes[17] = 8;
            for (var y = 0; y < image.height; ++y) {
                for (var x = 0; x < image.width; ++x) {
                    var at = (y * image.width + x) * 4;
                    var to = 18 + ((image.height - 1 - y) * image.width + x) * 4;
                    bytes[to] = image.data[at + 2];
                    bytes[to + 1] = image.data[at + 1];
                    bytes[to + 2] = image.data[at];
                    bytes[to + 3] = image.data[at + 3];
                }
            }
            return bytes;
        }

        function opaque(image) {
            for (var i = 3; i < image.data.length; i += 4) if (image.data[i] !== 255) return false;
            return true;
        }

        // What a file chosen for a slot becomes: {bytes, converted} for the scene, or
        // {refused} when it is no picture this page can read.
        function prepare(slot, file, bytes) {
            var name = slots[slot];
            var tgaSlot = /\.tga$/i.test(name);
            var namedTga = /\.tga$/i.test(file.name);
            if (!tgaSlot && (isBmp(bytes) || /\.bmp$/i.test(file.name))) return Promise.resolve({bytes: bytes});
            if (tgaSlot && namedTga) return Promise.resolve({bytes: bytes});
            var decoded = namedTga ? Promise.resolve(readTga(bytes)) : decode(bytes);
            return decoded.then(function (image) {
                if (!image || image.refused) {
                    return {refused: '“' + file.name + '” is not a picture this browser can read' +
                                     (image && image.refused ? ' (as a TGA file, ' + image.refused + ')' : '') +
                                     '; the scene goes on with what it had.'};
                }
                if (tgaSlot) return {bytes: toTga(image), converted: 'a 32-bit TGA'};
                return {bytes: toBmp(image), converted: 'a 24-bit BMP' + (opaque(image) ? '' : ' (its transparency dropped)')};
            });
        }

        // ---- Thumbnails ----

        function drawThumb(slot, bytes, fileName) {
            var thumb = document.getElementById('thumb-' + slot);
            var context = thumb.getContext('2d');
            context.clearRect(0, 0, thumb.width, thumb.height);
            thumb.setAttribute('aria-label', slot + ': ' + (fileName ? 'your ' + fileName : "the scene's own picture"));
            if (!bytes) return;
            var tga = /\.tga$/i.test(slots[slot]);
            var decoded = tga ? Promise.resolve(readTga(bytes)) : decode(bytes);
            decoded.then(function (image) {
                if (!image || image.refused) {
                    context.fillStyle = '#ffffff';
                    context.font = '12px sans-serif';
                    context.fillText('no preview', 14, 52);
                    return;
                }
                var scratch = document.createElement('canvas');
                scratch.width = image.width;
                scratch.height = image.height;
                scratch.getContext('2d').putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
                var scale = Math.min(thumb.width / image.width, thumb.height / image.height);
                var w = image.width * scale;
                var h = image.height * scale;
                context.drawImage(scratch, (thumb.width - w) / 2, (thumb.height - h) / 2, w, h);
            });
        }

        // ---- Outcomes ----

        // After a start with new pictures: the first frame means the scene took them; an end
        // with status 1 names the picture the scene could not read and its reader's reason,
        // and puts that slot back to the scene's own.
        function started() {
            if (!waiting || waiting.run !== run) return;
            var names = waiting.names;
            waiting = null;
            if (names.length) message.textContent = 'The scene runs with ' + list(names.map(describe)) + '.';
        }

        function ended(status) {
            if (status !== 1) return;
            var text = output.textContent;
            var line = /auxDIBImageLoadA: (\S+): (.*)/.exec(text);
            var name = line ? line[1] : 'Target.tga';
            if (!(name in chosen)) return;
            var reason;
            if (line) {
                reason = 'its BMP reader says: ' + line[2];
            } else {
                var judged = readTga(chosen[name]);
                reason = 'its TGA loader reads only an uncompressed TGA of 24 or 32 bits a pixel, ' +
                         'with no image ID, no colour map and both origin fields zero' +
                         (judged.refused ? ', and ' + judged.refused : '');
            }
            var said = 'The scene ended with status 1: it could not read ' + describe(name) + '; ' + reason + '. ';
            var slot = fileSlot[name];
            delete chosen[name];
            delete from[name];
            message.textContent = said + 'The ' + slot + ' slot is back to the scene’s own picture: ' +
                                  'choose another, or start the scene again.';
            document.getElementById('message-' + slot).textContent = 'Refused: ' + reason + '.';
            showInUse();
        }
        program.hook({end: ended});

        function use(given, said) {
            given.forEach(function (picture) {
                chosen[picture.name] = picture.bytes;
                from[picture.name] = {file: picture.file, converted: picture.converted};
                var slot = fileSlot[picture.name];
                document.getElementById('message-' + slot).textContent = '';
            });
            message.textContent = said.join(' ');
            start();
            waiting = {run: run, names: given.map(function (picture) {
                return picture.name;
            })};
            showInUse();
        }

        // ---- The slots ----

        Object.keys(slots).forEach(function (slot) {
            var choose = document.getElementById('choose-' + slot);
            var box = document.getElementById('slot-' + slot);
            var take = function (file) {
                // The keyboard goes back to the program at once.
                focusCanvas();
                file.arrayBuffer().then(function (buffer) {
                    var bytes = new Uint8Array(buffer);
                    return prepare(slot, file, bytes);
                }).then(function (result) {
                    if (result.refused) {
                        message.textContent = result.refused;
                        document.getElementById('message-' + slot).textContent = result.refused;
                        return;
                    }
                    use([{name: slots[slot], file: file.name, bytes: result.bytes, converted: result.converted}],
                        []);
                }, function (error) {
                    message.textContent = 'Your file could not be read: ' + error;
                });
            };
            choose.addEventListener('change', function () {
                var file = choose.files[0];
                choose.value = '';
                if (file) take(file);
            });
            box.addEventListener('dragover', function (event) {
                event.preventDefault();
            });
            box.addEventListener('drop', function (event) {
                event.preventDefault();
                var file = event.dataTransfer && event.dataTransfer.files[0];
                if (file) take(file);
            });
            document.getElementById('reset-' + slot).addEventListener('click', function () {
                var name = slots[slot];
                delete chosen[name];
                delete from[name];
                document.getElementById('message-' + slot).textContent = '';
                start();
                message.textContent = 'The scene started again with its own ' + name + '.';
                showInUse();
                focusCanvas();
            });
        });

        // The chooser by name: files named as the scene's pictures go to it as they are.
        input.addEventListener('change', function () {
            var files = Array.prototype.slice.call(input.files);
            var taken = files.filter(function (file) {
                return config.pictures.indexOf(file.name) >= 0;
            });
            var refused = files.filter(function (file) {
                return config.pictures.indexOf(file.name) < 0;
            });
            focusCanvas();
            Promise.all(taken.map(function (file) {
                return file.arrayBuffer().then(function (bytes) {
                    return {name: file.name, file: file.name, bytes: new Uint8Array(bytes)};
                });
            })).then(function (given) {
                input.value = '';
                var said = [];
                if (refused.length) {
                    said.push('Not used: ' + list(refused.map(function (file) {
                        return '"' + file.name + '"';
                    })) + '. The scene reads only files named ' + list(config.pictures) + '.');
                }
                if (given.length) use(given, said);
                else message.textContent = said.join(' ');
            }, function (error) {
                input.value = '';
                message.textContent = 'Your files could not be read: ' + error;
            });
        });

        ownButton.addEventListener('click', function () {
            chosen = {};
            from = {};
            Object.keys(slots).forEach(function (slot) {
                document.getElementById('message-' + slot).textContent = '';
            });
            start();
            message.textContent = 'The scene started again with its own pictures.';
            showInUse();
            // The button is disabled now; the focus goes on to the program.
            focusCanvas();
        });

        return {
            // Into a new instance's file system, before main runs: the user's pictures; and
            // the first time, the scene's own are read for their thumbnails.
            install: function (fs) {
                var first = !Object.keys(own).length;
                config.pictures.forEach(function (name) {
                    if (first) own[name] = fs.readFile('/' + name);
                    if (name in chosen) fs.writeFile('/' + name, chosen[name]);
                });
                if (first) showInUse();
            },
            started: started,
        };
    }

    start();
    focusCanvas();
    // The window and the status under it in view, as far as the screen allows.
    var bar = stage.querySelector('.bar');
    if (bar.getBoundingClientRect().bottom > window.innerHeight) {
        window.scrollBy(0, bar.getBoundingClientRect().bottom - window.innerHeight + 8);
        if (windowBox.getBoundingClientRect().top < 0) windowBox.scrollIntoView({block: 'start'});
    }
})();
