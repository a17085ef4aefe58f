// The pages' pictures in motion, in a real browser: every step of the scene's shot in flight,
// and the court's ball at many places, each against what the Linux build draws there
// (tests/web/zantrel_references.cpp, brixano_references.cpp). Every frame the program shows is
// followed (window.onProgramFrame), so that no step can slip by unseen; where the frames come
// further apart than a step, the program runs in slow motion rather than the test asking for
// speed. A ctest test of its own (web/motion), beside the other files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {before, describe, it} from 'node:test';

import * as h from './harness.mjs';

h.useBrowser();

// Shots, each fired by "d" after its keys: one that hits the target (the docs' zantrel-hit)
// and one that passes it by and flies its ten steps.
const shots = [
    {name: 'shot-hit', keys: '88'},
    {name: 'shot-miss', keys: '88666'},
];

describe('Pixels', () => {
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
                    const page = await h.freshProgram('zantrel');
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
            const page = await h.freshProgram('brixano');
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
