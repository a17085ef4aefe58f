// The pages without a keyboard, on a phone: the scene worked by taps alone on puppeteer's
// Pixel 5 (its screen, pixel density and touch), against the docs pictures; a tap on Esc; the
// key buttons as a finger finds them; and a press with the mouse, which leaves the keyboard with
// the program. The tablet's taps are touch-tablet.test.mjs. A ctest test of its own
// (web/touch-phone), beside the other files.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, it} from 'node:test';

import {KnownDevices} from 'puppeteer-core';

import * as h from './harness.mjs';

h.useBrowser();

const phone = KnownDevices['Pixel 5'];

describe('Touch alone', () => {
    it('the scene worked by taps on a phone draws every docs picture the Linux build draws', async (t) => {
        await h.withNewPage('zantrel', {device: phone}, async (page) => {
            for (const picture of h.docsPictures().filter((p) => p.program === 'zantrel' && !p.until)) {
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

    it('a tap on Esc ends the court with status 0, and the picture says so', async () => {
        await h.withNewPage('brixano', {device: phone}, async (page) => {
            await h.tapKeys(page, '\x1b');
            const end = await h.waitEnd(page);
            assert.equal(end.status, 0, end.statusText);
            const notice = await page.$eval('#notice', (e) => ({hidden: e.hidden, text: e.innerText}));
            assert.ok(!notice.hidden && /ended with status 0/.test(notice.text), JSON.stringify(notice));
        });
    });

    it('a key button pressed with the mouse leaves the keyboard with the program', async (t) => {
        const refs = await h.makeReferences('quorvel', ['red-off=0']);
        const page = await h.freshProgram('quorvel');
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
        const page = await h.freshProgram('zantrel');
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
