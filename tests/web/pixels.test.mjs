// The pages' pictures, in a real browser: each docs picture (docs/pictures.txt) after the same
// keys typed as a user types them. Every frame is seen through window.onProgramFrame
// (DEVELOPERS.md, "The page API"); a picture is the one the program settles on, or for the
// court's ball the first that shows it in its place. A ctest test of its own (web/pixels),
// beside the other files.
import path from 'node:path';
import {describe, it} from 'node:test';

import * as h from './harness.mjs';

h.useBrowser();

// The first picture in which each of the `until` rectangles is all of its colour (the court's
// ball at one place). The ball moves a pixel a tick, and a tick is 10 ms: where frames come
// further apart, the ball passes that place between two frames, on every run alike. So the
// program runs in slow motion, its timers stretched three times, and ten times if that was
// not enough.
async function untilPicture(picture) {
    let lastError;
    for (const scale of [3, 10]) {
        const page = await h.freshProgram(picture.program);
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

describe('Pixels', () => {
    for (const picture of h.docsPictures()) {
        it(`the docs picture ${picture.name}`, async (t) => {
            let frame;
            if (picture.until) {
                frame = await untilPicture(picture);
            } else {
                const page = await h.freshProgram(picture.program);
                frame = await h.stillAfter(page, picture.groups);
            }
            const docs = h.readPng(path.join(h.root, 'docs', `${picture.name}.png`));
            h.expectMatch(t, picture.name, frame, docs, {masks: picture.masks});
        });
    }
});
