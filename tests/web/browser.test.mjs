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

import * as h from './harness.mjs';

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

// A page of its own, for a test that needs one loaded afresh; closed after `use`.
async function withNewPage(name, use) {
    await closeCurrent();
    const page = await h.openProgram(browser, name);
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

    it('reach every control: Tab finds the restart button and the file chooser, Enter restarts', async () => {
        const page = await freshProgram('zantrel');
        await h.stillAfter(page, ['ssss']); // somewhere the start does not show
        const focused = [];
        for (let i = 0; i < 12; ++i) {
            await page.keyboard.press('Tab');
            focused.push(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName));
        }
        assert.ok(focused.includes('restart'), `Tab went through ${focused.join(', ')}`);
        assert.ok(focused.includes('pictures'), `Tab went through ${focused.join(', ')}`);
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
});
