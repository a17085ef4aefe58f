// The web edition in a real browser: each program's page opened from the disk, keys typed as a
// user types them, every frame seen through window.onProgramFrame (DEVELOPERS.md, "The page
// API"). Pictures are compared with what the Linux build draws: the docs pictures, and the
// native reference tools (tests/web/*_references.cpp) for the states the docs do not show.
//
// One browser serves every test, and one program page is open at a time: pages side by side
// would share the processor and slow each other's frames. Run by scripts/test web.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {promisify} from 'node:util';
import {execFile} from 'node:child_process';

import {PNG} from 'pngjs';
import {KnownDevices} from 'puppeteer-core';

import * as h from './harness.mjs';

// The devices a student or a teacher meets the pages on.
const phone = KnownDevices['Pixel 5'];
const tablet = KnownDevices['iPad Mini'];
const programs = ['zantrel', 'quorvel', 'brixano'];

let browser = null;
let current = null; // {name, page}: the one program page kept open between tests

before(async () => {
    browser = await h.launchBrowser();
});

after(async () => {
    await closeCurrent();
    await h.closeBrowser(browser);
});

async function closeCurrent() {
    if (current) await current.page.close();
    current = null;
}

// The program's page, started afresh: the open page restarted when it shows this program,
// else a new page (and the other one closed).
async function freshProgram(name) {
    if (current && current.name === name) {
        const page = current.page;
        // The scene's own pictures again, should a test have given it others.
        await page.evaluate(() => {
            const own = document.getElementById('own-pictures');
            if (own && !own.disabled) own.click();
            else window.program.restart();
        });
        await page.focus('#canvas');
        await h.waitFrames(page, 1);
        return page;
    }
    await closeCurrent();
    const page = await h.openProgram(browser, name);
    current = {name, page};
    return page;
}

// A page of its own, for a test that needs one loaded afresh (with h.openProgram's options);
// closed after `use`.
async function withNewPage(name, options, use) {
    if (typeof options === 'function') [options, use] = [{}, options];
    await closeCurrent();
    const page = await h.openProgram(browser, name, options);
    try {
        return await use(page);
    } finally {
        await page.close();
    }
}

// ---- Pixels --------------------------------------------------------------------------------

// docs/pictures.txt: name, program, key groups ("-" for none, groups joined by "|"), options.
function docsPictures() {
    const lines = fs.readFileSync(path.join(h.root, 'docs/pictures.txt'), 'utf8').split('\n');
    const pictures = [];
    for (const line of lines) {
        if (!line.trim() || line.startsWith('#')) continue;
        const [name, program, keys, ...options] = line.trim().split(/\s+/);
        const picture = {name, program, groups: keys === '-' ? [] : keys.split('|'), masks: []};
        for (const option of options) {
            const [key, value] = option.split('=');
            if (key === 'until') {
                picture.until = value.split(';').map((area) => {
                    const [rect, colour] = area.split(':');
                    const [x, y, width, height] = rect.split(',').map(Number);
                    const rgb = [0, 2, 4].map((i) => parseInt(colour.slice(i, i + 2), 16));
                    return {x, y, width, height, rgb};
                });
            } else if (key === 'mask') {
                const [x, y, width, height] = value.split(',').map(Number);
                picture.masks.push({x, y, width, height});
            } else {
                throw new Error(`docs/pictures.txt: unknown option ${option} for ${name}`);
            }
        }
        pictures.push(picture);
    }
    return pictures;
}

// The first picture in which each of the `until` rectangles is all of its colour (the court's
// ball at one place). The ball moves a pixel a tick, and a tick is 10 ms: where frames come
// further apart, the ball passes that place between two frames, on every run alike. So the
// program runs in slow motion, its timers stretched three times, and ten times if that was
// not enough.
async function untilPicture(picture) {
    let lastError;
    for (const scale of [3, 10]) {
        const page = await freshProgram(picture.program);
        await h.slowMotion(page, scale);
        await h.startSelecting(page, {kind: 'until', rects: picture.until});
        try {
            const [{frame}] = await h.waitSelected(page, 1, `the picture of docs/pictures.txt's until=`,
                                                   10000 + 1000 * scale);
            return frame;
        } catch (error) {
            lastError = error;
        } finally {
            await h.slowMotion(page, 1);
        }
    }
    throw lastError;
}

// The lighting square's switches and turns, which the docs do not show: each against what the
// Linux build draws after the same keys.
const lightingCases = [
    {name: 'lighting-off', groups: ['l']},
    {name: 'red-off', groups: ['0']},
    {name: 'green-and-blue-off', groups: ['1', '2']},
    {name: 'all-three-off', groups: ['0', '1', '2']},
    {name: 'turned-about-each-axis', groups: ['qq', 'aaa', 'z']},
    {name: 'turned-back', groups: ['ss', 'xx', 'w']},
];

// Shots, each fired by "d" after its keys: one that hits the target (the docs' zantrel-hit)
// and one that passes it by and flies its ten steps.
const shots = [
    {name: 'shot-hit', keys: '88'},
    {name: 'shot-miss', keys: '88666'},
];

describe('Pixels', () => {
    for (const picture of docsPictures()) {
        it(`the docs picture ${picture.name}`, async (t) => {
            let frame;
            if (picture.until) {
                frame = await untilPicture(picture);
            } else {
                const page = await freshProgram(picture.program);
                frame = await h.stillAfter(page, picture.groups);
            }
            const docs = h.readPng(path.join(h.root, 'docs', `${picture.name}.png`));
            h.expectMatch(t, picture.name, frame, docs, {masks: picture.masks});
        });
    }

    describe("the lighting square's switches and turns, against the Linux build", () => {
        let refs;
        before(async () => {
            refs = await h.makeReferences('quorvel', lightingCases.map((c) => `${c.name}=${c.groups.join('')}`));
        });
        for (const keys of lightingCases) {
            it(keys.name, async (t) => {
                const page = await freshProgram('quorvel');
                const frame = await h.stillAfter(page, keys.groups);
                h.expectMatch(t, `quorvel-${keys.name}`, frame, h.readPng(path.join(refs, `${keys.name}.png`)));
            });
        }
    });

    // Every frame from the still picture before "d" until the picture holds still again: each
    // must be a step of the flight as the Linux build draws it, in order, none left out.
    describe('the shot in flight, every step, against the Linux build', () => {
        let refs;
        before(async () => {
            refs = await h.makeReferences('zantrel', shots.map((s) => `${s.name}=${s.keys}`));
        });
        for (const shot of shots) {
            it(shot.name, async (t) => {
                // One picture for each state; a step that looks as the one before it (the shot
                // at the eye, inside the near plane, shows nothing) is one picture.
                const expected = [];
                for (let i = 0; ; ++i) {
                    const file = path.join(refs, `${shot.name}-${String(i).padStart(2, '0')}.png`);
                    if (!fs.existsSync(file)) break;
                    const picture = h.readPng(file);
                    if (!expected.length || !picture.rgb.equals(expected[expected.length - 1].rgb))
                        expected.push(picture);
                }
                assert.ok(expected.length >= 4, `the reference tool made only ${expected.length} pictures`);
                // A frame that takes longer than a step (100 ms) may pass a step over on a
                // loaded machine, as on any slow one; only then is the shot fired once more,
                // in slow motion: every timer of the page three, then eight times as long.
                let lastError;
                for (const scale of [1, 3, 8]) {
                    const page = await freshProgram('zantrel');
                    await h.slowMotion(page, scale);
                    await h.stillAfter(page, [shot.keys]);
                    await h.startRecording(page);
                    const before = await h.changedFrame(page);
                    await h.typeKeys(page, 'd');
                    await h.waitChange(page, before);
                    // Longer than the first step, the longest wait between two pictures.
                    await h.waitStill(page, 300 + 200 * scale);
                    const frames = await h.takeRecording(page);
                    await h.slowMotion(page, 1);
                    try {
                        followSteps(t, shot.name, frames, expected);
                        return;
                    } catch (error) {
                        lastError = error;
                        if (!(frames.longestGap > 100 * scale)) throw error;
                        t.diagnostic(`frames up to ${Math.round(frames.longestGap)} ms apart, ` +
                                     `steps ${100 * scale} ms: fired again, slower`);
                    }
                }
                throw lastError;
            });
        }
    });

    describe("the court's ball in motion, against the Linux build", () => {
        it('many places of the ball, each as the Linux build draws it there', async (t) => {
            const page = await freshProgram('brixano');
            // Places a few pixels apart from the start (x = 200) on: in the browser each tick
            // of the ball waits for the frame before it, so it moves a pixel a frame.
            const places = 30;
            await h.startSelecting(page, {kind: 'ball', limit: places, spacing: 3});
            const kept = await h.waitSelected(page, places, `${places} places of the ball`, 20000);
            // The references of each place found and its neighbours: the best of them is the
            // state the frame shows.
            const wanted = new Set();
            for (const {key} of kept)
                for (let x = key - 2; x <= key + 2; ++x) if (x >= 110 && x <= 490) wanted.add(x);
            const refs = await h.makeReferences('brixano', [...wanted].map(String));
            let worst = 0;
            const matched = new Set();
            // The ball's rows (182 to 196 from the top) and two on either side.
            const band = {rows: [180, 198]};
            for (const {key, frame} of kept) {
                let best = null;
                for (let x = key - 2; x <= key + 2; ++x) {
                    if (!wanted.has(x)) continue;
                    const ref = h.readPng(path.join(refs, `ball-${x}.png`));
                    const {count} = h.differingPixels(frame, ref, band);
                    if (!best || count < best.count) best = {x, count, ref};
                }
                // Within a pixel's column of the ball: the ball of its place, neither blurred,
                // nor cut, nor moved.
                assert.ok(best.count <= 15,
                          `the ball near x = ${key}: ${best.count} pixels of its rows differ from ` +
                          `the Linux build's ball at x = ${best.x}`);
                const share = h.expectMatch({diagnostic() {}}, `brixano-ball-${best.x}`, frame, best.ref);
                worst = Math.max(worst, share);
                matched.add(best.x);
            }
            t.diagnostic(`${matched.size} places of the ball, from x = ${Math.min(...matched)} to ` +
                         `${Math.max(...matched)}; at most ${h.percent(worst)} of the pixels differ ` +
                         `by more than ${h.kTolerance}/255`);
            assert.ok(matched.size >= 25, `only ${matched.size} distinct places of the ball`);
        });
    });
});

// Follows the recorded frames through the expected pictures: each frame is the current step or
// the next one, whichever it is nearer to, and must match it; at the end every step was seen.
function followSteps(t, label, frames, expected) {
    let at = 0;
    let worst = 0;
    for (let f = 0; f < frames.length; ++f) {
        const here = h.differingPixels(frames[f], expected[at]).count;
        const next = at + 1 < expected.length ? h.differingPixels(frames[f], expected[at + 1]).count
                                               : Infinity;
        if (next < here) ++at;
        // Nearer to a later step than to this one or the next: a step was passed over.
        for (let later = at + 1; later < expected.length; ++later) {
            const count = h.differingPixels(frames[f], expected[later]).count;
            if (count < Math.min(here, next)) {
                throw new Error(`${label}: frame ${f} shows step ${later}, after step ${at}: ` +
                                `step(s) ${at + 1} to ${later - 1} never shown`);
            }
        }
        worst = Math.max(worst, h.expectMatch({diagnostic() {}}, `${label}-frame-${f}-step-${at}`,
                                              frames[f], expected[at]));
    }
    t.diagnostic(`${label}: ${frames.length} pictures, ${at + 1} of ${expected.length} steps seen ` +
                 `in order; at most ${h.percent(worst)} of the pixels differ by more than ` +
                 `${h.kTolerance}/255`);
    assert.equal(at, expected.length - 1,
                 `${label}: the flight stopped at step ${at} of ${expected.length - 1}`);
}

// ---- Ending --------------------------------------------------------------------------------

const run = promisify(execFile);

describe('Ending', () => {
    const quits = [
        {program: 'zantrel', key: '\x1b', name: 'Escape'},
        {program: 'zantrel', key: 'q', name: 'q'},
        {program: 'quorvel', key: '\x1b', name: 'Escape'},
        {program: 'brixano', key: '\x1b', name: 'Escape'},
    ];
    for (const quit of quits) {
        it(`${quit.name} ends ${quit.program} with status 0`, async () => {
            const page = await freshProgram(quit.program);
            await h.typeKeys(page, quit.key);
            const end = await h.waitEnd(page);
            assert.equal(end.state, 'ended', `still ${end.state} after ${quit.name}`);
            assert.equal(end.status, 0);
            assert.equal(end.statusText, 'ended with status 0');
        });
    }

    // A broken picture of the user's: the scene ends with status 1 and says why, as the
    // desktop build does with the same file in its folder.
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'web-tests-pictures-'));
    after(() => fs.rmSync(scratch, {recursive: true, force: true}));
    const broken = [
        {file: 'wood.bmp', bytes: Buffer.from('BM this is no picture'), why: 'a BMP cut short'},
        {file: 'timao.bmp', bytes: Buffer.alloc(0), why: 'an empty BMP'},
        {file: 'Target.tga', bytes: Buffer.from([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 16, 0]),
         why: 'a TGA of 16 bits a pixel'},
    ];
    for (const picture of broken) {
        it(`${picture.why} (${picture.file}) ends the scene with status 1 and its reason`, async () => {
            // The desktop build, in a folder of the scene's own pictures with this one instead.
            const folder = path.join(scratch, picture.file);
            fs.mkdirSync(folder);
            for (const own of ['glass.bmp', 'wood.bmp', 'timao.bmp', 'Target.tga'])
                fs.copyFileSync(path.join(h.runDir, own), path.join(folder, own));
            fs.writeFileSync(path.join(folder, picture.file), picture.bytes);
            let desktop;
            try {
                await run(path.join(h.runDir, 'zantrel'), [], {cwd: folder});
                assert.fail('the desktop build took the broken picture');
            } catch (error) {
                desktop = error;
            }
            assert.equal(desktop.code, 1, 'the desktop build: ' + desktop.message);
            const expected = (desktop.stdout + desktop.stderr);

            const page = await freshProgram('zantrel');
            const input = await page.$('#pictures');
            await input.uploadFile(path.join(folder, picture.file));
            const end = await h.waitEnd(page);
            assert.equal(end.state, 'ended');
            assert.equal(end.status, 1);
            assert.equal(end.statusText, 'ended with status 1');
            assert.equal(end.output, expected.replace(/(?:\r?\n)?$/, expected ? '\n' : ''));
            if (picture.file.endsWith('.bmp'))
                assert.match(end.output, new RegExp(`^auxDIBImageLoadA: ${picture.file}: `));
        });
    }

    it('a file named otherwise is refused with a message, and the scene runs on', async () => {
        const page = await freshProgram('zantrel');
        await h.waitStill(page);
        const before = await h.latestFrame(page);
        const file = path.join(scratch, 'holiday.bmp');
        fs.copyFileSync(path.join(h.runDir, 'wood.bmp'), file);
        const input = await page.$('#pictures');
        await input.uploadFile(file);
        await page.waitForFunction(() => document.getElementById('pictures-message').textContent !== '');
        const message = await page.$eval('#pictures-message', (e) => e.textContent);
        assert.match(message, /"holiday\.bmp"/);
        assert.match(message, /glass\.bmp, wood\.bmp, timao\.bmp and Target\.tga/);
        await h.waitFrames(page, 3);
        const state = await h.programState(page);
        assert.equal(state.state, 'running');
        h.expectMatch({diagnostic() {}}, 'zantrel-after-refusal', await h.latestFrame(page), before);
    });

    // Random keys from all over the keyboard but the quit keys; the program must run on and
    // draw, or have ended with status 0.
    const storm = (seed, count) => {
        const keys = ['Enter', 'Backspace', 'Delete', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                      'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'F1', 'F5', 'Insert',
                      'Shift', 'Control', 'Alt', 'Space'];
        for (let c = 33; c < 127; ++c) keys.push(String.fromCharCode(c));
        let state = seed;
        const random = () => {
            state = (state * 1103515245 + 12345) % 2147483648;
            return state / 2147483648;
        };
        return Array.from({length: count}, () => keys[Math.floor(random() * keys.length)]);
    };
    for (const [program, seed] of [['zantrel', 1], ['quorvel', 2], ['brixano', 3]]) {
        it(`1,000 random keys leave ${program} running, or ended with status 0`, async () => {
            const page = await freshProgram(program);
            await h.pressAll(page, storm(seed, 1000).map((key) => (key === 'Space' ? ' ' : key)));
            const state = await h.programState(page);
            if (state.state === 'ended') {
                assert.equal(state.status, 0, state.statusText);
            } else {
                await h.waitFrames(page, 3);
                assert.equal(page.errors.length, 0, page.errors.join('\n'));
            }
        });
    }
});

// ---- A page stands alone -----------------------------------------------------------------

// The four pages side by side: their frames' pace does not matter here.
describe('Self-contained', {concurrency: true}, () => {
    before(closeCurrent);
    for (const name of ['index', 'zantrel', 'quorvel', 'brixano']) {
        it(`${name}.html asks for nothing beyond itself and weighs at most 3 MB`, async (t) => {
            const size = fs.statSync(path.join(h.pagesDir, `${name}.html`)).size;
            assert.ok(size <= 3 * 1024 * 1024, `${name}.html is ${size} bytes`);
            if (h.browserName === 'firefox') {
                // Its WebDriver BiDi tells of no request for a file: address, not even the
                // page's own, so none could be seen to be missing.
                t.skip('Firefox reports no file: requests; Chromium watches them');
                return;
            }
            const page = await browser.newPage();
            const requests = [];
            page.on('request', (request) => requests.push(request.url()));
            try {
                await page.evaluateOnNewDocument(() => {
                    window.onProgramFrame = () => { window.__framesSeen = (window.__framesSeen || 0) + 1; };
                });
                await page.goto(h.pageUrl(name), {waitUntil: 'networkidle0'});
                if (name !== 'index') {
                    // A few frames in: whatever the program asks for at its start has been asked.
                    await page.waitForFunction(() => window.__framesSeen >= 3, {timeout: 20000});
                }
                const own = h.pageUrl(name);
                const foreign = requests.filter((url) => url !== own && !/^(data|blob):/.test(url));
                assert.deepEqual(foreign, [], `${name}.html asked for more than itself`);
                assert.ok(requests.includes(own), 'the page itself was not seen among the requests');
            } finally {
                await page.close();
            }
        });
    }
});

// ---- The keyboard ----------------------------------------------------------------------------

describe('Keys', () => {
    it('reach the program as the page loads, with no click', async () => {
        await withNewPage('quorvel', async (page) => {
            assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
            const lit = await h.stillAfter(page, []);
            const unlit = await h.stillAfter(page, ['l']);
            assert.ok(h.differingPixels(lit, unlit).count > 1000, 'the key "l" changed nothing');
        });
    });

    it('go to a focused control rather than the program, and to the program after a click on the canvas', async () => {
        const page = await freshProgram('quorvel');
        await h.waitStill(page);
        const lit = await h.latestFrame(page);
        await page.focus('#restart');
        await h.typeKeys(page, 'l');
        await h.waitFrames(page, 5);
        assert.equal(h.differingPixels(await h.latestFrame(page), lit).count, 0,
                     'a key typed on the restart button reached the program');
        await page.click('#canvas');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
        const unlit = await h.stillAfter(page, ['l']);
        assert.ok(h.differingPixels(lit, unlit).count > 1000, 'the key "l" after a click changed nothing');
    });

    it("reach the program after a click anywhere on the page's text", async () => {
        const page = await freshProgram('quorvel');
        const lit = await h.stillAfter(page, []);
        for (const where of ['.lead', '#keys-heading', 'pre.code']) {
            await page.click(where);
            const before = await h.changedFrame(page);
            await h.typeKeys(page, 'l');
            await h.waitChange(page, before);
            await h.waitStill(page);
            const unlit = await h.latestFrame(page);
            assert.ok(h.differingPixels(lit, unlit).count > 1000, `"l" after a click on ${where} changed nothing`);
            await h.stillAfter(page, ['l']);
        }
    });

    it('Tab goes from the heading to the program, its keys, the size and full-screen controls, ' +
       'the status, the pictures, the list of calls and the source, with the focus in view; Enter restarts',
       async (t) => {
        const page = await freshProgram('zantrel');
        await page.bringToFront(); // a tab in the background shows no focus
        await h.stillAfter(page, ['ssss']); // somewhere the start does not show
        // Nothing before the heading takes the focus.
        const first = await page.evaluate(() => {
            const all = [...document.querySelectorAll('a[href], button, input, select, [tabindex]')]
                .filter((e) => e.tabIndex >= 0 && !e.disabled && !e.closest('[hidden]'));
            return all[0].tagName;
        });
        assert.equal(first, 'H1');
        await page.focus('h1');
        const seen = [];
        // Up to the source: past the page's last stop the browser's own interface would take
        // the keys that follow.
        for (let i = 0; i < 60 && (!seen.length || seen[seen.length - 1].what !== 'pre.code'); ++i) {
            if (i) await page.keyboard.press('Tab');
            seen.push(await page.evaluate(() => {
                const e = document.activeElement;
                const style = getComputedStyle(e);
                return {
                    what: e.dataset.key !== undefined ? 'key' : e.id || e.tagName.toLowerCase() +
                          (e.className ? '.' + e.className : ''),
                    // A document without the window's focus shows no focus at all, whatever
                    // its style (Firefox's headless tabs, for their first few Tabs).
                    outline: !document.hasFocus() ? 'unknown'
                                                  : style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
                };
            }));
        }
        const order = seen.map((s) => s.what).filter((w, i, all) => w !== all[i - 1]);
        const wanted = ['h1', 'canvas', 'key', 'zoom', 'fullscreen', 'save-picture', 'status', 'restart',
                        'choose-glass', 'choose-wood', 'choose-wheel', 'choose-target', 'pictures',
                        'show-calls', 'pre.code'];
        assert.deepEqual(order.slice(0, wanted.length), wanted, `Tab went through ${order.join(', ')}`);
        const unmarked = seen.filter((s) => s.outline === false).map((s) => s.what);
        const unknown = seen.filter((s) => s.outline === 'unknown').length;
        if (unknown) t.diagnostic(`${unknown} of ${seen.length} stops not checked: the window had no focus`);
        // Chromium's window keeps the focus; Firefox's headless tab takes it only some way into
        // the walk, so there the style is held to the rest.
        if (h.browserName !== 'firefox') assert.equal(unknown, 0, `${unknown} stops without the window's focus`);
        assert.deepEqual([...new Set(unmarked)], [], 'focus without a visible outline');
        await page.focus('#restart');
        const frame = await h.changedFrame(page);
        await page.keyboard.press('Enter');
        await h.waitChange(page, frame);
        const state = await h.programState(page);
        assert.equal(state.state, 'running');
        // Back at the start, where the docs picture zantrel shows it.
        const again = await h.stillAfter(page, []);
        h.expectMatch({diagnostic() {}}, 'zantrel-restarted', again,
                      h.readPng(path.join(h.root, 'docs/zantrel.png')));
        assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas',
                     'the focus did not go back to the program after the restart');
    });

    // What a reader of the page sees, against the files it comes from: the README's keys table
    // and the program's source, whose <...> and & must read as they are written.
    for (const [name, source] of [['zantrel', 'scene/mainTextura.cpp'], ['quorvel', 'lighting/main.cpp'],
                                  ['brixano', 'court/brixano.cpp']]) {
        it(`${name}'s page shows the README's keys table and its source file as they are`, async () => {
            const page = await freshProgram(name);
            const rows = await page.$$eval('table.keys tbody tr',
                                           (trs) => trs.map((tr) => [...tr.cells].map((td) => td.innerText.trim())));
            assert.deepEqual(rows, readmeKeys(name));
            const shown = await page.$eval('pre.code', (pre) => pre.textContent);
            const file = fs.readFileSync(path.join(h.root, source), 'utf8').replace(/\n$/, '');
            assert.ok(shown === file, `the page's source differs from ${source} from line ` +
                      (shown.split('\n').findIndex((line, i) => line !== file.split('\n')[i]) + 1));
            assert.ok(/#include <GL\/glut\.h>/.test(shown) && /&&|&/.test(shown));
        });
    }
});

// The README's keys table of a program, as a reader sees its cells: [key, action] rows.
function readmeKeys(name) {
    const readme = fs.readFileSync(path.join(h.root, 'README.md'), 'utf8').split('\n');
    const at = readme.findIndex((line) => line.startsWith(`### \`${name}\``));
    const head = readme.findIndex((line, i) => i > at && line === '| key | action |');
    const rows = [];
    for (let i = head + 2; readme[i] && readme[i].startsWith('|'); ++i) {
        rows.push(readme[i].slice(1, -1).split('|').map((cell) => cell.trim().replace(/`/g, '')));
    }
    return rows;
}

// ---- Without a keyboard ----------------------------------------------------------------------

describe('Touch alone', () => {
    it('the scene worked by taps on a phone draws every docs picture the Linux build draws', async (t) => {
        await withNewPage('zantrel', {device: phone}, async (page) => {
            for (const picture of docsPictures().filter((p) => p.program === 'zantrel' && !p.until)) {
                // Back to the start, by a tap on the restart button too.
                const restart = await page.$('#restart');
                await restart.evaluate((e) => e.scrollIntoView({block: 'center'}));
                const box = await restart.boundingBox();
                const started = await page.evaluate(() => window.__watch.frames);
                await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
                await page.waitForFunction((f) => window.program.frames >= 2 && window.__watch.frames > f + 2, {}, started);
                const shot = await h.stillAfterTaps(page, picture.groups);
                h.expectMatch(t, `phone-${picture.name}`, shot,
                              h.readPng(path.join(h.root, 'docs', `${picture.name}.png`)), {masks: picture.masks});
            }
        });
    });

    it("the lighting square's switches and turns by taps on a tablet, as the Linux build draws them", async (t) => {
        const refs = await h.makeReferences('quorvel', lightingCases.map((c) => `${c.name}=${c.groups.join('')}`));
        await withNewPage('quorvel', {device: tablet}, async (page) => {
            for (const keys of lightingCases) {
                await page.evaluate(() => window.program.restart());
                await h.waitFrames(page, 2);
                const frame = await h.stillAfterTaps(page, keys.groups);
                h.expectMatch(t, `tablet-quorvel-${keys.name}`, frame, h.readPng(path.join(refs, `${keys.name}.png`)));
            }
        });
    });

    it('a tap on Esc ends the court with status 0, and the picture says so', async () => {
        await withNewPage('brixano', {device: phone}, async (page) => {
            await h.tapKeys(page, '\x1b');
            const end = await h.waitEnd(page);
            assert.equal(end.status, 0, end.statusText);
            const notice = await page.$eval('#notice', (e) => ({hidden: e.hidden, text: e.innerText}));
            assert.ok(!notice.hidden && /ended with status 0/.test(notice.text), JSON.stringify(notice));
        });
    });

    it('a key button held down repeats its key as a held key does: a delay, then a steady rate', async (t) => {
        const counts = Array.from({length: 60}, (_, i) => i + 1);
        const refs = await h.makeReferences('quorvel', counts.map((n) => `z${n}=${'z'.repeat(n)}`));
        await withNewPage('quorvel', {device: tablet}, async (page) => {
            const start = await h.stillAfter(page, []);
            const button = await page.$(h.keyButton('z'));
            await button.evaluate((e) => e.scrollIntoView({block: 'center'}));
            const box = await button.boundingBox();
            await page.touchscreen.touchStart(box.x + box.width / 2, box.y + box.height / 2);
            await new Promise((resolve) => setTimeout(resolve, 1500));
            await page.touchscreen.touchEnd();
            await h.waitStill(page);
            const held = await h.latestFrame(page);
            assert.ok(h.differingPixels(held, start).count > 1000, 'holding "z" turned nothing');
            let best = null;
            for (const n of counts) {
                const {count} = h.differingPixels(held, h.readPng(path.join(refs, `z${n}.png`)));
                if (!best || count < best.count) best = {n, count};
            }
            h.expectMatch(t, `quorvel-held-z${best.n}`, held, h.readPng(path.join(refs, `z${best.n}.png`)));
            t.diagnostic(`held for 1.5 s, "z" was typed ${best.n} times`);
            // More than one press: it repeated; no more than 60: a steady rate, not a flood.
            assert.ok(best.n >= 3, `held for 1.5 s, "z" was typed only ${best.n} time(s)`);
        });
    });

    it('a key button pressed with the mouse leaves the keyboard with the program', async (t) => {
        const refs = await h.makeReferences('quorvel', ['red-off=0']);
        const page = await freshProgram('quorvel');
        const lit = await h.stillAfter(page, []);
        const before = await h.changedFrame(page);
        await page.click(h.keyButton('0'));
        await h.waitChange(page, before);
        await h.waitStill(page);
        h.expectMatch(t, 'quorvel-button-red-off', await h.latestFrame(page), h.readPng(path.join(refs, 'red-off.png')));
        assert.notEqual(await page.evaluate(() => document.activeElement.dataset.key), '0',
                        'the button took the focus');
        const back = await h.stillAfter(page, ['0']);
        assert.equal(h.differingPixels(back, lit).count, 0, 'the key "0" typed after the button did not reach the program');
        // A button that has the focus (reached by Tab) presses with Enter, and lets other keys through.
        await page.focus(h.keyButton('0'));
        const off = await h.stillAfter(page, ['\r']);
        h.expectMatch(t, 'quorvel-enter-red-off', off, h.readPng(path.join(refs, 'red-off.png')));
        const unlit = await h.stillAfter(page, ['l']);
        assert.ok(h.differingPixels(unlit, off).count > 1000, '"l" typed on a focused key button changed nothing');
    });

    it("every key of the README's table is a button of at least 44 CSS pixels, named for what it does", async () => {
        const page = await freshProgram('zantrel');
        const buttons = await page.$$eval('.keygroup', (groups) => groups.map((g) => [...g.querySelectorAll('button')].map((b) => {
            const r = b.getBoundingClientRect();
            return {key: b.dataset.key, face: b.querySelector('.face').textContent, name: b.getAttribute('aria-label'),
                    width: r.width, height: r.height};
        })));
        assert.deepEqual(buttons.map((g) => g.map((b) => `${b.face}=${b.name}`)), [
            ['8=step forward', '5=step back'], ['4=turn left by 5 degrees', '6=turn right by 5 degrees'],
            ['s=up by one unit', 'a=down by one unit'], ['d=fire the shot'],
            ['o=draw points', 'i=draw lines', 'u=draw surfaces'], ['k=spot light on', 'l=spot light off'],
            ['q=quit', 'Esc=quit']]);
        for (const b of buttons.flat()) {
            assert.ok(b.width >= 44 && b.height >= 44, `the button ${b.face} is ${b.width} x ${b.height}`);
            assert.equal(b.key, b.face === 'Esc' ? 'Escape' : b.face);
        }
    });
});

// ---- Screens --------------------------------------------------------------------------------

const windowSizes = {zantrel: [400, 400], quorvel: [640, 480], brixano: [600, 400]};

describe('Screens', () => {
    for (const name of programs) {
        it(`${name}: nothing of the window is cut at 360 CSS pixels, and the page never scrolls sideways`, async () => {
            await withNewPage(name, {viewport: {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
                              async (page) => {
                const seen = await page.evaluate(() => {
                    const box = (e) => e.getBoundingClientRect().toJSON();
                    const lines = [...document.querySelectorAll('pre.code .line')].slice(0, 40);
                    return {
                        canvas: box(document.getElementById('canvas')),
                        scrollWidth: document.documentElement.scrollWidth,
                        code: box(document.querySelector('pre.code')),
                        lines: lines.map((l) => box(l).right),
                        keys: [...document.querySelectorAll('button[data-key]')].map(box),
                    };
                });
                const [width, height] = windowSizes[name];
                assert.ok(seen.canvas.left >= 0 && seen.canvas.right <= 360, JSON.stringify(seen.canvas));
                assert.ok(Math.abs(seen.canvas.width / seen.canvas.height - width / height) < 0.01,
                          `shown ${seen.canvas.width} x ${seen.canvas.height}`);
                assert.ok(seen.scrollWidth <= 360, `the page is ${seen.scrollWidth} pixels wide`);
                assert.ok(seen.code.right <= 360 && Math.max(...seen.lines) <= seen.code.right + 1,
                          'the source runs past the screen');
                for (const key of seen.keys) assert.ok(key.right <= 360, 'a key button lies past the screen');
            });
        });
    }

    for (const name of programs) {
        it(`${name}: at 1366 x 768 the window, its status and restart are in view; an end shows on the picture`, async () => {
            await withNewPage(name, {viewport: {width: 1366, height: 768}}, async (page) => {
                const inView = () => page.evaluate(() => ['#canvas', '#status', '#restart'].map((id) => {
                    const r = document.querySelector(id).getBoundingClientRect();
                    return r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth ? '' : id;
                }).join(''));
                assert.equal(await inView(), '', 'out of view');
                await h.typeKeys(page, '\x1b');
                const end = await h.waitEnd(page);
                assert.equal(end.status, 0);
                assert.equal(await inView(), '', 'out of view after the end');
                const notice = await page.evaluate(() => {
                    const n = document.getElementById('notice');
                    const a = n.getBoundingClientRect();
                    const c = document.getElementById('canvas').getBoundingClientRect();
                    return {text: n.hidden ? '' : n.innerText, over: a.left >= c.left - 1 && a.right <= c.right + 1 &&
                            a.top >= c.top - 1 && a.bottom <= c.bottom + 1 && a.width > 100};
                });
                assert.match(notice.text, /ended with status 0/);
                assert.ok(notice.over, 'the notice is not on the picture');
            });
        });
    }

    // Each device pixel of the enlarged window against the canvas's own pixel it shows: with
    // nearest-neighbour scaling at a whole number of device pixels, all of them equal it.
    const zooms = [
        {ratio: 1, zoom: '2', scale: 2}, {ratio: 1, zoom: '3', scale: 3}, {ratio: 2, zoom: '2', scale: 4},
        {ratio: 2, zoom: '1', scale: 2},
    ];
    for (const ratio of [1, 2]) {
        it(`enlarged at a device pixel ratio of ${ratio}, the window shows its own pixels as sharp blocks`, async (t) => {
            await withNewPage('zantrel', {viewport: {width: 1400, height: 1300, deviceScaleFactor: ratio}}, async (page) => {
                const frame = await h.stillAfter(page, ['i']); // lines: sharp edges everywhere
                for (const c of zooms.filter((z) => z.ratio === ratio)) {
                    await page.select('#zoom', c.zoom);
                    await h.waitFrames(page, 2);
                    const box = await page.$eval('#canvas', (e) => ({...e.getBoundingClientRect().toJSON(),
                                                                    scale: Number(e.dataset.scale)}));
                    assert.equal(box.scale, c.scale, `${c.zoom}x at ${ratio}`);
                    const shot = PNG.sync.read(await page.screenshot({
                        clip: {x: box.x, y: box.y, width: box.width, height: box.height}, captureBeyondViewport: false}));
                    assert.equal(shot.width, 400 * c.scale, `the screenshot is ${shot.width} wide`);
                    let off = 0;
                    for (let y = 0; y < shot.height; ++y) {
                        for (let x = 0; x < shot.width; ++x) {
                            const i = (y * shot.width + x) * 4;
                            const j = (Math.floor(y / c.scale) * 400 + Math.floor(x / c.scale)) * 3;
                            if (Math.abs(shot.data[i] - frame.rgb[j]) > 2 || Math.abs(shot.data[i + 1] - frame.rgb[j + 1]) > 2 ||
                                Math.abs(shot.data[i + 2] - frame.rgb[j + 2]) > 2)
                                ++off;
                        }
                    }
                    t.diagnostic(`${c.zoom}x at ${ratio}: ${off} of ${shot.width * shot.height} device pixels differ from their window pixel`);
                    assert.equal(off, 0, `${c.zoom}x at a ratio of ${ratio}: ${off} device pixels are not their window pixel`);
                }
            });
        });
    }

    it('full screen on a projector shows the window at the largest whole scale, with its keys and status', async () => {
        await withNewPage('quorvel', {viewport: {width: 1920, height: 1080}}, async (page) => {
            await page.click('#fullscreen');
            await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage');
            await h.waitFrames(page, 2);
            const seen = await page.evaluate(() => {
                const view = document.getElementById('viewport');
                const title = document.getElementById('title');
                const out = [...document.querySelectorAll('button[data-key], #status, #restart, #fullscreen, #canvas')]
                    .filter((e) => {
                        const r = e.getBoundingClientRect();
                        return !(r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth);
                    }).map((e) => e.id || e.dataset.key);
                return {scale: Number(document.getElementById('canvas').dataset.scale), out,
                        room: [view.clientWidth - 2, view.clientHeight - title.offsetHeight - 2],
                        hint: document.getElementById('fullscreen-hint').innerText,
                        screen: [innerWidth, innerHeight],
                        focus: document.activeElement.id};
            });
            // Chromium's headless screen is the viewport; Firefox's is its X server's screen.
            if (seen.screen[0] >= 1900 && seen.screen[1] >= 1000)
                assert.ok(seen.scale >= 2, `full screen on ${seen.screen} shows the window at ${seen.scale}x`);
            assert.ok(640 * (seen.scale + 1) > seen.room[0] || 480 * (seen.scale + 1) > seen.room[1],
                      `${seen.scale + 1}x would fit in ${seen.room}`);
            assert.deepEqual(seen.out, [], 'out of view in full screen');
            assert.match(seen.hint, /Esc/);
            assert.equal(seen.focus, 'canvas');
            const unlit = await h.stillAfter(page, ['l']);
            assert.ok(unlit.width === 640);
            await page.click('#fullscreen');
            await page.waitForFunction(() => !document.fullscreenElement);
            await h.waitFrames(page, 2);
            assert.equal(await page.$eval('#canvas', (e) => e.dataset.scale), '1');
        });
    });

    it('"fit" shows the window as large as the screen allows, at a whole scale', async () => {
        await withNewPage('zantrel', {viewport: {width: 1920, height: 1080}}, async (page) => {
            await page.select('#zoom', 'fit');
            await h.waitFrames(page, 2);
            const seen = await page.$eval('#canvas', (e) => ({scale: Number(e.dataset.scale), ...e.getBoundingClientRect().toJSON()}));
            assert.equal(seen.scale, 2, `fit shows the scene at ${seen.scale}x`);
            assert.ok(seen.height <= 1080);
        });
    });

    it('without WebGL 2 the picture says so, and what to try', async () => {
        await closeCurrent();
        const page = await browser.newPage();
        try {
            await page.evaluateOnNewDocument(() => {
                const get = HTMLCanvasElement.prototype.getContext;
                HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                    return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
                };
            });
            await page.goto(h.pageUrl('zantrel'), {waitUntil: 'load'});
            const seen = await page.evaluate(() => ({state: window.program.state, status: window.program.status,
                                                     notice: document.getElementById('notice').innerText}));
            assert.equal(seen.state, 'ended');
            assert.equal(seen.status, null);
            assert.match(seen.notice, /WebGL 2/);
            assert.match(seen.notice, /another browser/);
            assert.match(seen.notice, /hardware acceleration/);
        } finally {
            await page.close();
        }
    });
});

// ---- The frame, saved ------------------------------------------------------------------------

describe('Saving', () => {
    it('"Save picture" saves zantrel.png at the window\'s size, the very pixels of the frame shown', async (t) => {
        await closeCurrent();
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-tests-download-'));
        let context;
        try {
            context = await browser.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: folder}});
        } catch (error) {
            t.skip(`this browser's driver sets no download folder: ${error.message}`);
            return;
        }
        try {
            const page = await h.openProgram(browser, 'zantrel', {context});
            const frame = await h.stillAfter(page, ['88', 'd']);
            await page.click('#save-picture');
            const file = path.join(folder, 'zantrel.png');
            // Whole: a browser may make the file before it has written all of it (Firefox does).
            const iend = Buffer.from([0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82]);
            const whole = () => fs.existsSync(file) && fs.readFileSync(file).subarray(-12).equals(iend);
            for (let i = 0; i < 200 && !whole(); ++i) await new Promise((r) => setTimeout(r, 50));
            assert.ok(whole(), `no whole zantrel.png in ${fs.readdirSync(folder)}`);
            const png = PNG.sync.read(fs.readFileSync(file));
            assert.deepEqual([png.width, png.height], [400, 400]);
            let off = 0;
            for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
                if (png.data[i] !== frame.rgb[j] || png.data[i + 1] !== frame.rgb[j + 1] ||
                    png.data[i + 2] !== frame.rgb[j + 2] || png.data[i + 3] !== 255)
                    ++off;
            }
            assert.equal(off, 0, `${off} pixels of zantrel.png are not the frame's`);
        } finally {
            await context.close();
            fs.rmSync(folder, {recursive: true, force: true});
        }
    });
});

// ---- A lost drawing --------------------------------------------------------------------------

async function loseContext(page, restore) {
    await page.evaluate((restore) => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        window.__lose = gl.getExtension('WEBGL_lose_context');
        window.__lose.loseContext();
        if (restore) setTimeout(() => window.__lose.restoreContext(), 300);
    }, restore);
}

describe('A lost drawing', () => {
    it('a lost and restored context leaves the scene where it stood, drawing the same picture', async (t) => {
        const page = await freshProgram('zantrel');
        const before = await h.stillAfter(page, ['88', 'l', 'ss']);
        await loseContext(page, false);
        await page.waitForFunction(() => !document.getElementById('notice').hidden);
        const lost = await page.evaluate(() => ({notice: document.getElementById('notice').innerText,
                                                status: document.getElementById('status').textContent,
                                                state: window.program.state}));
        assert.match(lost.notice, /lost/);
        assert.match(lost.status, /lost/);
        assert.equal(lost.state, 'running');
        await page.evaluate(() => window.__lose.restoreContext());
        await page.waitForFunction(() => document.getElementById('notice').hidden, {timeout: 5000});
        const frames = await page.evaluate(() => window.__watch.frames);
        await h.waitFrames(page, 3);
        await h.waitStill(page);
        const after = await h.latestFrame(page);
        t.diagnostic(`${h.differingPixels(after, before).count} pixels differ after the restore (${frames} frames before it)`);
        h.expectMatch(t, 'zantrel-restored', after, before);
        assert.equal(h.differingPixels(after, before).count, 0, 'the picture after the restore is not the one before');
        assert.equal(await page.$eval('#status', (e) => e.textContent), 'running');
        // It goes on from there: back down and the spot on again is the docs picture zantrel-target.
        const target = await h.stillAfter(page, ['aa', 'k']);
        h.expectMatch(t, 'zantrel-restored-then-keys', target, h.readPng(path.join(h.root, 'docs/zantrel-target.png')));
    });

    it('a context that never comes back: the page says so, and a new start draws again', async (t) => {
        const page = await freshProgram('quorvel');
        await h.waitStill(page);
        await h.slowMotion(page, 0.05);
        await loseContext(page, false);
        await page.waitForFunction(() => /not given/.test(document.getElementById('notice').innerText), {timeout: 5000});
        await h.slowMotion(page, 1);
        assert.match(await page.$eval('#status', (e) => e.textContent), /not given it back/);
        await page.click('#notice button');
        await h.waitFrames(page, 2);
        const again = await h.stillAfter(page, []);
        h.expectMatch(t, 'quorvel-after-lost', again, h.readPng(path.join(h.root, 'docs/quorvel.png')));
        assert.equal(await page.$eval('#notice', (e) => e.hidden), true);
    });
});

// ---- Own pictures ----------------------------------------------------------------------------

describe('Own pictures in their slots', () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'web-tests-slots-'));
    after(() => fs.rmSync(scratch, {recursive: true, force: true}));
    const file = (name) => path.join(scratch, name);
    const convert = (...args) => run('/usr/bin/convert', args);
    let refs;

    // Pictures a student might have: a PNG, a JPEG and a PNG with see-through parts; and the
    // Linux build's run folder with each turned into the slot's kind by ImageMagick.
    before(async () => {
        await convert('-size', '96x64', 'gradient:#c04020-#2060c0', '-fill', 'white', '-draw', 'circle 48,32 48,12',
                      '-fill', 'black', '-draw', 'rectangle 4,4 30,20', '-define', 'png:color-type=2', file('holiday.png'));
        await convert('-size', '128x128', 'xc:#d0a060', '-fill', '#603010', '-draw', 'rectangle 0,0 63,63',
                      '-fill', '#205080', '-draw', 'rectangle 64,64 127,127', '-quality', '95',
                      '-sampling-factor', '1x1', file('planks.jpg'));
        await convert('-size', '64x64', 'xc:none', '-fill', '#e02020', '-draw', 'rectangle 8,8 55,55',
                      '-fill', '#ffffff', '-draw', 'rectangle 20,20 43,43', '-fill', '#2040e0', '-draw',
                      'rectangle 8,8 20,20', file('badge.png'));
        const folder = file('run');
        fs.mkdirSync(folder);
        for (const own of ['glass.bmp', 'wood.bmp', 'timao.bmp', 'Target.tga'])
            fs.copyFileSync(path.join(h.runDir, own), path.join(folder, own));
        await convert(file('holiday.png'), '-type', 'TrueColor', `BMP3:${path.join(folder, 'glass.bmp')}`);
        await convert(file('planks.jpg'), '-type', 'TrueColor', `BMP3:${path.join(folder, 'wood.bmp')}`);
        // ImageMagick 6.9.11 stores a TGA's top row first under a header that says its rows
        // start at the bottom, which the scene (reading rows as stored) would show upside down;
        // flipped first, its rows are stored from the bottom, as the header says and as the
        // page writes them.
        await convert(file('badge.png'), '-flip', '-type', 'TrueColorAlpha', `TGA:${path.join(folder, 'Target.tga')}`);
        refs = await h.makeReferences('zantrel', ['slots=88'], {pictures: folder});
    });

    // As a user chooses: the chooser takes the focus (a click on it), then gets the file.
    async function choose(page, slot, name) {
        const input = await page.$(`#choose-${slot}`);
        const frames = await page.evaluate(() => window.program.frames);
        await input.focus();
        await input.uploadFile(file(name));
        return frames;
    }

    it('a PNG, a JPEG and a see-through PNG draw what the Linux build draws with them converted; ' +
       'keys work right after choosing', async (t) => {
        const page = await freshProgram('zantrel');
        await choose(page, 'glass', 'holiday.png');
        await page.waitForFunction(() => /holiday\.png as glass\.bmp, turned into a 24-bit BMP/.test(
            document.getElementById('pictures-message').textContent));
        await choose(page, 'wood', 'planks.jpg');
        await page.waitForFunction(() => /planks\.jpg as wood\.bmp/.test(document.getElementById('pictures-message').textContent));
        await choose(page, 'target', 'badge.png');
        await page.waitForFunction(() => /badge\.png as Target\.tga, turned into a 32-bit TGA/.test(
            document.getElementById('pictures-message').textContent));
        // Straight on with the keyboard, no click.
        const frame = await h.stillAfter(page, ['88']);
        h.expectMatch(t, 'zantrel-own-slots', frame, h.readPng(path.join(refs, 'slots-00.png')));
        const thumbs = await page.$$eval('canvas.thumb', (all) => all.map((c) => {
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let painted = 0;
            for (let i = 3; i < d.length; i += 4) if (d[i]) ++painted;
            return painted;
        }));
        assert.ok(thumbs.every((n) => n > 500), `thumbnails painted: ${thumbs}`);
        assert.match(await page.$eval('#in-use-glass', (e) => e.textContent), /holiday\.png/);
    });

    it('a refused TGA ends the scene with status 1 and what the loader takes; a later choice is not masked', async () => {
        const page = await freshProgram('zantrel');
        // Run-length compressed, 2 x 2 pixels of 24 bits.
        const rle = Buffer.from([0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 0x83, 255, 0, 0]);
        fs.writeFileSync(file('packed.tga'), rle);
        await choose(page, 'target', 'packed.tga');
        const end = await h.waitEnd(page);
        assert.equal(end.status, 1);
        assert.equal(end.output, '', 'the scene printed something for a TGA');
        const message = await page.$eval('#pictures-message', (e) => e.textContent);
        assert.match(message, /status 1/);
        assert.match(message, /packed\.tga as Target\.tga/);
        assert.match(message, /uncompressed TGA of 24 or 32 bits a pixel, with no image ID, no colour map/);
        assert.match(message, /run-length compressed/);
        assert.match(await page.$eval('#notice', (e) => e.innerText), /status 1/);
        assert.match(await page.$eval('#in-use-target', (e) => e.textContent), /own/);
        // A good picture for another slot: the broken one is gone, the scene runs.
        await choose(page, 'glass', 'holiday.png');
        await page.waitForFunction(() => /The scene runs with/.test(document.getElementById('pictures-message').textContent));
        assert.equal((await h.programState(page)).state, 'running');
    });

    it("a broken BMP in a slot ends the scene with status 1 and the reader's reason", async () => {
        const page = await freshProgram('zantrel');
        fs.writeFileSync(file('cut.bmp'), Buffer.from('BM this is no picture'));
        await choose(page, 'wood', 'cut.bmp');
        const end = await h.waitEnd(page);
        assert.equal(end.status, 1);
        assert.match(end.output, /^auxDIBImageLoadA: wood\.bmp: /);
        const reason = end.output.trim().replace(/^auxDIBImageLoadA: wood\.bmp: /, '');
        const message = await page.$eval('#pictures-message', (e) => e.textContent);
        assert.ok(message.includes('cut.bmp as wood.bmp') && message.includes(reason), message);
        assert.match(await page.$eval('#message-wood', (e) => e.textContent), /Refused/);
    });

    it('a file that is no picture is refused by the page, and the scene runs on', async () => {
        const page = await freshProgram('zantrel');
        fs.writeFileSync(file('notes.txt'), 'not a picture at all');
        const frames = await choose(page, 'glass', 'notes.txt');
        await page.waitForFunction(() => /not a picture/.test(document.getElementById('pictures-message').textContent));
        const state = await h.programState(page);
        assert.equal(state.state, 'running');
        assert.ok(await page.evaluate((f) => window.program.frames > f, frames), 'the scene was started again');
    });
});
