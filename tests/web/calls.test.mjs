// The pages' list of OpenGL calls (web/page/calls.js, recorded by web/gl/calls.cpp), in the real
// page: each docs moment's frame against what apitrace records of the Linux build for the same
// frame, the start-up calls against the desktop's too, the state shown beside a chosen call
// against the state Mesa holds at that call (apitrace retrace --dump-state), and the folding.
//
// The desktop's calls come from tests/web/calls_desktop.cpp: each program's own source, built
// against Mesa, GLU and freeglut, driven through its callbacks under `apitrace trace`. Where the
// two must differ, the comparison says so (desktopCalls, pageCalls):
// - apitrace records the window system's calls (glX*): freeglut's glXMakeContextCurrent before
//   each callback, and glXSwapBuffers, which the page has no counterpart for; and freeglut's
//   glutSwapBuffers calls glFlush before it swaps, where the page's swap calls no OpenGL.
// - GLU and GLUT calls are no OpenGL calls: apitrace sees only the OpenGL calls they make, and
//   the page lists those inside them; they are compared by those.
// - apitrace restates state of its own at times, marked "// fake": the viewport and scissor
//   box as a context first becomes current, and a client array's pointer call, which it
//   writes only as such a restatement before each draw that reads the array. The page's own
//   pointer calls are compared with those restatements, draw by draw.
//
// One page is open at a time, in a browser of this file's own; scripts/test runs this file
// after browser.test.mjs, not beside it.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {promisify} from 'node:util';

import * as h from './harness.mjs';

const run = promisify(execFile);

let browser = null;
let current = null; // {name, page}

before(async () => {
    browser = await h.launchBrowser();
});

after(async () => {
    if (current) await current.page.close();
    await h.closeBrowser(browser);
});

// The program's page, started afresh.
async function freshProgram(name) {
    if (current && current.name === name) {
        await current.page.evaluate(() => window.program.restart());
        await current.page.focus('#canvas');
        await h.waitFrames(current.page, 1);
        return current.page;
    }
    if (current) await current.page.close();
    const page = await h.openProgram(browser, name);
    current = {name, page};
    return page;
}

// docs/pictures.txt: each picture's name, program, key groups, and whether it is taken
// `until` a pattern shows (the court's ball, which never holds still).
function docsMoments() {
    return fs.readFileSync(path.join(h.root, 'docs/pictures.txt'), 'utf8').split('\n')
        .filter((line) => line.trim() && !line.startsWith('#'))
        .map((line) => {
            const [name, program, keys, ...options] = line.trim().split(/\s+/);
            return {name, program, groups: keys === '-' ? [] : keys.split('|'),
                    until: options.some((o) => o.startsWith('until='))};
        });
}

// ---- The desktop ----------------------------------------------------------------------------

const traceDir = path.join(h.outDir, 'calls');
fs.rmSync(traceDir, {recursive: true, force: true});
fs.mkdirSync(traceDir, {recursive: true});

// PROGRAM driven through its callbacks under apitrace, with the key groups. Returns the trace's file and its frames, each a list of
// {number, text}: the calls as `apitrace dump` prints them, up to and with glXSwapBuffers.
// The first frame holds main's calls alone; the last is the one the program settled on.
async function desktopTrace(label, program, groups) {
    const trace = path.join(traceDir, `${label}.trace`);
    const tool = path.join(h.toolsDir, `${program}_calls`);
    // llvmpipe draws in the tool's own thread: the browser's work goes on beside.
    const env = {...process.env, LP_NUM_THREADS: '0'};
    await run('apitrace', ['trace', '--api', 'gl', '-o', trace, tool, h.runDir, ...groups], {env});
    const {stdout} = await run('apitrace', ['dump', '-v', '--arg-names=no', trace],
                               {maxBuffer: 1 << 30});
    const frames = [[]];
    for (const line of stdout.split('\n')) {
        const match = /^(\d+) (.*)$/.exec(line);
        if (!match) continue;
        frames[frames.length - 1].push({number: Number(match[1]), text: match[2]});
        if (match[2].startsWith('glXSwapBuffers(')) frames.push([]);
    }
    // What comes after the last swap is freeglut's end: it lets go of the context.
    frames.pop();
    assert.ok(frames.length >= 2, `the desktop's trace of ${label} holds ${frames.length} frames`);
    return {trace, frames};
}

function nameOf(text) {
    return text.slice(0, text.indexOf('('));
}

// A client array's pointer call with its pointer left out: what a draw's restatement of it
// and the page's own call have in common.
function pointerKey(text) {
    return text.replace(/, [^,]*\)$/, ', ...)');
}
const isPointer = (name) => /^gl(Vertex|Normal|Color|TexCoord)Pointer$/.test(name);
const isDraw = (name) => /^gl(DrawArrays|DrawElements|ArrayElement)$/.test(name);

// A desktop frame's OpenGL calls as the page lists them: {number, text} each.
function desktopCalls(frame) {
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
function pageCalls(list) {
    const arrays = {
        GL_VERTEX_ARRAY: 'glVertexPointer', GL_NORMAL_ARRAY: 'glNormalPointer',
        GL_COLOR_ARRAY: 'glColorPointer', GL_TEXTURE_COORD_ARRAY: 'glTexCoordPointer',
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
function difference(mine, theirs) {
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

function expectSameCalls(label, mine, theirs) {
    const diff = difference(mine, theirs);
    if (diff) throw new Error(`${label}: ${diff.text}`);
}

// ---- The page --------------------------------------------------------------------------------

// The frame after the still picture that the key groups lead to (or, for a picture taken
// `until`, the next frame), recorded through the page's API.
async function recordedFrame(page, moment) {
    if (!moment.until) await h.stillAfter(page, moment.groups);
    return page.evaluate(() => window.program.recordCalls());
}

// The desktop's traces, one a docs moment, made once.
const traces = new Map();
async function momentTrace(moment) {
    if (!traces.has(moment.name))
        traces.set(moment.name, desktopTrace(moment.name, moment.program, moment.groups));
    return traces.get(moment.name);
}

describe('The calls of a frame, against the desktop', () => {
    for (const moment of docsMoments()) {
        it(`${moment.name}: the page lists the calls that apitrace records of the Linux build`, async (t) => {
            const desktop = await momentTrace(moment);
            const page = await freshProgram(moment.program);
            const mine = pageCalls(await recordedFrame(page, moment));
            // A still picture: the frame the program settled on, the trace's last. A picture
            // taken `until` (the court's ball): the desktop's frame with the ball where the
            // page's stands; the desktop ran it through every place.
            const candidates = moment.until ? desktop.frames.slice(2) : desktop.frames.slice(-1);
            const diffs = candidates.map((frame) => difference(mine, desktopCalls(frame)));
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
    // The layer's glutSolidSphere draws its strips with glBegin ... glEnd where freeglut's
    // draws them from client arrays; until it draws as freeglut does, this one may fail.
    const sphereAsFreeglut = 'the layer draws glutSolidSphere with glBegin ... glEnd, freeglut with glDrawElements';
    it('zantrel, a shot in flight: the sphere is listed as freeglut draws it', {todo: sphereAsFreeglut}, async (t) => {
        const desktop = await desktopTrace('zantrel-shot', 'zantrel', ['88', 'd']);
        const page = await freshProgram('zantrel');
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
        const mine = pageCalls(recorded);
        const diffs = desktop.frames.map((frame) => difference(mine, desktopCalls(frame)));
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
            const desktop = await momentTrace(docsMoments().find((m) => m.name === moment));
            const page = await freshProgram(program);
            const {startup} = await page.evaluate(() => window.program.calls());
            assert.ok(startup, 'the page has no start-up list');
            expectSameCalls(`${program}'s start-up`, pageCalls(startup), desktopCalls(desktop.frames[0]));
            // The GLUT calls, in the order main makes them in the source, up to glutMainLoop.
            const text = fs.readFileSync(path.join(h.root, source), 'utf8');
            const main = text.slice(text.indexOf('int main('));
            const called = [...main.matchAll(/\b(glut\w+)\(/g)].map((m) => m[1]);
            const listed = startup.calls.filter((c) => c.text.startsWith('glut')).map((c) => nameOf(c.text));
            assert.deepEqual(listed, called.slice(0, called.indexOf('glutMainLoop') + 1));
            assert.ok(startup.calls.every((c) => c.depth === 0), 'a start-up call inside another');
            t.diagnostic(`${startup.calls.length} calls, ${listed.length} of them GLUT's`);
        });
    }

    it("zantrel: the GLUT calls' arguments", async () => {
        const page = await freshProgram('zantrel');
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
