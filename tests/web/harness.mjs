// The browser tests' harness: what every file of browser tests (tests/web/*.test.mjs) shares.
// Each file is a ctest test of its own (tests/web/CMakeLists.txt), and the files run side by
// side, each with a browser of its own (useBrowser) that shows one program page at a time.
// The pages are opened from the disk; every frame a program shows is seen through
// window.onProgramFrame, so that what a test sees never depends on how fast the frames come
// (pages side by side draw slower); pictures are compared with the measure below, the native
// reference tools are run on request, and the desktop's calls are read from apitrace.
//
// Set by the ctest tests (tests/web/CMakeLists.txt, which scripts/test web runs); by hand, the
// presets' folders of a clone that built them:
//   WEB_TEST_PAGES      the folder of the pages (build-web/pages)
//   WEB_TEST_TOOLS      the folder of the reference tools (build/tests)
//   WEB_TEST_RUN_DIR    the folder the native programs run from (build/bin)
//   WEB_TEST_OUT        where each file of tests keeps what disagrees, in a folder named after
//                       it (build-web/web-tests/pixels/ for pixels.test.mjs), which run.sh
//                       empties first: a picture and a picture of where, the references, traces
//   WEB_TEST_BROWSER    chromium (default) or firefox
//   WEB_TEST_CHROMIUM, WEB_TEST_FIREFOX   the browser to run, where it is not the usual one
//   DISPLAY             the virtual X server the reference tools (and Firefox) draw in
import assert from 'node:assert/strict';
import {execFile, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after as afterAll, before as beforeAll} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {promisify} from 'node:util';

import {PNG} from 'pngjs';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');

function setting(name, fallback) {
    const value = process.env[name];
    if (value) return path.resolve(value);
    if (fallback !== undefined) return fallback;
    throw new Error(`${name} is not set: run the browser tests with scripts/test web`);
}
export const pagesDir = setting('WEB_TEST_PAGES', path.join(root, 'build-web/pages'));
export const toolsDir = setting('WEB_TEST_TOOLS', path.join(root, 'build/tests'));
export const runDir = setting('WEB_TEST_RUN_DIR', path.join(root, 'build/bin'));
// This file's own folder, so that files run at once (by ctest, or `node --test` by hand) never
// write over each other's.
export const outDir = path.join(setting('WEB_TEST_OUT', path.join(root, 'build-web/web-tests')),
                                path.basename(process.argv[1] || 'web', '.mjs').replace(/\.test$/, ''));
export const browserName = process.env.WEB_TEST_BROWSER || 'chromium';

// ---- The measure ----------------------------------------------------------------------------

// A pixel differs when some channel differs by more than this; a picture matches when at most
// kAllowedShare of its pixels differ. Two rasterisers (SwiftShader in the browser, llvmpipe
// under X) put edges and texel boundaries a pixel apart here and there; a wrong colour, a
// missing or misplaced shape, a wrong light or a thin line changes far more.
export const kTolerance = 16;
export const kAllowedShare = 0.005;

// Images here are {width, height, rgb}: rows from the top, three bytes a pixel.

export function readPng(file) {
    const png = PNG.sync.read(fs.readFileSync(file));
    const rgb = Buffer.alloc(png.width * png.height * 3);
    for (let i = 0, j = 0; i < rgb.length; i += 3, j += 4) {
        rgb[i] = png.data[j];
        rgb[i + 1] = png.data[j + 1];
        rgb[i + 2] = png.data[j + 2];
    }
    return {width: png.width, height: png.height, rgb};
}

export function writePng(file, image) {
    const png = new PNG({width: image.width, height: image.height});
    for (let i = 0, j = 0; i < image.rgb.length; i += 3, j += 4) {
        png.data[j] = image.rgb[i];
        png.data[j + 1] = image.rgb[i + 1];
        png.data[j + 2] = image.rgb[i + 2];
        png.data[j + 3] = 255;
    }
    fs.mkdirSync(path.dirname(file), {recursive: true});
    fs.writeFileSync(file, PNG.sync.write(png));
}

// masks: rectangles {x, y, width, height} (top left at 0, 0) that the comparison leaves out.
// rows: when given, [first, last] rows (from the top) that alone are compared.
export function differingPixels(observed, reference, {masks = [], rows} = {}) {
    if (observed.width !== reference.width || observed.height !== reference.height)
        return {count: Infinity, total: reference.width * reference.height, where: null};
    const {width, height} = reference;
    const first = rows ? rows[0] : 0;
    const last = rows ? rows[1] : height - 1;
    const where = new Uint8Array(width * height);
    let count = 0;
    let total = 0;
    for (let y = first; y <= last; ++y) {
        for (let x = 0; x < width; ++x) {
            if (masks.some((m) => x >= m.x && y >= m.y && x < m.x + m.width && y < m.y + m.height))
                continue;
            ++total;
            const i = (y * width + x) * 3;
            if (Math.abs(observed.rgb[i] - reference.rgb[i]) > kTolerance ||
                Math.abs(observed.rgb[i + 1] - reference.rgb[i + 1]) > kTolerance ||
                Math.abs(observed.rgb[i + 2] - reference.rgb[i + 2]) > kTolerance) {
                ++count;
                where[y * width + x] = 1;
            }
        }
    }
    return {count, total, where};
}

export function percent(share) {
    return (100 * share).toFixed(3) + '%';
}

// Compares a frame with its reference; prints the share of pixels that differ; saves both and
// a picture of where they differ (red on the reference greyed) when they disagree. Returns
// the share; throws with the share and the saved files' names when it is above the measure.
export function expectMatch(t, label, observed, reference, options = {}) {
    const {count, total, where} = differingPixels(observed, reference, options);
    if (count === Infinity)
        throw new Error(`${label}: the frame is ${observed.width} x ${observed.height}, ` +
                        `the reference ${reference.width} x ${reference.height}`);
    const share = count / total;
    t.diagnostic(`${label}: ${percent(share)} of the pixels differ by more than ${kTolerance}/255`);
    if (share <= kAllowedShare) return share;
    const base = path.join(outDir, label.replace(/[^A-Za-z0-9_.-]+/g, '_'));
    writePng(base + '-browser.png', observed);
    const diff = {width: reference.width, height: reference.height,
                  rgb: Buffer.alloc(reference.rgb.length)};
    for (let p = 0; p < where.length; ++p) {
        const i = p * 3;
        if (where[p]) {
            diff.rgb[i] = 255;
        } else {
            const grey = (reference.rgb[i] + reference.rgb[i + 1] + reference.rgb[i + 2]) / 6 + 64;
            diff.rgb[i] = diff.rgb[i + 1] = diff.rgb[i + 2] = grey;
        }
    }
    writePng(base + '-diff.png', diff);
    throw new Error(`${label}: ${percent(share)} of the pixels differ by more than ` +
                    `${kTolerance}/255, more than ${percent(kAllowedShare)}; saved ` +
                    `${base}-browser.png and ${base}-diff.png`);
}

// ---- The references ------------------------------------------------------------------------

const run = promisify(execFile);
let referencesDir = null;

// Runs the reference tool of PROGRAM (tests/web/PROGRAM_references.cpp) with ARGS, in the
// virtual X server of DISPLAY, into a folder of this run's; returns the folder. `pictures`, when
// given, is the folder the scene reads its pictures from instead of the build's.
export async function makeReferences(program, args, {pictures} = {}) {
    if (!process.env.DISPLAY) throw new Error('no DISPLAY for the native reference tools');
    if (!referencesDir) {
        referencesDir = path.join(outDir, 'references');
        fs.rmSync(referencesDir, {recursive: true, force: true});
        fs.mkdirSync(referencesDir, {recursive: true});
    }
    const tool = path.join(toolsDir, `${program}_references`);
    // llvmpipe draws in the tool's own thread: the browser's and the tests' work go on beside.
    const env = {...process.env, LP_NUM_THREADS: '0'};
    if (pictures) env.REFERENCES_RUN_DIR = pictures;
    await run(tool, [referencesDir, ...args], {env});
    return referencesDir;
}

// ---- The moments the pages are held to ------------------------------------------------------

// docs/pictures.txt, the README's pictures: name, program, key groups ("-" for none, groups
// joined by "|"), options: `until`, the rectangles and colours of a picture taken once they show
// (the court's ball at one place, which never holds still), and `mask`, a rectangle left out.
export function docsPictures() {
    const lines = fs.readFileSync(path.join(root, 'docs/pictures.txt'), 'utf8').split('\n');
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

// The lighting square's switches and turns, which the docs do not show: each against what the
// Linux build draws after the same keys (by keyboard in lighting.test.mjs, by taps on a tablet in
// touch-tablet.test.mjs).
export const lightingCases = [
    {name: 'lighting-off', groups: ['l']},
    {name: 'red-off', groups: ['0']},
    {name: 'green-and-blue-off', groups: ['1', '2']},
    {name: 'all-three-off', groups: ['0', '1', '2']},
    {name: 'turned-about-each-axis', groups: ['qq', 'aaa', 'z']},
    {name: 'turned-back', groups: ['ss', 'xx', 'w']},
];

// ---- The browser ---------------------------------------------------------------------------

function firstExisting(paths) {
    return paths.find((p) => fs.existsSync(p));
}

// Chromium's sandbox needs user namespaces. Root has none to give it here, nor has a process
// in a chroot (the kernel refuses them there), nor a system that turned them off: there it
// runs without, as only our own pages are opened.
function sandboxWorks() {
    if (process.getuid && process.getuid() === 0) return false;
    const probe = spawnSync('unshare', ['--user', 'true'], {stdio: 'ignore'});
    return probe.status === 0;
}

let profileDir = null;

export async function launchBrowser() {
    profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-tests-profile-'));
    if (browserName === 'firefox') {
        const executablePath = process.env.WEB_TEST_FIREFOX ||
                               firstExisting(['/usr/bin/firefox-esr', '/usr/bin/firefox']);
        if (!executablePath) throw new Error('no Firefox (firefox-esr) here');
        return puppeteer.launch({
            browser: 'firefox',
            executablePath,
            headless: true,
            userDataDir: profileDir,
            extraPrefsFirefox: {
                'webgl.force-enabled': true,
                'webgl.disabled': false,
            },
        });
    }
    const executablePath = process.env.WEB_TEST_CHROMIUM ||
                           firstExisting(['/usr/bin/chromium-headless-shell', '/usr/bin/chromium',
                                          '/usr/bin/chromium-browser']);
    if (!executablePath) throw new Error('no Chromium (chromium-headless-shell) here');
    const args = [
        // WebGL on the CPU: SwiftShader, through ANGLE.
        '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
        // Nothing but the pages: no updates, no sync, no first-run pages.
        '--disable-background-networking', '--disable-component-update', '--no-first-run',
        '--disable-sync',
    ];
    if (!sandboxWorks()) args.push('--no-sandbox');
    return puppeteer.launch({
        executablePath,
        headless: executablePath.includes('headless-shell') ? 'shell' : true,
        userDataDir: profileDir,
        args,
    });
}

export async function closeBrowser(browser) {
    if (browser) await browser.close();
    if (profileDir) fs.rmSync(profileDir, {recursive: true, force: true});
}

export function pageUrl(name) {
    return pathToFileURL(path.join(pagesDir, `${name}.html`)).href;
}

// Runs in the page before its own script: keeps the newest frame, notes when the picture last
// changed, and on request records every new picture or keeps chosen ones.
function frameWatcher() {
    const w = {
        frames: 0,        // frames seen
        changedFrame: 0,  // the frame at which the picture last changed
        changedTime: 0,
        width: 0,
        height: 0,
        pixels: null,     // the newest frame, RGBA, rows from the bottom
        previous: null,
        recording: null,  // when an array: a copy of each frame that differs from the one before
        select: null,     // {kind: 'until', rects} or {kind: 'ball', limit}: frames kept by a key
        kept: new Map(),
        timeScale: 1,     // the program's timers take this many times as long (slow motion)
    };
    window.__watch = w;

    // Slow motion for a machine whose frames come further apart than a program's timer
    // steps: every delay the page books is stretched, so that each step gets its frames.
    const realSetTimeout = window.setTimeout.bind(window);
    window.setTimeout = function (callback, delay, ...rest) {
        return realSetTimeout(callback, (Number(delay) || 0) * w.timeScale, ...rest);
    };

    // Whether each rectangle {x, y, width, height, rgb} (top left at 0, 0) is all of its colour.
    function meets(p, width, height, rects) {
        for (const r of rects) {
            for (let y = r.y; y < r.y + r.height; ++y) {
                const row = height - 1 - y;
                for (let x = r.x; x < r.x + r.width; ++x) {
                    const i = (row * width + x) * 4;
                    if (Math.abs(p[i] - r.rgb[0]) > 3 || Math.abs(p[i + 1] - r.rgb[1]) > 3 ||
                        Math.abs(p[i + 2] - r.rgb[2]) > 3)
                        return false;
                }
            }
        }
        return true;
    }

    // The court's ball: the centre of the white run on the ball's row (210 from the bottom),
    // between the paddles' strokes; where it overlaps a paddle, measured from its free side.
    function ballCentre(p, width) {
        let left = -1;
        let right = -1;
        for (let x = 108; x <= 492; ++x) {
            if (p[(210 * width + x) * 4] > 128) {
                if (left < 0) left = x;
                right = x;
            }
        }
        if (left < 0) return null;
        return left > 108 ? left + 7 : right - 7;
    }

    window.onProgramFrame = function (canvas) {
        const gl = canvas.getContext('webgl2');
        const width = gl.drawingBufferWidth;
        const height = gl.drawingBufferHeight;
        if (!w.pixels || w.width !== width || w.height !== height) {
            w.pixels = new Uint8Array(width * height * 4);
            w.previous = null;
            w.width = width;
            w.height = height;
        }
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, w.pixels);
        w.frames++;
        const now = performance.now();
        if (w.recording && w.lastTime) w.longestGap = Math.max(w.longestGap, now - w.lastTime);
        w.lastTime = now;
        let same = w.previous !== null;
        if (same) {
            const a = new Uint32Array(w.pixels.buffer);
            const b = new Uint32Array(w.previous.buffer);
            for (let i = 0; i < a.length; ++i) {
                if (a[i] !== b[i]) {
                    same = false;
                    break;
                }
            }
        }
        if (!same) {
            w.changedFrame = w.frames;
            w.changedTime = performance.now();
            w.previous = w.pixels.slice();
            if (w.recording) w.recording.push(w.previous);
        }
        if (w.select) {
            let key = null;
            if (w.select.kind === 'until') key = meets(w.pixels, width, height, w.select.rects) ? 'until' : null;
            else key = ballCentre(w.pixels, width);
            const spacing = w.select.spacing || 0;
            const near = key !== null && [...w.kept.keys()].some((k) => Math.abs(k - key) < spacing);
            if (key !== null && !near && !w.kept.has(key) && w.kept.size < (w.select.limit || 1)) {
                w.kept.set(key, w.pixels.slice());
            }
        }
    };

    // A frame's bytes, for the test: base64 of its RGB, rows from the top.
    w.encode = function (p) {
        const rgb = new Uint8Array(w.width * w.height * 3);
        for (let y = 0; y < w.height; ++y) {
            const from = (w.height - 1 - y) * w.width * 4;
            const to = y * w.width * 3;
            for (let x = 0; x < w.width; ++x) {
                rgb[to + x * 3] = p[from + x * 4];
                rgb[to + x * 3 + 1] = p[from + x * 4 + 1];
                rgb[to + x * 3 + 2] = p[from + x * 4 + 2];
            }
        }
        let text = '';
        for (let i = 0; i < rgb.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
        }
        return btoa(text);
    };
}

function decode(width, height, base64) {
    return {width, height, rgb: Buffer.from(base64, 'base64')};
}

// Opens a program's page from the disk with the frame watcher in place; waits for its first
// frame. Every request the page makes is noted in page.requests (its URL). Options:
// `device`, a device to emulate (puppeteer's KnownDevices, or {viewport, userAgent});
// `viewport`, a viewport to set; `context`, the browser context to open it in; `before`, a
// function to run in the page before its own script.
export async function openProgram(browser, name, {device, viewport, context, before} = {}) {
    const page = await (context || browser).newPage();
    if (device) await page.emulate(device);
    if (viewport) await page.setViewport(viewport);
    if (before) await page.evaluateOnNewDocument(before);
    page.requests = [];
    page.errors = [];
    page.on('request', (request) => page.requests.push(request.url()));
    page.on('pageerror', (error) => page.errors.push(String(error)));
    await page.evaluateOnNewDocument(frameWatcher);
    await page.goto(pageUrl(name), {waitUntil: 'load'});
    await waitFrames(page, 1);
    return page;
}

// ---- One browser a file, one program page at a time ------------------------------------------

// The browser of this file's tests and the one program page kept open between them, which
// useBrowser sets up.
let browser = null;
let current = null; // {name, page}

// Called once at the top of a file of tests: its browser is launched before its first test
// and closed after its last, with the page left open. The files run side by side, each with
// a browser of its own; within a file, one program page draws at a time.
export function useBrowser() {
    beforeAll(async () => {
        browser = await launchBrowser();
    });
    afterAll(async () => {
        await closeCurrent();
        await closeBrowser(browser);
        browser = null;
    });
}

// The browser that useBrowser launched, for a test that opens pages of its own.
export function theBrowser() {
    if (!browser) throw new Error('no browser: call useBrowser() at the top of the test file');
    return browser;
}

export async function closeCurrent() {
    if (current) await current.page.close();
    current = null;
}

// The program's page, started afresh: the open page restarted when it shows this program,
// else a new page (and the other one closed).
export async function freshProgram(name) {
    if (current && current.name === name) {
        const page = current.page;
        // The scene's own pictures again, should a test have given it others.
        await page.evaluate(() => {
            const own = document.getElementById('own-pictures');
            if (own && !own.disabled) own.click();
            else window.program.restart();
        });
        await page.focus('#canvas');
        await waitFrames(page, 1);
        return page;
    }
    await closeCurrent();
    const page = await openProgram(theBrowser(), name);
    current = {name, page};
    return page;
}

// A page of its own, for a test that needs one loaded afresh (with openProgram's options);
// closed after `use`.
export async function withNewPage(name, options, use) {
    if (typeof options === 'function') [options, use] = [{}, options];
    await closeCurrent();
    const page = await openProgram(theBrowser(), name, options);
    try {
        return await use(page);
    } finally {
        await page.close();
    }
}

// Why a program cannot go on being watched, or null: it ended, or it never ran.
async function stopped(page) {
    return page.evaluate(() => {
        const p = window.program;
        if (!p) return 'the page has no window.program';
        if (p.state === 'ended') {
            return `the program ended (${document.getElementById('status').textContent}); ` +
                   `it printed: ${JSON.stringify(document.getElementById('output').textContent)}`;
        }
        return null;
    });
}

// Waits until `predicate(window.__watch, window.program)` holds in the page; fails loudly,
// saying why, when the program ends first or nothing happens within `timeout` ms.
async function waitFor(page, what, predicate, arg, timeout = 15000) {
    const started = Date.now();
    for (;;) {
        const done = await page.evaluate(predicate, arg);
        if (done) return done;
        const why = await stopped(page);
        if (why) throw new Error(`while waiting for ${what}: ${why}`);
        if (Date.now() - started > timeout) {
            const frames = await page.evaluate(() => window.__watch.frames);
            throw new Error(`no ${what} within ${timeout / 1000} s` +
                            (frames === 0 ? ': the program never drew a frame' : ` (${frames} frames seen)`));
        }
        await new Promise((resolve) => setTimeout(resolve, 25));
    }
}

export async function waitFrames(page, count) {
    const from = await page.evaluate(() => window.__watch.frames);
    await waitFor(page, `${count} new frame(s)`, ({from, count}) => window.__watch.frames >= from + count,
                  {from, count});
}

// Waits until the picture has not changed for `quiet` ms and at least 5 frames: a program that
// redraws the same frame over and over has settled, whatever the machine's load.
export async function waitStill(page, quiet = 400) {
    await waitFor(page, 'a picture that holds still',
                  (quiet) => {
                      const w = window.__watch;
                      return w.frames > 0 && w.frames - w.changedFrame >= 5 &&
                             performance.now() - w.changedTime >= quiet;
                  },
                  quiet);
}

// Waits until the picture differs from the one at frame `since` of the watcher.
export async function waitChange(page, since) {
    await waitFor(page, 'a change of the picture',
                  (since) => window.__watch.changedFrame > since, since);
}

export async function changedFrame(page) {
    return page.evaluate(() => window.__watch.changedFrame);
}

// The newest frame.
export async function latestFrame(page) {
    const {width, height, data} = await page.evaluate(() => {
        const w = window.__watch;
        return {width: w.width, height: w.height, data: w.encode(w.pixels)};
    });
    return decode(width, height, data);
}

// Types a group of keys the way a user does: each a key press into the focused page.
export async function typeKeys(page, keys) {
    for (const key of keys) {
        if (key === '\x1b') await page.keyboard.press('Escape');
        else await page.keyboard.type(key);
    }
}

// The page's button for a key: its character, or '\x1b' for Escape.
export function keyButton(key) {
    return `button[data-key="${key === '\x1b' ? 'Escape' : key}"]`;
}

// Taps the page's key buttons, a tap for each key of `keys`, as a finger on a touch screen does.
export async function tapKeys(page, keys) {
    for (const key of keys) {
        const button = await page.$(keyButton(key));
        if (!button) throw new Error(`the page has no button for the key ${JSON.stringify(key)}`);
        await button.evaluate((e) => e.scrollIntoView({block: 'nearest'}));
        const box = await button.boundingBox();
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    }
}

// As stillAfter, but each group tapped on the key buttons.
export async function stillAfterTaps(page, groups) {
    await waitStill(page);
    for (const group of groups) {
        const before = await changedFrame(page);
        await tapKeys(page, group);
        await waitChange(page, before);
        await waitStill(page);
    }
    return latestFrame(page);
}

// Presses many keys (puppeteer's names) in order, without waiting for the page to take each
// before sending the next: the browser queues them as a fast typist's.
export async function pressAll(page, keys) {
    await Promise.all(keys.map((key) => page.keyboard.press(key)));
}

// Types each group once the picture holds still, and waits for the picture to change and hold
// still again; returns the still picture after the last group.
export async function stillAfter(page, groups) {
    await waitStill(page);
    for (const group of groups) {
        const before = await changedFrame(page);
        await typeKeys(page, group);
        await waitChange(page, before);
        await waitStill(page);
    }
    return latestFrame(page);
}

// Stretches every delay the page's program books by `scale` (1: its own pace).
export async function slowMotion(page, scale) {
    await page.evaluate((scale) => {
        window.__watch.timeScale = scale;
    }, scale);
}

// Records every new picture from now on: starts with the current one. The recording also
// tells the longest time between two frames while it ran (longestGap, in ms).
export async function startRecording(page) {
    await page.evaluate(() => {
        const w = window.__watch;
        w.recording = [w.previous];
        w.longestGap = 0;
    });
}

export async function takeRecording(page) {
    const {width, height, frames, longestGap} = await page.evaluate(() => {
        const w = window.__watch;
        const frames = w.recording.map((p) => w.encode(p));
        w.recording = null;
        return {width: w.width, height: w.height, frames, longestGap: w.longestGap};
    });
    const decoded = frames.map((data) => decode(width, height, data));
    decoded.longestGap = longestGap;
    return decoded;
}

// Keeps frames chosen in the page: {kind: 'until', rects} keeps the first frame in which each
// rectangle is all of its colour; {kind: 'ball', limit, spacing} the first frame at each place
// of the court's ball at least `spacing` pixels from the places kept, up to `limit` places.
export async function startSelecting(page, select) {
    await page.evaluate((select) => {
        const w = window.__watch;
        w.kept = new Map();
        w.select = select;
    }, select);
}

export async function waitSelected(page, count, what, timeout) {
    await waitFor(page, what, (count) => window.__watch.kept.size >= count, count, timeout);
    const {width, height, kept} = await page.evaluate(() => {
        const w = window.__watch;
        w.select = null;
        const kept = [...w.kept.entries()].map(([key, p]) => [key, w.encode(p)]);
        return {width: w.width, height: w.height, kept};
    });
    return kept.map(([key, data]) => ({key, frame: decode(width, height, data)}));
}

// The program's state as the page shows it.
export async function programState(page) {
    return page.evaluate(() => ({
        state: window.program.state,
        status: window.program.status,
        statusText: document.getElementById('status').textContent,
        output: document.getElementById('output').textContent,
    }));
}

// Waits for the program's end; its state then.
export async function waitEnd(page, timeout = 5000) {
    await page.evaluate((timeout) => new Promise((resolve) => {
        if (window.program.state === 'ended') return resolve();
        window.addEventListener('programend', () => resolve(), {once: true});
        setTimeout(resolve, timeout);
    }), timeout);
    return programState(page);
}

// ---- The desktop's calls, as apitrace records them ------------------------------------------

// For the pages' list of calls (calls-frames.test.mjs, calls-state.test.mjs): the desktop's calls
// come from tests/web/calls_desktop.cpp, each program's own source built against Mesa, GLU and
// freeglut and driven through its callbacks under `apitrace trace`. Where the two must differ,
// the comparison says so (desktopCalls, pageCalls):
// - apitrace records the window system's calls (glX*): freeglut's glXMakeContextCurrent before
//   each callback, and glXSwapBuffers, which the page has no counterpart for; and freeglut's
//   glutSwapBuffers calls glFlush before it swaps, where the page's swap calls no OpenGL.
// - GLU and GLUT calls are no OpenGL calls: apitrace sees only the OpenGL calls they make, and
//   the page lists those inside them; they are compared by those.
// - apitrace restates state of its own at times, marked "// fake": the viewport and scissor
//   box as a context first becomes current, and a client array's pointer call, which it
//   writes only as such a restatement before each draw that reads the array. The page's own
//   pointer calls are compared with those restatements, draw by draw.

// This file's traces (in its own folder), made anew by its first trace.
let traces = null;
export function tracesDir() {
    if (!traces) {
        traces = path.join(outDir, 'calls');
        fs.rmSync(traces, {recursive: true, force: true});
        fs.mkdirSync(traces, {recursive: true});
    }
    return traces;
}

// PROGRAM driven through its callbacks under apitrace, with the key groups. Returns the trace's
// file and its frames, each a list of {number, text}: the calls as `apitrace dump` prints them,
// up to and with glXSwapBuffers. The first frame holds main's calls alone; the last is the one
// the program settled on.
export async function desktopTrace(label, program, groups) {
    return traceOf(label, path.join(toolsDir, `${program}_calls`), [runDir, ...groups]);
}

// llvmpipe draws in the tool's own thread: the browser's work goes on beside.
export const toolEnv = {...process.env, LP_NUM_THREADS: '0'};

// The trace of a native TOOL run with ARGS, and its frames, as desktopTrace returns them.
export async function traceOf(label, tool, args) {
    const trace = path.join(tracesDir(), `${label}.trace`);
    await run('apitrace', ['trace', '--api', 'gl', '-o', trace, tool, ...args], {env: toolEnv});
    const {stdout} = await run('apitrace', ['dump', '-v', '--arg-names=no', trace],
                               {maxBuffer: 1 << 30});
    const frames = [[]];
    for (const line of stdout.split('\n')) {
        const match = /^(\d+) (.*)$/.exec(line);
        if (!match) continue;
        frames[frames.length - 1].push({number: Number(match[1]), text: match[2]});
        if (match[2].startsWith('glXSwapBuffers(')) frames.push([]);
    }
    // What comes after the last swap is freeglut's end, where it lets go of the context; or
    // all there is, where the program ended in main.
    if (frames[frames.length - 1].every((c) => c.text.startsWith('glX'))) frames.pop();
    assert.ok(frames.length >= 1, `the desktop's trace of ${label} holds no frame`);
    return {trace, frames};
}

export function nameOf(text) {
    return text.slice(0, text.indexOf('('));
}

// A client array's pointer call with its pointer left out: what a draw's restatement of it
// and the page's own call have in common.
export function pointerKey(text) {
    return text.replace(/, [^,]*\)$/, ', ...)');
}
// glInterleavedArrays too: apitrace restates only the pointers it sets, at the draws that read
// them (no program here calls it, and the comparison does not work out what it sets).
export const isPointer = (name) => /^gl((Vertex|Normal|Color|TexCoord|Index|EdgeFlag)Pointer|InterleavedArrays)$/.test(name);
// The draws that apitrace restates client arrays before: not glArrayElement.
export const isDraw = (name) => /^gl(DrawArrays|DrawElements)$/.test(name);

// A desktop frame's OpenGL calls as the page lists them: {number, text} each.
export function desktopCalls(frame) {
    const out = [];
    let restated = [];
    for (const {number, text} of frame) {
        if (text.startsWith('glX')) continue; // the window system's
        if (text.endsWith(' // fake')) {
            const call = text.slice(0, -' // fake'.length);
            if (isPointer(nameOf(call))) restated.push(pointerKey(call));
            continue;
        }
        if (restated.length) {
            out.push({number: null, text: 'arrays: ' + restated.sort().join('; ')});
            restated = [];
        }
        out.push({number, text});
    }
    // freeglut's glutSwapBuffers flushes before it swaps.
    if (out.length && out[out.length - 1].text === 'glFlush()') out.pop();
    return out;
}

// The page's list as apitrace would show it: its OpenGL calls, those that GLU and GLUT calls
// made included; each draw from client arrays preceded by the arrays it reads, as apitrace
// restates them. {text, index} each, index into the page's list.
export function pageCalls(list) {
    const arrays = {
        GL_VERTEX_ARRAY: 'glVertexPointer', GL_NORMAL_ARRAY: 'glNormalPointer',
        GL_COLOR_ARRAY: 'glColorPointer', GL_TEXTURE_COORD_ARRAY: 'glTexCoordPointer',
        GL_INDEX_ARRAY: 'glIndexPointer', GL_EDGE_FLAG_ARRAY: 'glEdgeFlagPointer',
    };
    const enabled = new Set();
    const pointers = {};
    const out = [];
    list.calls.forEach((call, index) => {
        const name = nameOf(call.text);
        if (!/^gl[A-Z]/.test(name)) return; // GLU and GLUT
        const array = /^gl(Enable|Disable)ClientState\((\w+)\)$/.exec(call.text);
        if (array) {
            if (array[1] === 'Enable') enabled.add(arrays[array[2]]);
            else enabled.delete(arrays[array[2]]);
        }
        if (isPointer(name)) {
            pointers[name] = pointerKey(call.text);
            return;
        }
        if (isDraw(name) && enabled.size) {
            const read = [...enabled].map((n) => pointers[n] || `${n}(never set)`).sort();
            out.push({text: 'arrays: ' + read.join('; '), index});
        }
        out.push({text: call.text, index});
    });
    return out;
}

// Where two lists of calls part, with a few calls of each around it; null where they agree.
export function difference(mine, theirs) {
    const n = Math.max(mine.length, theirs.length);
    for (let k = 0; k < n; ++k) {
        if (mine[k]?.text === theirs[k]?.text) continue;
        const around = (list) => list.slice(Math.max(0, k - 3), k + 4).map((c) => c.text).join('\n      ');
        return {at: k, text: `the ${k + 1}th call differs (page ${mine.length} calls, ` +
                             `desktop ${theirs.length}):\n  page:\n      ${around(mine)}\n` +
                             `  desktop (apitrace):\n      ${around(theirs)}`};
    }
    return null;
}

export function expectSameCalls(label, mine, theirs) {
    const diff = difference(mine, theirs);
    if (diff) throw new Error(`${label}: ${diff.text}`);
}

// The desktop's trace of a docs moment (docsPictures()), made once a file.
const momentTraces = new Map();
export async function momentTrace(moment) {
    if (!momentTraces.has(moment.name))
        momentTraces.set(moment.name, desktopTrace(moment.name, moment.program, moment.groups));
    return momentTraces.get(moment.name);
}
