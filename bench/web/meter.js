// Put into each page that peerbench.js measures before any script of the page runs, the same
// into our page and into the peer's (Page.addScriptToEvaluateOnNewDocument), so that both are
// timed, held and counted alike. It offers window.meter:
//
//   hold(on)     while on, the page's timers and animation frames wait, so that its main loop
//                stops (idle, redisplay, display, swap) and leaves the browser to the other
//                page; off, what waited runs
//   read()       the counts so far: {now, frames, draws, triangles, lines, bytes: {buffers,
//                textures, uniforms}} (frames: animation frames in which the page drew;
//                now: performance.now())
//   sample()     a promise of the next frame's pixels, read in that frame, right after it is
//                drawn: {width, height, colours, rgba (base64, bottom row first)}
//   finish()     read() once the device has drawn all that the page has handed it: one pixel
//                read back from the context that drew last, which waits for that. A page's
//                main loop runs ahead of the device (its frames are queued in the browser's
//                device process), so a round's frames are only drawn once this returns.
//
// Timers of 4 ms or less run at once, from a message to the page itself, rather than after
// the browser's 4 ms floor for nested timers: Emscripten's GLUT runs the idle callback through
// setTimeout(..., 4) and a redisplay through requestAnimationFrame, so without this the floor
// would bound every page at 250 frames a second. The counts of what goes to WebGL wrap the
// methods of both WebGL contexts' prototypes: bufferData and bufferSubData (buffers),
// texImage2D and texSubImage2D (textures), uniform* and vertexAttrib* (uniforms, with the
// constant attributes the emulation sends the colour by), each counted in the bytes the
// call hands over.
(function () {
    'use strict';
    var nativeSetTimeout = window.setTimeout.bind(window);
    var nativeClearTimeout = window.clearTimeout.bind(window);
    var nativeRequestFrame = window.requestAnimationFrame.bind(window);

    var held = false;
    var waiting = []; // what came due while held: functions to run on release
    var counts = {frames: 0, draws: 0, triangles: 0, lines: 0, buffers: 0, textures: 0, uniforms: 0};
    var sampling = []; // resolvers of sample(), answered by the next frame that draws

    // ---- Timers ----

    var channel = new MessageChannel();
    var soon = []; // {id, run} in the order set
    var cancelled = new Set();
    var nextId = 1e9; // above the browser's own ids, so that clearTimeout tells them apart
    channel.port1.onmessage = function () {
        var timer = soon.shift();
        if (!timer || cancelled.delete(timer.id)) return;
        due(timer.run);
    };
    function due(run) {
        if (held) waiting.push(run);
        else run();
    }
    window.setTimeout = function (callback, delay) {
        if (typeof callback !== 'function') return nativeSetTimeout.apply(window, arguments);
        var rest = Array.prototype.slice.call(arguments, 2);
        var run = function () { callback.apply(window, rest); };
        if (!(Number(delay) > 4)) {
            var id = ++nextId;
            soon.push({id: id, run: run});
            channel.port2.postMessage(0);
            return id;
        }
        return nativeSetTimeout(function () { due(run); }, delay);
    };
    window.clearTimeout = function (id) {
        if (id > 1e9) cancelled.add(id);
        else nativeClearTimeout(id);
    };

    // ---- Animation frames, and which of them drew ----

    window.requestAnimationFrame = function (callback) {
        return nativeRequestFrame(function (time) {
            due(function () {
                var before = counts.draws;
                callback(time);
                if (counts.draws === before) return;
                counts.frames++;
                if (sampling.length) answer(sampling.splice(0));
            });
        });
    };

    // ---- What goes to WebGL ----

    var context = null; // the context that drew last
    function viewBytes(data, offset, length) {
        if (!data) return 0;
        if (typeof data === 'number') return 0; // a size only: storage, no data
        if (data instanceof ArrayBuffer) return data.byteLength;
        var size = data.BYTES_PER_ELEMENT || 1;
        if (offset === undefined) return data.byteLength;
        var elements = length ? length : data.byteLength / size - offset;
        return elements * size;
    }
    function pixelBytes(gl, format, type) {
        var channels = {};
        channels[gl.ALPHA] = channels[gl.LUMINANCE] = 1;
        channels[gl.LUMINANCE_ALPHA] = 2;
        channels[gl.RGB] = 3;
        channels[gl.RGBA] = 4;
        var packed = type === gl.UNSIGNED_SHORT_5_6_5 || type === gl.UNSIGNED_SHORT_4_4_4_4 ||
                     type === gl.UNSIGNED_SHORT_5_5_5_1;
        if (packed) return 2;
        var size = type === gl.FLOAT ? 4 : type === gl.UNSIGNED_SHORT || type === gl.HALF_FLOAT ? 2 : 1;
        return (channels[format] || 4) * size;
    }
    // texImage2D(target, level, internalformat, width, height, border, format, type, pixels, ...)
    // texSubImage2D(target, level, x, y, width, height, format, type, pixels, ...), or the
    // forms that take a picture instead of the size: (..., format, type, source).
    function texBytes(gl, a, sub) {
        if (a.length >= 9) {
            var pixels = a[8];
            if (pixels === null || pixels === undefined || typeof pixels === 'number') return 0;
            return a[sub ? 4 : 3] * a[sub ? 5 : 4] * pixelBytes(gl, a[6], a[7]);
        }
        var source = a[a.length - 1];
        var width = source && (source.width || source.videoWidth) || 0;
        var height = source && (source.height || source.videoHeight) || 0;
        return width * height * pixelBytes(gl, a[a.length - 3], a[a.length - 2]);
    }
    function triangles(gl, mode, count) {
        if (mode === gl.TRIANGLES) return Math.floor(count / 3);
        if (mode === gl.TRIANGLE_STRIP || mode === gl.TRIANGLE_FAN) return Math.max(0, count - 2);
        return 0;
    }
    function lines(gl, mode, count) {
        if (mode === gl.LINES) return Math.floor(count / 2);
        if (mode === gl.LINE_STRIP) return Math.max(0, count - 1);
        if (mode === gl.LINE_LOOP) return count > 1 ? count : 0;
        return 0;
    }
    function wrap(prototype, name, count) {
        var original = prototype[name];
        if (typeof original !== 'function') return;
        prototype[name] = function () {
            count(this, arguments);
            return original.apply(this, arguments);
        };
    }
    [window.WebGLRenderingContext, window.WebGL2RenderingContext].forEach(function (type) {
        if (!type) return;
        var p = type.prototype;
        wrap(p, 'bufferData', function (gl, a) {
            counts.buffers += viewBytes(a[1], a[3], a[4]);
        });
        wrap(p, 'bufferSubData', function (gl, a) {
            counts.buffers += viewBytes(a[2], a[3], a[4]);
        });
        wrap(p, 'texImage2D', function (gl, a) { counts.textures += texBytes(gl, a, false); });
        wrap(p, 'texSubImage2D', function (gl, a) { counts.textures += texBytes(gl, a, true); });
        Object.getOwnPropertyNames(p).forEach(function (name) {
            var match = /^(uniform(Matrix)?|vertexAttrib)([1-4](x[1-4])?)(f|i|ui)(v?)$/.exec(name);
            if (!match) return;
            var components = match[2] ? Number(match[3][0]) * Number(match[4] ? match[4][1] : match[3][0])
                                       : Number(match[3]);
            var vector = match[6] === 'v';
            wrap(p, name, function (gl, a) {
                if (!vector) {
                    counts.uniforms += 4 * components;
                    return;
                }
                // (location, [transpose,] data, srcOffset, srcLength)
                var at = match[2] ? 2 : 1;
                var data = a[at];
                var offset = a[at + 1] || 0, length = a[at + 2] || 0;
                var values = length || (data ? data.length - offset : 0);
                counts.uniforms += 4 * values;
            });
        });
        ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced'].forEach(function (name) {
            wrap(p, name, function (gl, a) {
                context = gl;
                counts.draws++;
                var count = name.indexOf('Elements') >= 0 ? a[1] : a[2];
                var instances = name.indexOf('Instanced') >= 0 ? a[name === 'drawArraysInstanced' ? 3 : 4] : 1;
                counts.triangles += triangles(gl, a[0], count) * instances;
                counts.lines += lines(gl, a[0], count) * instances;
            });
        });
    });

    function answer(resolvers) {
        var gl = context;
        var width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
        var pixels = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        var colours = new Set();
        var words = new Uint32Array(pixels.buffer);
        for (var i = 0; i < words.length && colours.size < 1000; ++i) colours.add(words[i]);
        var text = '';
        for (var j = 0; j < pixels.length; j += 0x8000)
            text += String.fromCharCode.apply(null, pixels.subarray(j, j + 0x8000));
        var result = {width: width, height: height, colours: colours.size, rgba: btoa(text)};
        resolvers.forEach(function (resolve) { resolve(result); });
    }

    window.meter = {
        hold: function (on) {
            held = !!on;
            if (held) return;
            var runs = waiting.splice(0);
            runs.forEach(function (run) { run(); });
        },
        read: function () {
            return {now: performance.now(), frames: counts.frames, draws: counts.draws,
                    triangles: counts.triangles, lines: counts.lines,
                    bytes: {buffers: counts.buffers, textures: counts.textures, uniforms: counts.uniforms}};
        },
        sample: function () {
            return new Promise(function (resolve) { sampling.push(resolve); });
        },
        finish: function () {
            if (context) context.readPixels(0, 0, 1, 1, context.RGBA, context.UNSIGNED_BYTE, new Uint8Array(4));
            return window.meter.read();
        },
    };
})();
