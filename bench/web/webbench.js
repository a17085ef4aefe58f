// The web edition's frame rates, measured in Chromium (scripts/bench runs this).
//
// Usage: node webbench.js CHROMIUM PAGES_DIR SECONDS OUT.md [program=desktop-ratio ...]
//
// For each program, its page of the bench build (web/gl/bench_browser.cpp) and a floor page
// run in one browser: a canvas of the same size with a WebGL 2 context of the same attributes
// that only clears and swaps. Each round runs frames back-to-back, timed in the page, the
// program's and the floor's in turn, and once more with the program's device calls dropped
// (the layer's own work). Then the device calls of a frame, and the page's memory before and
// after 10,000 frames (WEBBENCH_MEMORY_FRAMES sets another number, for a quick trial of the
// bench itself). Writes a Markdown section to OUT.md.
'use strict';

const {openPage, withBrowser} = require('./cdp');
const fs = require('fs');
const path = require('path');

const [chromium, pagesDir, secondsArg, outFile, ...desktopArgs] = process.argv.slice(2);
if (!outFile) {
    console.error('Usage: node webbench.js CHROMIUM PAGES_DIR SECONDS OUT.md [program=ratio ...]');
    process.exit(2);
}
const roundMs = 1000 * Math.max(0.2, Number(secondsArg) / 5); // five rounds of each
const rounds = 5;
const memoryFrames = Number(process.env.WEBBENCH_MEMORY_FRAMES || 10000);
const desktop = Object.fromEntries(desktopArgs.map((a) => a.split('=')));
const programs = [
    {name: 'zantrel', what: 'the scene, start camera'},
    {name: 'quorvel', what: 'the lighting program'},
];

// The floor: the program's canvas, size and context attributes, cleared and nothing else.
function floorPage(dir, name, width, height, attributes) {
    const file = path.join(dir, `floor-${name}.html`);
    fs.writeFileSync(file, `<!DOCTYPE html>
<html><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>floor</title></head>
<body><canvas id="canvas" width="${width}" height="${height}"></canvas><script>
'use strict';
var gl = document.getElementById('canvas').getContext('webgl2', ${JSON.stringify(attributes)});
var mask = gl.COLOR_BUFFER_BIT | (${attributes.depth} ? gl.DEPTH_BUFFER_BIT : 0);
var pixel = new Uint8Array(4);
function frame() {
    gl.clearColor(1, 1, 1, 1);
    gl.clear(mask);
}
var held = false;
(function loop() {
    if (!held) frame();
    requestAnimationFrame(loop);
})();
window.floor = {
    hold: function (on) { held = on; },
    frames: function (n) {
        var start = performance.now();
        for (var i = 0; i < n; ++i) {
            frame();
            gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        }
        return performance.now() - start;
    },
};
</script></body></html>
`);
    return 'file://' + file;
}

// Frames in one round of about roundMs, found by doubling from one.
async function calibrate(run) {
    let n = 1;
    for (;;) {
        const ms = await run(n);
        if (ms >= roundMs / 4 || n >= 1 << 20) return Math.max(1, Math.round(n * roundMs / Math.max(ms, 1e-3)));
        n *= 2;
    }
}

const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function measure(browser, dir, program) {
    const page = await openPage(browser, 'file://' + path.resolve(pagesDir, program.name + '.html'));
    await page.waitFor('window.gl11Bench && window.program && window.program.frames >= 10',
                       `${program.name}'s first frames`);
    const canvas = await page.evaluate(`(function () {
        var c = document.getElementById('canvas');
        return {width: c.width, height: c.height, attributes: c.getContext('webgl2').getContextAttributes()};
    })()`);
    const floor = await openPage(browser, floorPage(dir, program.name, canvas.width, canvas.height,
                                                    canvas.attributes));
    await floor.waitFor('window.floor', 'the floor page');

    // Neither page draws frames of its own while the other is measured.
    await page.evaluate('gl11Bench.hold(true)');
    await floor.evaluate('floor.hold(true)');
    const runProgram = (n, drop) => page.evaluate(`gl11Bench.frames(${n}, ${drop})`);
    const runFloor = (n) => floor.evaluate(`floor.frames(${n})`);
    // Warm-up: whatever the first frames build (shaders, buffers) is built before timing.
    await runProgram(20, false);
    await runProgram(20, true);
    await runFloor(20);
    const n = {program: await calibrate((k) => runProgram(k, false)),
               dropped: await calibrate((k) => runProgram(k, true)),
               floor: await calibrate(runFloor)};
    const fps = {program: [], floor: [], dropped: []};
    for (let r = 0; r < rounds; ++r) {
        fps.program.push(1000 * n.program / await runProgram(n.program, false));
        fps.floor.push(1000 * n.floor / await runFloor(n.floor));
        fps.dropped.push(1000 * n.dropped / await runProgram(n.dropped, true));
    }

    await page.evaluate('gl11Bench.calls()');
    const counted = 100;
    await runProgram(counted, false);
    const calls = await page.evaluate('gl11Bench.calls()');
    for (const k of Object.keys(calls)) calls[k] /= counted;

    // Memory over 10,000 frames, in runs of a few hundred so that the page stays responsive.
    const memory = async () => {
        await page.send('HeapProfiler.collectGarbage');
        const heap = await page.send('Runtime.getHeapUsage');
        return Object.assign({jsHeap: heap.usedSize}, await page.evaluate('gl11Bench.memory()'));
    };
    await page.send('HeapProfiler.enable');
    const before = await memory();
    const memoryStart = Date.now();
    for (let done = 0; done < memoryFrames; done += 500) await runProgram(500, false);
    const memorySeconds = (Date.now() - memoryStart) / 1000;
    const after = await memory();
    return {program, canvas, n, fps, calls, before, after, memorySeconds,
            renderer: await floor.evaluate(`(function () {
                var gl = document.getElementById('canvas').getContext('webgl2');
                var info = gl.getExtension('WEBGL_debug_renderer_info');
                return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER);
            })()`)};
}

function markdown(results, version) {
    const f1 = (x) => x.toFixed(1), f3 = (x) => x.toFixed(3);
    const lines = [];
    lines.push(`### The web edition (${version}, WebGL 2 on ${results[0].renderer}; ` +
               `frames back-to-back, median of ${rounds} rounds of about ${f1(roundMs / 1000)} s)`);
    lines.push('');
    lines.push('| program | canvas | program fps | floor fps | program / floor | desktop\'s program / floor | web ratio / desktop ratio |');
    lines.push('|---|---|---:|---:|---:|---:|---:|');
    for (const r of results) {
        const p = median(r.fps.program), fl = median(r.fps.floor);
        const d = Number(desktop[r.program.name]);
        lines.push(`| ${r.program.name} | ${r.canvas.width} x ${r.canvas.height} | ${f1(p)} | ${f1(fl)} | ` +
                   `${f3(p / fl)} | ${d ? f3(d) : '-'} | ${d ? f3(p / fl / d) : '-'} |`);
    }
    lines.push('');
    lines.push('| program | frame, ms | with the device\'s calls dropped, ms | the layer\'s share | draw calls a frame | device calls a frame | program rounds (min to max fps) |');
    lines.push('|---|---:|---:|---:|---:|---:|---|');
    for (const r of results) {
        const frame = 1000 / median(r.fps.program), dropped = 1000 / median(r.fps.dropped);
        const draws = (r.calls.DrawArrays || 0) + (r.calls.DrawElements || 0);
        const all = Object.values(r.calls).reduce((a, b) => a + b, 0);
        lines.push(`| ${r.program.name} | ${frame.toFixed(3)} | ${dropped.toFixed(3)} | ` +
                   `${(100 * dropped / frame).toFixed(1)}% | ${draws} | ${all} | ` +
                   `${f1(Math.min(...r.fps.program))} to ${f1(Math.max(...r.fps.program))} |`);
    }
    lines.push('');
    lines.push('Device calls a frame, by name:');
    lines.push('');
    for (const r of results) {
        const list = Object.entries(r.calls).sort((a, b) => b[1] - a[1])
                         .map(([k, v]) => `\`${k}\` ${v}`).join(', ');
        lines.push(`- ${r.program.name}: ${list}`);
    }
    lines.push('');
    lines.push(`| program | memory | before | after ${memoryFrames} frames | change |`);
    lines.push('|---|---|---:|---:|---:|');
    const kib = (x) => (x / 1024).toFixed(0) + ' KiB';
    for (const r of results) {
        for (const [key, what] of [['wasm', 'WebAssembly memory'], ['allocated', 'malloc\'s blocks in use'],
                                   ['jsHeap', 'JavaScript heap, after a collection']]) {
            const change = r.after[key] - r.before[key];
            lines.push(`| ${r.program.name} | ${what} | ${kib(r.before[key])} | ${kib(r.after[key])} | ` +
                       `${change >= 0 ? '+' : ''}${kib(change)} |`);
        }
    }
    lines.push('');
    lines.push(`(The ${memoryFrames} frames took ${results.map((r) => `${r.program.name} ` +
               `${r.memorySeconds.toFixed(0)} s`).join(', ')}.)`);
    return lines.join('\n') + '\n';
}

withBrowser(chromium, 'webbench', async (browser, dir) => {
    const {product} = await browser.send('Browser.getVersion');
    const results = [];
    for (const program of programs) {
        console.error(`  ${program.name} in ${product}...`);
        results.push(await measure(browser, dir, program));
    }
    fs.writeFileSync(outFile, markdown(results, product.replace('HeadlessChrome', 'Chromium')));
    fs.writeFileSync(outFile.replace(/\.md$/, '') + '.json', JSON.stringify(results, null, 1));
});
