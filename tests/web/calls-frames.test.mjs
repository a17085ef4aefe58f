// The pages' list of OpenGL calls (web/page/calls.js, recorded by web/gl/calls.cpp), in the real
// page, against the desktop: each docs moment's frame against what apitrace records of the Linux
// build for the same frame, the start-up calls against the desktop's too, and every entry point
// of the table as apitrace writes it. The desktop's calls and where the two must differ: the
// harness (tests/web/harness.mjs, "The desktop's calls"). The state beside a chosen call, the
// folding and the panel are calls-state.test.mjs. A ctest test of its own (web/calls-frames),
// beside the other files.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import * as h from './harness.mjs';

const run = promisify(execFile);

h.useBrowser();

// The frame after the still picture that the key groups lead to (or, for a picture taken
// `until`, the next frame), recorded through the page's API.
async function recordedFrame(page, moment) {
    if (!moment.until) await h.stillAfter(page, moment.groups);
    return page.evaluate(() => window.program.recordCalls());
}

describe('The calls of a frame, against the desktop', () => {
    for (const moment of h.docsPictures()) {
        it(`${moment.name}: the page lists the calls that apitrace records of the Linux build`, async (t) => {
            const desktop = await h.momentTrace(moment);
            const page = await h.freshProgram(moment.program);
            const mine = h.pageCalls(await recordedFrame(page, moment));
            // A still picture: the frame the program settled on, the trace's last. A picture
            // taken `until` (the court's ball): the desktop's frame with the ball where the
            // page's stands; the desktop ran it through every place.
            const candidates = moment.until ? desktop.frames.slice(2) : desktop.frames.slice(-1);
            const diffs = candidates.map((frame) => h.difference(mine, h.desktopCalls(frame)));
            const equal = diffs.findIndex((d) => d === null);
            if (equal < 0) {
                const nearest = diffs.reduce((a, b) => (b.at > a.at ? b : a));
                throw new Error(`${moment.name}: ${nearest.text}`);
            }
            t.diagnostic(`${moment.name}: ${mine.length} OpenGL calls, each as apitrace records it`);
        });
    }

    // Not a docs moment: the shot in flight, where glutSolidSphere draws the ball. The page's
    // timers run eight times slower, so that the frame recorded shows the ball on any machine;
    // the desktop's trace holds the ball at every step of its flight.
    it('zantrel, a shot in flight: the sphere is listed as freeglut draws it', async (t) => {
        const desktop = await h.desktopTrace('zantrel-shot', 'zantrel', ['88', 'd']);
        const page = await h.freshProgram('zantrel');
        await h.stillAfter(page, ['88']);
        let recorded;
        await h.slowMotion(page, 8);
        try {
            await h.typeKeys(page, 'd');
            recorded = await page.evaluate(() => window.program.recordCalls());
        } finally {
            await h.slowMotion(page, 1);
        }
        const sphere = recorded.calls.find((c) => c.text.startsWith('glutSolidSphere('));
        assert.ok(sphere, 'the frame recorded has no glutSolidSphere');
        assert.equal(sphere.text, 'glutSolidSphere(0.4, 40, 40)');
        const mine = h.pageCalls(recorded);
        const diffs = desktop.frames.map((frame) => h.difference(mine, h.desktopCalls(frame)));
        if (!diffs.includes(null)) {
            const nearest = diffs.reduce((a, b) => (b.at > a.at ? b : a));
            throw new Error(`the shot: ${nearest.text}`);
        }
        t.diagnostic(`${mine.length} OpenGL calls, each as apitrace records it`);
    });
});

describe('The start-up calls', () => {
    const programs = {
        zantrel: {moment: 'zantrel', source: 'scene/mainTextura.cpp'},
        quorvel: {moment: 'quorvel', source: 'lighting/main.cpp'},
        brixano: {moment: 'brixano', source: 'court/brixano.cpp'},
    };
    for (const [program, {moment, source}] of Object.entries(programs)) {
        it(`${program}: main's OpenGL calls, as apitrace records them, and its GLUT calls in order`, async (t) => {
            const desktop = await h.momentTrace(h.docsPictures().find((m) => m.name === moment));
            const page = await h.freshProgram(program);
            const {startup} = await page.evaluate(() => window.program.calls());
            assert.ok(startup, 'the page has no start-up list');
            h.expectSameCalls(`${program}'s start-up`, h.pageCalls(startup), h.desktopCalls(desktop.frames[0]));
            // The GLUT calls, in the order main makes them in the source, up to glutMainLoop.
            const text = fs.readFileSync(path.join(h.root, source), 'utf8');
            const main = text.slice(text.indexOf('int main('));
            const called = [...main.matchAll(/\b(glut\w+)\(/g)].map((m) => m[1]);
            const listed = startup.calls.filter((c) => c.text.startsWith('glut')).map((c) => h.nameOf(c.text));
            assert.deepEqual(listed, called.slice(0, called.indexOf('glutMainLoop') + 1));
            assert.ok(startup.calls.every((c) => c.depth === 0), 'a start-up call inside another');
            t.diagnostic(`${startup.calls.length} calls, ${listed.length} of them GLUT's`);
        });
    }

    // The scene ends in main, with status 1, when a picture cannot be read: its list then ends
    // where main did, as apitrace's does on the desktop with the same picture.
    it('zantrel, ended in main by a broken picture: the calls main made until then', async () => {
        const folder = fs.mkdtempSync(path.join(h.tracesDir(), 'broken-'));
        for (const own of ['glass.bmp', 'timao.bmp', 'Target.tga'])
            fs.copyFileSync(path.join(h.runDir, own), path.join(folder, own));
        fs.writeFileSync(path.join(folder, 'wood.bmp'), 'BM this is no picture');
        const trace = path.join(h.tracesDir(), 'zantrel-broken.trace');
        await run('apitrace', ['trace', '--api', 'gl', '-o', trace, path.join(h.toolsDir, 'zantrel_calls'),
                               folder], {env: h.toolEnv}).catch((error) => {
            assert.equal(error.code, 1, `the desktop's scene: ${error.message}`);
        });
        const {stdout} = await run('apitrace', ['dump', '-v', '--arg-names=no', trace], {maxBuffer: 1 << 26});
        const theirs = stdout.split('\n').map((line) => /^(\d+) (.*)$/.exec(line)).filter(Boolean)
            .map((m) => ({number: Number(m[1]), text: m[2]}));
        const page = await h.freshProgram('zantrel');
        await (await page.$('#pictures')).uploadFile(path.join(folder, 'wood.bmp'));
        const end = await h.waitEnd(page);
        assert.equal(end.status, 1, end.statusText);
        const {startup} = await page.evaluate(() => window.program.calls());
        assert.ok(startup && startup.calls.length, 'no start-up calls after the program ended');
        h.expectSameCalls('the broken scene', h.pageCalls(startup), h.desktopCalls(theirs));
        await page.click('#show-calls');
        await page.click('#calls-startup-box > summary');
        const shown = await page.$$eval('#calls-startup .call', (lines) => lines.map((l) => l.textContent));
        assert.deepEqual(shown, startup.calls.map((c) => c.text));
        // The page puts a refused picture's slot back to the scene's own: a new start draws.
        await page.evaluate(() => window.program.restart());
        await h.waitFrames(page, 1);
    });

    it("zantrel: the GLUT calls' arguments", async () => {
        const page = await h.freshProgram('zantrel');
        const {startup} = await page.evaluate(() => window.program.calls());
        const glut = startup.calls.map((c) => c.text).filter((text) => text.startsWith('glut'));
        assert.deepEqual(glut.slice(0, 5), [
            'glutInit(&1, {"./this.program"})',
            'glutInitWindowSize(400, 400)',
            'glutInitWindowPosition(10, 10)',
            'glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH)',
            'glutCreateWindow("Movimento da Camera na Cena") = 1',
        ]);
        assert.equal(glut[glut.length - 1], 'glutMainLoop()');
    });
});

// ---- Every entry point --------------------------------------------------------------------

// tests/web/calls_formats.cpp makes a call of every entry point in the table, with arguments
// that show each way a parameter is written; built against Mesa it is traced, built against
// the layer and its recorder (natively) it prints the recorder's list. The page's recorder is
// the same code, built with Emscripten.

// What each implementation answers in its own way, left out where the two are compared: the
// strings of glGetString, and where in memory the buffer lies that a call writes pixels into
// (its address: apitrace keeps no copy of what is written there).
function ownAnswers(list) {
    return list.map((call) => ({
        ...call,
        text: call.text.replace(/^(glGetString\(\w+\)) = ".*"$/s, '$1 = "its own"')
            .replace(/^(gl(?:ReadPixels|GetTexImage|GetPolygonStipple)\(.*)0x[0-9a-f]+\)$/, '$1(a buffer))'),
    }));
}

describe('Every entry point of the table', () => {
    it('is written as apitrace writes it, whatever its arguments', async (t) => {
        const desktop = await h.traceOf('formats', path.join(h.toolsDir, 'calls_formats_mesa'), []);
        const frame = desktop.frames[0];
        const {stdout: json} = await run(path.join(h.toolsDir, 'calls_formats_layer'), [],
                                         {env: h.toolEnv, maxBuffer: 1 << 28});
        const recorded = JSON.parse(json);
        const list = {calls: recorded.calls.map(([text, depth, state]) => ({text, depth, state}))};
        const mine = h.pageCalls(list);
        h.expectSameCalls('every entry point', ownAnswers(mine), ownAnswers(h.desktopCalls(frame)));
        // Every OpenGL entry point of the table was called (the GLU ones by what they call).
        const table = fs.readFileSync(path.join(h.root, 'web/gl/calls.h'), 'utf8');
        const entries = [...table.matchAll(/\((?:None|Value|Boolean|Enum|Error|String), [^,]+, (gl[A-Z]\w*)/g)]
            .map((m) => m[1]);
        const called = new Set(list.calls.map((c) => h.nameOf(c.text)));
        assert.deepEqual(entries.filter((name) => !called.has(name)), []);
        t.diagnostic(`${mine.length} OpenGL calls of ${entries.length} entry points, each as apitrace writes it`);
    });

    // An entry point the table lacks is one whose calls the page leaves out.
    it('holds every entry point that the layer defines', async () => {
        const library = path.join(h.toolsDir, '..', 'web', 'libgl11_native.a');
        const {stdout} = await run('nm', ['--defined-only', '-g', library], {maxBuffer: 1 << 26});
        const defined = [...new Set([...stdout.matchAll(/ T (glu?t?[A-Z]\w*)$/gm)].map((m) => m[1]))];
        const table = fs.readFileSync(path.join(h.root, 'web/gl/calls.h'), 'utf8');
        const listed = new Set([...table.matchAll(/\((?:None|Value|Boolean|Enum|Error|String), [^,]+, (\w+)/g)]
            .map((m) => m[1]));
        assert.ok(defined.length > 100, `only ${defined.length} entry points found in ${library}`);
        assert.deepEqual(defined.filter((name) => !listed.has(name)).sort(), [],
                         'entry points of the layer missing from web/gl/calls.h');
    });
});
