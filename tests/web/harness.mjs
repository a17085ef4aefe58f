// The browser tests' harness: one browser for all tests, the program pages opened from the disk,
// every frame a program shows seen through window.onProgramFrame, pictures compared with the
// measure below, and the native reference tools run on request.
//
// Set by scripts/test (web_tests in scripts/common.sh):
//   WEB_TEST_PAGES      the folder of the pages (dist/web)
//   WEB_TEST_TOOLS      the folder of the reference tools (build/tests)
//   WEB_TEST_RUN_DIR    the folder the native programs run from (build/bin)
//   WEB_TEST_OUT        where a picture that disagrees is saved, with a picture of where
//   WEB_TEST_BROWSER    chromium (default) or firefox
//   DISPLAY             the virtual X server the reference tools draw in
import {execFile, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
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
export const pagesDir = setting('WEB_TEST_PAGES', path.join(root, 'dist/web'));
export const toolsDir = setting('WEB_TEST_TOOLS', path.join(root, 'build/tests'));
export const runDir = setting('WEB_TEST_RUN_DIR', path.join(root, 'build/bin'));
export const outDir = setting('WEB_TEST_OUT', path.join(root, 'build-web/web-tests'));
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
