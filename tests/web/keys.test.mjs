// The pages as a user with a keyboard meets them, in a real browser: keys reaching the program
// on load, after a click on the canvas or anywhere on the page's text, but not a focused
// control; the Tab order from the heading, with the focus in view; the page's keys table and
// source as a reader sees them, against README.md and the source files; and each page standing
// alone, asking for nothing beyond itself. A ctest test of its own (web/keys), beside the other
// files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, it} from 'node:test';

import * as h from './harness.mjs';

h.useBrowser();

// ---- A page stands alone -----------------------------------------------------------------

// The four pages side by side: their frames' pace does not matter here.
describe('Self-contained', {concurrency: true}, () => {
    before(h.closeCurrent);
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
            const page = await h.theBrowser().newPage();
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
        await h.withNewPage('quorvel', async (page) => {
            assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
            const lit = await h.stillAfter(page, []);
            const unlit = await h.stillAfter(page, ['l']);
            assert.ok(h.differingPixels(lit, unlit).count > 1000, 'the key "l" changed nothing');
        });
    });

    it('go to a focused control rather than the program, and to the program after a click on the canvas', async () => {
        const page = await h.freshProgram('quorvel');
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
        const page = await h.freshProgram('quorvel');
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
        const page = await h.freshProgram('zantrel');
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
            const page = await h.freshProgram(name);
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
