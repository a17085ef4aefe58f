// The web edition against its peer: the same program sources built with Emscripten's own legacy
// GL emulation (bench/web/peer/), measured the same way in one Chromium (scripts/bench runs
// this).
//
// Usage: node peerbench.js CHROMIUM OUR_PAGES PEER_PAGES SECONDS OUT.md [CANVAS_DIR]
//
// For every docs moment of the scene and the lighting program (docs/pictures.txt: the court
// has no idle loop of its own, and its ball never holds still), our page and the peer's page
// are opened side by side, the moment's keys typed into both, group by group, and then each
// page's own main loop runs (idle, redisplay, display, swap) while the other's is held, in
// turns: a round of each, five times, about SECONDS / 5 a round. Both pages carry the same
// meter (bench/web/meter.js): the frames a second are the frames the page drew in the round,
// checked against the frames its program swapped, and the bytes a frame are what it handed
// WebGL in the round over those frames. The browser runs without a frame rate limit or vsync,
// and the meter runs timers of 4 ms or less at once, in both pages alike.
//
// It stops, saying why, rather than print a figure, when a page stops or throws, never
// reaches its main loop, draws no frame in a round, counts frames it did not swap, draws
// nothing to see, or when the keys change nothing. Writes a Markdown section to OUT.md (and
// the figures to OUT.json); with CANVAS_DIR, each page's canvas at each moment as
// NAME-ours.rgba and NAME-peer.rgba (RGBA, bottom row first, with NAME-*.json for the size).
'use strict';

const {openPage, withBrowser} = require('./cdp');
const fs = require('fs');
const path = require('path');

const [chromium, ourDir, peerDir, secondsArg, outFile, canvasDir] = process.argv.slice(2);
if (!outFile) {
    console.error('Usage: node peerbench.js CHROMIUM OUR_PAGES PEER_PAGES SECONDS OUT.md [CANVAS_DIR]');
    process.exit(2);
}
const roundMs = 1000 * Math.max(0.2, Number(secondsArg) / 5);
const rounds = 5;
const meter = fs.readFileSync(path.join(__dirname, 'meter.js'), 'utf8');
const browserFlags = ['--disable-frame-rate-limit', '--disable-gpu-vsync'];
const measured = ['zantrel', 'quorvel'];
const moments = fs.readFileSync(path.join(__dirname, '../../docs/pictures.txt'), 'utf8')
                    .split('\n').filter((line) => line.trim() && !line.startsWith('#'))
                    .map((line) => line.trim().split(/\s+/))
                    .filter(([, program, , options]) => measured.includes(program) && !options)
                    .map(([name, program, keys]) => ({name, program, keys}))
                    // PEERBENCH_MOMENTS=name,name measures only those, for a quick trial.
                    .filter(({name}) => !process.env.PEERBENCH_MOMENTS ||
                                        process.env.PEERBENCH_MOMENTS.split(',').includes(name));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The page, once its program is running and has drawn a few frames.
async function open(browser, side, dir, program) {
    const url = 'file://' + path.resolve(dir, program + '.html');
    const page = await openPage(browser, url, {script: meter});
    page.side = side;
    page.what = `${side === 'ours' ? 'our page' : 'the peer'} (${program})`;
    const until = Date.now() + 60000;
    for (;;) {
        const state = await page.evaluate(`({meter: !!window.meter, program: window.program &&
            {state: program.state, status: program.status, frames: program.frames,
             output: program.output}})`);
        alive(page, state);
        if (state.meter && state.program && state.program.state === 'running' && state.program.frames >= 10)
            return page;
        if (Date.now() > until) {
            throw new Error(`${page.what} did not start: ` +
                (!state.meter ? 'the meter is missing'
                 : !state.program ? 'no window.program'
                 : state.program.state !== 'running' ? `its program never reached its main loop (${state.program.state})`
                 : `its program swapped ${state.program.frames} frames in 60 s: its frames are not ` +
                   'counted, or it does not draw'));
        }
        await sleep(100);
    }
}

// A page that threw or whose program ended measures nothing.
function alive(page, state) {
    if (page.exceptions.length) throw new Error(`${page.what} threw: ${page.exceptions[0]}`);
    const p = state && state.program;
    if (p && p.state === 'ended') {
        throw new Error(`${page.what}: its program ended (status ${p.status})` +
                        (p.output && p.output.length ? `: ${p.output.slice(-3).join(' / ')}` : ''));
    }
}

const reading = `({meter: meter.read(), program: {state: program.state, status: program.status,
                   frames: program.frames, output: program.output}})`;

// Types each character as a key, as a person at the keyboard would.
async function type(page, keys) {
    await page.send('Page.bringToFront');
    for (const key of keys) {
        const code = key.toUpperCase().charCodeAt(0);
        await page.send('Input.dispatchKeyEvent', {type: 'keyDown', key, text: key,
                                                   windowsVirtualKeyCode: code});
        await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key, windowsVirtualKeyCode: code});
    }
}

// Waits until the page has drawn on for a while after its last keys: at least 2 s, as the
// shot's flight, the longest thing a key starts, ends 1.3 s after "d", and at least a few
// frames, however slowly the page draws (lines take some pages long on a busy machine).
async function settle(page) {
    const start = await page.evaluate(reading);
    const until = Date.now() + 30000;
    await sleep(2000);
    for (;;) {
        const now = await page.evaluate(reading);
        alive(page, now);
        const drawn = now.meter.frames - start.meter.frames;
        if (drawn >= 3) return;
        if (Date.now() > until) throw new Error(`${page.what} drew ${drawn} frames in 30 s after keys`);
        await sleep(200);
    }
}

const sample = async (page) => {
    const s = await page.evaluate('meter.sample()');
    if (s.colours < 2)
        throw new Error(`${page.what}'s canvas is all one colour: it draws nothing to see`);
    return s;
};

// The counts once the device has drawn everything the page handed it (meter.finish).
const finished = `({meter: meter.finish(), program: {state: program.state, status: program.status,
                    frames: program.frames, output: program.output}})`;

// One round of the page's own main loop, the other page held. A page's main loop runs ahead of
// the device, which one device process serves for both pages: the round begins once the
// device has drawn all that the other page handed it, and ends once it has drawn the page's
// own last frame, so that each page is charged the device's time for its own frames.
async function round(page, other) {
    await other.evaluate('meter.hold(true)');
    await other.evaluate('meter.finish()');
    await page.evaluate('meter.hold(false)');
    // Counting starts once the page has drawn two frames of its own, what waited while it was
    // held having run, and the device has drawn them.
    const released = await page.evaluate(reading);
    const until = Date.now() + 30000;
    await sleep(100);
    let a = await page.evaluate(reading);
    while (a.meter.frames - released.meter.frames < 2) {
        alive(page, a);
        if (Date.now() > until) throw new Error(`${page.what} drew no frame in 30 s once let go`);
        await sleep(20);
        a = await page.evaluate(reading);
    }
    a = await page.evaluate(finished);
    await sleep(roundMs);
    await page.evaluate('meter.hold(true)');
    const b = await page.evaluate(finished);
    alive(page, b);
    const frames = b.meter.frames - a.meter.frames;
    const swapped = b.program.frames - a.program.frames;
    const seconds = (b.meter.now - a.meter.now) / 1000;
    if (frames <= 0 || swapped <= 0) {
        throw new Error(`${page.what}: ${frames} frames drawn and ${swapped} swapped in a round of ` +
                        `${seconds.toFixed(2)} s: its frames are not counted, or it stopped drawing`);
    }
    // A frame drawn is a frame swapped: a page that counts frames it never swapped, or draws
    // outside its frames, measures something else.
    if (Math.abs(frames - swapped) > Math.max(2, 0.02 * swapped)) {
        throw new Error(`${page.what}: ${swapped} frames swapped but ${frames} animation frames drew ` +
                        `in a round: the count of frames is not the page's own`);
    }
    const per = (x) => x / frames;
    return {fps: frames / seconds, frames, seconds,
            draws: per(b.meter.draws - a.meter.draws),
            triangles: per(b.meter.triangles - a.meter.triangles),
            lines: per(b.meter.lines - a.meter.lines),
            bytes: Object.fromEntries(Object.keys(b.meter.bytes).map((k) =>
                [k, per(b.meter.bytes[k] - a.meter.bytes[k])]))};
}

async function measure(browser, moment) {
    const ours = await open(browser, 'ours', ourDir, moment.program);
    const peer = await open(browser, 'peer', peerDir, moment.program);
    const pages = [ours, peer];
    const before = {};
    for (const page of pages) before[page.side] = await sample(page);
    for (const group of moment.keys === '-' ? [] : moment.keys.split('|')) {
        for (const page of pages) await type(page, group);
        for (const page of pages) await settle(page);
    }
    const canvas = {};
    for (const page of pages) {
        canvas[page.side] = await sample(page);
        if (moment.keys !== '-' && canvas[page.side].rgba === before[page.side].rgba)
            throw new Error(`${page.what}: the keys "${moment.keys}" changed nothing on its canvas`);
    }
    const results = {ours: [], peer: []};
    for (let r = 0; r < rounds; ++r) {
        // Who goes first changes each round, so that neither always follows the other.
        for (const page of r % 2 ? [peer, ours] : [ours, peer])
            results[page.side].push(await round(page, page === ours ? peer : ours));
    }
    for (const page of pages) await page.evaluate('meter.hold(false)');
    if (canvasDir) {
        fs.mkdirSync(canvasDir, {recursive: true});
        for (const side of ['ours', 'peer']) {
            const {width, height, rgba} = canvas[side];
            fs.writeFileSync(path.join(canvasDir, `${moment.name}-${side}.rgba`), Buffer.from(rgba, 'base64'));
            fs.writeFileSync(path.join(canvasDir, `${moment.name}-${side}.json`), JSON.stringify({width, height}));
        }
    }
    for (const page of pages) await page.close();
    const summary = (list) => ({
        fps: median(list.map((x) => x.fps)),
        min: Math.min(...list.map((x) => x.fps)),
        max: Math.max(...list.map((x) => x.fps)),
        draws: median(list.map((x) => x.draws)),
        triangles: median(list.map((x) => x.triangles)),
        lines: median(list.map((x) => x.lines)),
        bytes: Object.fromEntries(Object.keys(list[0].bytes).map((k) => [k, median(list.map((x) => x.bytes[k]))])),
    });
    return {moment, ours: summary(results.ours), peer: summary(results.peer), rounds: results};
}

function markdown(results, version) {
    const f1 = (x) => x.toFixed(1);
    const mb = (x) => (x / 1e6).toFixed(3);
    const kb = (x) => (x / 1e3).toFixed(1);
    const total = (b) => b.buffers + b.textures + b.uniforms;
    const keys = (m) => (m.keys === '-' ? 'none' : `"${m.keys.replace(/\|/g, '", then "')}"`);
    const lines = [];
    lines.push(`### The web edition against Emscripten's own legacy GL emulation (${version}, ` +
               `each page's own main loop, median of ${rounds} rounds of about ${f1(roundMs / 1000)} s each, in turns)`);
    lines.push('');
    lines.push('| program | docs moment | keys typed | our fps | peer fps | ours / peer | our MB a frame | peer\'s MB a frame |');
    lines.push('|---|---|---|---:|---:|---:|---:|---:|');
    for (const r of results) {
        lines.push(`| ${r.moment.program} | ${r.moment.name} | ${keys(r.moment)} | ${f1(r.ours.fps)} | ` +
                   `${f1(r.peer.fps)} | ${(r.ours.fps / r.peer.fps).toFixed(2)} | ${mb(total(r.ours.bytes))} | ` +
                   `${mb(total(r.peer.bytes))} |`);
    }
    lines.push('');
    lines.push('What each sends to WebGL and draws a frame (kB; uniforms include the constant vertex ' +
               'attributes the emulation sends the colour by), and the rounds\' spread:');
    lines.push('');
    lines.push('| docs moment | page | buffers | textures | uniforms | draw calls | triangles | lines | rounds (min to max fps) |');
    lines.push('|---|---|---:|---:|---:|---:|---:|---:|---|');
    for (const r of results) {
        for (const side of ['ours', 'peer']) {
            const s = r[side];
            lines.push(`| ${r.moment.name} | ${side === 'ours' ? 'ours' : 'peer'} | ${kb(s.bytes.buffers)} | ` +
                       `${kb(s.bytes.textures)} | ${kb(s.bytes.uniforms)} | ${s.draws.toFixed(0)} | ` +
                       `${s.triangles.toFixed(0)} | ${s.lines.toFixed(0)} | ${f1(s.min)} to ${f1(s.max)} |`);
        }
    }
    return lines.join('\n') + '\n';
}

withBrowser(chromium, 'peerbench', async (browser) => {
    const {product} = await browser.send('Browser.getVersion');
    const results = [];
    for (const moment of moments) {
        console.error(`  ${moment.name}: our page and the peer...`);
        results.push(await measure(browser, moment));
    }
    if (!results.length) throw new Error('docs/pictures.txt lists no moment of the scene or the lighting program');
    fs.writeFileSync(outFile, markdown(results, product.replace('HeadlessChrome', 'Chromium')));
    fs.writeFileSync(outFile.replace(/\.md$/, '') + '.json', JSON.stringify(results, null, 1));
}, browserFlags);
