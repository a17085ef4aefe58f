// The pages without a keyboard, on a tablet: the lighting square's switches and turns by taps
// on puppeteer's iPad Mini, against what the Linux build draws, and a key button held down,
// which repeats as a held key does. The phone's taps are touch-phone.test.mjs. A ctest test of
// its own (web/touch-tablet), beside the other files.
import assert from 'node:assert/strict';
import path from 'node:path';
import {describe, it} from 'node:test';

import {KnownDevices} from 'puppeteer-core';

import * as h from './harness.mjs';

h.useBrowser();

const tablet = KnownDevices['iPad Mini'];

describe('Touch alone', () => {
    it("the lighting square's switches and turns by taps on a tablet, as the Linux build draws them", async (t) => {
        const refs = await h.makeReferences('quorvel', h.lightingCases.map((c) => `${c.name}=${c.groups.join('')}`));
        await h.withNewPage('quorvel', {device: tablet}, async (page) => {
            for (const keys of h.lightingCases) {
                await page.evaluate(() => window.program.restart());
                await h.waitFrames(page, 2);
                const frame = await h.stillAfterTaps(page, keys.groups);
                h.expectMatch(t, `tablet-quorvel-${keys.name}`, frame, h.readPng(path.join(refs, `${keys.name}.png`)));
            }
        });
    });

    it('a key button held down repeats its key as a held key does: a delay, then a steady rate', async (t) => {
        const counts = Array.from({length: 60}, (_, i) => i + 1);
        const refs = await h.makeReferences('quorvel', counts.map((n) => `z${n}=${'z'.repeat(n)}`));
        await h.withNewPage('quorvel', {device: tablet}, async (page) => {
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
});
