// The lighting square's switches and turns in a real browser, which the docs pictures do not
// show: each after the same keys typed as a user types them, against what the Linux build draws
// (tests/web/quorvel_references.cpp). Every frame is seen through window.onProgramFrame; a
// picture is the one the program settles on. A ctest test of its own (web/lighting), beside the
// other files.
import path from 'node:path';
import {before, describe, it} from 'node:test';

import * as h from './harness.mjs';

h.useBrowser();

describe('Pixels', () => {
    describe("the lighting square's switches and turns, against the Linux build", () => {
        let refs;
        before(async () => {
            refs = await h.makeReferences('quorvel', h.lightingCases.map((c) => `${c.name}=${c.groups.join('')}`));
        });
        for (const keys of h.lightingCases) {
            it(keys.name, async (t) => {
                const page = await h.freshProgram('quorvel');
                const frame = await h.stillAfter(page, keys.groups);
                h.expectMatch(t, `quorvel-${keys.name}`, frame, h.readPng(path.join(refs, `${keys.name}.png`)));
            });
        }
    });
});
