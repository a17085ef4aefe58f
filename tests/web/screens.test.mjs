// The pages on every screen, in a real browser: the window whole at 360 CSS pixels wide, the
// status in view at 1366 x 768, full screen on a 1920 x 1080 projector and "fit", the enlarged
// window's every device pixel its own window pixel at pixel ratios 1 and 2, a browser without
// WebGL 2; and "Save picture", byte for byte the frame. A ctest test of its own (web/screens),
// beside the other files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {describe, it} from 'node:test';

import {PNG} from 'pngjs';

import * as h from './harness.mjs';

h.useBrowser();

const programs = ['zantrel', 'quorvel', 'brixano'];

// ---- Screens --------------------------------------------------------------------------------

const windowSizes = {zantrel: [400, 400], quorvel: [640, 480], brixano: [600, 400]};

describe('Screens', () => {
    for (const name of programs) {
        it(`${name}: nothing of the window is cut at 360 CSS pixels, and the page never scrolls sideways`, async () => {
            await h.withNewPage(name, {viewport: {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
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
            await h.withNewPage(name, {viewport: {width: 1366, height: 768}}, async (page) => {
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
            await h.withNewPage('zantrel', {viewport: {width: 1400, height: 1300, deviceScaleFactor: ratio}}, async (page) => {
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
        await h.withNewPage('quorvel', {viewport: {width: 1920, height: 1080}}, async (page) => {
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
        await h.withNewPage('zantrel', {viewport: {width: 1920, height: 1080}}, async (page) => {
            await page.select('#zoom', 'fit');
            await h.waitFrames(page, 2);
            const seen = await page.$eval('#canvas', (e) => ({scale: Number(e.dataset.scale), ...e.getBoundingClientRect().toJSON()}));
            assert.equal(seen.scale, 2, `fit shows the scene at ${seen.scale}x`);
            assert.ok(seen.height <= 1080);
        });
    });

    it('without WebGL 2 the picture says so, and what to try', async () => {
        await h.closeCurrent();
        const page = await h.theBrowser().newPage();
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
        await h.closeCurrent();
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'web-tests-download-'));
        let context;
        try {
            context = await h.theBrowser().createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: folder}});
        } catch (error) {
            t.skip(`this browser's driver sets no download folder: ${error.message}`);
            return;
        }
        try {
            const page = await h.openProgram(h.theBrowser(), 'zantrel', {context});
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
