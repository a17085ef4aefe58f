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
    return traceOf(label, path.join(h.toolsDir, `${program}_calls`), [h.runDir, ...groups]);
}

// llvmpipe draws in the tool's own thread: the browser's work goes on beside.
const toolEnv = {...process.env, LP_NUM_THREADS: '0'};

// The trace of a native TOOL run with ARGS, and its frames, as desktopTrace returns them.
async function traceOf(label, tool, args) {
    const trace = path.join(traceDir, `${label}.trace`);
    await run('apitrace', ['trace', '--api', 'gl', '-o', trace, tool, ...args], {env: toolEnv});
    const {stdout} = await run('apitrace', ['dump', '-v', '--arg-names=no', trace],
                               {maxBuffer: 1 << 30});
    const frames = [[]];
    for (const line of stdout.split('\n')) {
        const match = /^(\d+) (.*)$/.exec(line);
        if (!match) continue;
        frames[frames.length - 1].push({number: Number(match[1]), text: match[2]});
        if (match[2].startsWith('glXSwapBuffers(')) frames.push([]);
    }
    // What comes after the last swap is freeglut's end, where it lets go of the context; or
    // all there is, where the program ended in main.
    if (frames[frames.length - 1].every((c) => c.text.startsWith('glX'))) frames.pop();
    assert.ok(frames.length >= 1, `the desktop's trace of ${label} holds no frame`);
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
// glInterleavedArrays too: apitrace restates only the pointers it sets, at the draws that read
// them (no program here calls it, and the comparison does not work out what it sets).
const isPointer = (name) => /^gl((Vertex|Normal|Color|TexCoord|Index|EdgeFlag)Pointer|InterleavedArrays)$/.test(name);
// The draws that apitrace restates client arrays before: not glArrayElement.
const isDraw = (name) => /^gl(DrawArrays|DrawElements)$/.test(name);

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
        GL_INDEX_ARRAY: 'glIndexPointer', GL_EDGE_FLAG_ARRAY: 'glEdgeFlagPointer',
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
    it('zantrel, a shot in flight: the sphere is listed as freeglut draws it', async (t) => {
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

    // The scene ends in main, with status 1, when a picture cannot be read: its list then ends
    // where main did, as apitrace's does on the desktop with the same picture.
    it('zantrel, ended in main by a broken picture: the calls main made until then', async () => {
        const folder = fs.mkdtempSync(path.join(traceDir, 'broken-'));
        for (const own of ['glass.bmp', 'timao.bmp', 'Target.tga'])
            fs.copyFileSync(path.join(h.runDir, own), path.join(folder, own));
        fs.writeFileSync(path.join(folder, 'wood.bmp'), 'BM this is no picture');
        const trace = path.join(traceDir, 'zantrel-broken.trace');
        await run('apitrace', ['trace', '--api', 'gl', '-o', trace, path.join(h.toolsDir, 'zantrel_calls'),
                               folder], {env: toolEnv}).catch((error) => {
            assert.equal(error.code, 1, `the desktop's scene: ${error.message}`);
        });
        const {stdout} = await run('apitrace', ['dump', '-v', '--arg-names=no', trace], {maxBuffer: 1 << 26});
        const theirs = stdout.split('\n').map((line) => /^(\d+) (.*)$/.exec(line)).filter(Boolean)
            .map((m) => ({number: Number(m[1]), text: m[2]}));
        const page = await freshProgram('zantrel');
        await (await page.$('#pictures')).uploadFile(path.join(folder, 'wood.bmp'));
        const end = await h.waitEnd(page);
        assert.equal(end.status, 1, end.statusText);
        const {startup} = await page.evaluate(() => window.program.calls());
        assert.ok(startup && startup.calls.length, 'no start-up calls after the program ended');
        expectSameCalls('the broken scene', pageCalls(startup), desktopCalls(theirs));
        await page.click('#show-calls');
        await page.click('#calls-startup-box > summary');
        const shown = await page.$$eval('#calls-startup .call', (lines) => lines.map((l) => l.textContent));
        assert.deepEqual(shown, startup.calls.map((c) => c.text));
        // The page puts a refused picture's slot back to the scene's own: a new start draws.
        await page.evaluate(() => window.program.restart());
        await h.waitFrames(page, 1);
    });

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

// ---- Every entry point --------------------------------------------------------------------

// tests/web/calls_formats.cpp makes a call of every entry point in the table, with arguments
// that show each way a parameter is written; built against Mesa it is traced, built against
// the layer and its recorder (natively) it prints the recorder's list. The page's recorder is
// the same code, built with Emscripten.
describe('Every entry point of the table', () => {
    it('is written as apitrace writes it, whatever its arguments', async (t) => {
        const desktop = await traceOf('formats', path.join(h.toolsDir, 'calls_formats_mesa'), []);
        const frame = desktop.frames[0];
        const {stdout: json} = await run(path.join(h.toolsDir, 'calls_formats_layer'), [], {env: toolEnv});
        const recorded = JSON.parse(json);
        const list = {calls: recorded.calls.map(([text, depth, state]) => ({text, depth, state}))};
        const mine = pageCalls(list);
        expectSameCalls('every entry point', mine, desktopCalls(frame));
        // Every OpenGL entry point of the table was called (the GLU ones by what they call).
        const table = fs.readFileSync(path.join(h.root, 'web/gl/calls.h'), 'utf8');
        const entries = [...table.matchAll(/\((?:None|Value|Boolean|Error|String), [^,]+, (gl[A-Z]\w*)/g)]
            .map((m) => m[1]);
        const called = new Set(list.calls.map((c) => nameOf(c.text)));
        assert.deepEqual(entries.filter((name) => !called.has(name)), []);
        t.diagnostic(`${mine.length} OpenGL calls of ${entries.length} entry points, each as apitrace writes it`);
    });

    // An entry point the table lacks is one whose calls the page leaves out.
    it('holds every entry point that the layer defines', async () => {
        const library = path.join(h.toolsDir, '..', 'web', 'libgl11_native.a');
        const {stdout} = await run('nm', ['--defined-only', '-g', library], {maxBuffer: 1 << 26});
        const defined = [...new Set([...stdout.matchAll(/ T (glu?t?[A-Z]\w*)$/gm)].map((m) => m[1]))];
        const table = fs.readFileSync(path.join(h.root, 'web/gl/calls.h'), 'utf8');
        const listed = new Set([...table.matchAll(/\((?:None|Value|Boolean|Error|String), [^,]+, (\w+)/g)]
            .map((m) => m[1]));
        assert.ok(defined.length > 100, `only ${defined.length} entry points found in ${library}`);
        assert.deepEqual(defined.filter((name) => !listed.has(name)).sort(), [],
                         'entry points of the layer missing from web/gl/calls.h');
    });
});

// ---- The state beside a chosen call ----------------------------------------------------------

// `apitrace retrace --dump-state` writes a few strings with their line breaks as they are,
// which JSON does not allow: those are escaped first.
function parseStateDump(text) {
    let out = '';
    let inString = false;
    for (let k = 0; k < text.length; ++k) {
        const c = text[k];
        if (inString && c === '\\') {
            out += c + text[++k];
            continue;
        }
        if (c === '"') inString = !inString;
        out += inString && c === '\n' ? '\\n' : inString && c === '\r' ? '\\r' : c;
    }
    return JSON.parse(out).parameters;
}

// Mesa's state as a call of the trace begins: the state once the call before it has run.
async function mesaStateBefore(trace, number) {
    const {stdout} = await run('apitrace', ['retrace', '-D', String(number - 1), trace],
                               {maxBuffer: 1 << 28, env: toolEnv});
    return parseStateDump(stdout);
}

// What the panel shows beside the chosen call, read from the page as a user reads it.
async function shownState(page) {
    return page.$eval('#calls-state', (box) => {
        const shown = {call: box.querySelector('code')?.textContent};
        const terms = [...box.querySelectorAll('dt')];
        for (const dt of terms) {
            const dd = dt.nextElementSibling;
            const table = dd.querySelector('table');
            shown[dt.textContent] = table
                ? [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent))
                : dd.textContent;
        }
        return shown;
    });
}

const near = (a, b) => Math.abs(a - b) <= 1e-5 * Math.max(1, Math.abs(a), Math.abs(b));

function expectNumbers(label, shown, mesa) {
    assert.equal(shown.length, mesa.length, `${label}: ${shown} against Mesa's ${mesa}`);
    shown.forEach((value, k) => {
        assert.ok(near(Number(value), mesa[k]), `${label}: ${shown.join(', ')} against Mesa's ${mesa.join(', ')}`);
    });
}

// The panel's state against Mesa's: matrix mode, both matrices at the top of their stacks
// (shown row by row; OpenGL keeps them column by column), lighting and the lights that are on
// with where they stand in eye space, the texture bound and whether texturing is on, the
// polygon mode.
function expectMesaState(label, shown, mesa) {
    assert.equal(shown['Matrix mode'], mesa.GL_MATRIX_MODE, `${label}: the matrix mode`);
    for (const [name, key, depth] of [['Model-view', 'GL_MODELVIEW_MATRIX', 'GL_MODELVIEW_STACK_DEPTH'],
                                      ['Projection', 'GL_PROJECTION_MATRIX', 'GL_PROJECTION_STACK_DEPTH']]) {
        const term = `${name} matrix, top of a stack of ${mesa[depth]}`;
        assert.ok(shown[term], `${label}: no "${term}" among ${Object.keys(shown).join('; ')}`);
        const byColumn = [0, 1, 2, 3].flatMap((column) => shown[term].map((row) => row[column]));
        expectNumbers(`${label}: the ${name} matrix`, byColumn, mesa[key]);
    }
    assert.equal(shown.Lighting, mesa.GL_LIGHTING === 'GL_TRUE' ? 'on' : 'off', `${label}: lighting`);
    const lights = Object.keys(mesa).filter((k) => /^GL_LIGHT\d$/.test(k)).sort();
    const said = shown['Lights on, where they stand in eye space'];
    if (!lights.length) assert.equal(said, 'none', `${label}: the lights`);
    const parts = lights.length ? said.split('; ') : [];
    assert.equal(parts.length, lights.length, `${label}: lights ${said} against Mesa's ${lights}`);
    lights.forEach((light, k) => {
        const m = /^(GL_LIGHT\d) at \(([^)]*)\)(?:, a spot towards \(([^)]*)\), cut off at (\S+) degrees)?$/
            .exec(parts[k]);
        assert.ok(m, `${label}: "${parts[k]}"`);
        assert.equal(m[1], light);
        const mesaLight = mesa[light];
        expectNumbers(`${label}: ${light}'s position`, m[2].split(', '), mesaLight.GL_POSITION);
        if (mesaLight.GL_SPOT_CUTOFF === 180) {
            assert.equal(m[3], undefined, `${label}: ${light} is no spot`);
        } else {
            expectNumbers(`${label}: ${light}'s spot`, m[3].split(', '), mesaLight.GL_SPOT_DIRECTION);
            expectNumbers(`${label}: ${light}'s cut-off`, [m[4]], [mesaLight.GL_SPOT_CUTOFF]);
        }
    });
    const unit = mesa.GL_TEXTURE0;
    const bound = unit.GL_TEXTURE_BINDING_2D;
    assert.equal(shown['Texture bound to GL_TEXTURE_2D'],
                 `${bound === 0 ? 'none (0)' : bound}; texturing ${unit.GL_TEXTURE_2D === 'GL_FALSE' ? 'off' : 'on'}`,
                 `${label}: the texture`);
    assert.equal(shown['Polygon mode'], `front ${mesa.GL_POLYGON_MODE[0]}, back ${mesa.GL_POLYGON_MODE[1]}`,
                 `${label}: the polygon mode`);
}

// Opens the panel on the frame after the moment's keys, as a user does.
async function showCalls(page) {
    await page.click('#show-calls');
    await page.waitForFunction(() => document.querySelector('#calls-frame li') !== null &&
                                     !document.getElementById('show-calls').disabled, {timeout: 20000});
    return (await page.evaluate(() => window.program.calls())).frame;
}

describe('The state beside a chosen call', () => {
    // Each glBegin of the program's frame, and the first of those a GLU call made.
    for (const name of ['zantrel-target', 'zantrel-lines', 'zantrel-spot-off', 'quorvel', 'brixano']) {
        it(`${name}: the state shown at each glBegin is Mesa's at the same call`, async (t) => {
            const moment = docsMoments().find((m) => m.name === name);
            const desktop = await momentTrace(moment);
            const page = await freshProgram(moment.program);
            if (!moment.until) await h.stillAfter(page, moment.groups);
            const frame = await showCalls(page);
            const mine = pageCalls(frame);
            const matching = desktop.frames.map(desktopCalls).filter((d) => difference(mine, d) === null);
            assert.ok(matching.length, `${name}: no desktop frame has the page's calls`);
            const theirs = matching[matching.length - 1];
            const chosen = [];
            frame.calls.forEach((call, index) => {
                if (call.text.startsWith('glBegin(') && call.depth === 0) chosen.push({index});
            });
            const library = frame.calls.findIndex((c) => c.text.startsWith('gluCylinder('));
            if (library >= 0) {
                const inside = frame.calls.findIndex((c, k) => k > library && c.text.startsWith('glBegin('));
                chosen.push({index: inside, open: library});
            }
            for (const {index, open} of chosen) {
                if (open !== undefined) await page.click(`#calls-frame [data-call="${open}"]`);
                await page.click(`#calls-frame [data-call="${index}"]`);
                const shown = await shownState(page);
                assert.equal(shown.call, frame.calls[index].text);
                const at = mine.findIndex((c) => c.index === index);
                const mesa = await mesaStateBefore(desktop.trace, theirs[at].number);
                expectMesaState(`${name}, call ${index} (${frame.calls[index].text})`, shown, mesa);
            }
            t.diagnostic(`${chosen.length} calls chosen, each in Mesa's state`);
        });
    }
});

// ---- Folding ----------------------------------------------------------------------------------

// A list such as program.calls() gives, made up: calls of one shape differ in numbers only.
function madeUp(texts) {
    const shapes = new Map();
    return {
        calls: texts.map((entry) => {
            const [text, depth] = Array.isArray(entry) ? entry : [entry, 0];
            const shape = text.replace(/(?<![\w.])-?\d+(?:\.\d+)?(?:e[+-]?\d+)?/g, '#');
            if (!shapes.has(shape)) shapes.set(shape, shapes.size);
            return {text, depth, state: 0, shape: shapes.get(shape)};
        }),
        states: [],
    };
}

const times = (n, f) => Array.from({length: n}, (_, k) => f(k));

describe('Folding', () => {
    const cases = [
        {
            name: 'calls that differ in numbers only fold into a run, its first and last shown',
            calls: times(20, (k) => `glVertex3f(${k}, ${k / 2}, 0)`),
            outline: [{run: 'x 20, the same 1 call each, other values',
                       first: ['glVertex3f(0, 0, 0)'], last: ['glVertex3f(19, 9.5, 0)']}],
        },
        {
            name: 'calls that differ in an enum are not the same calls',
            calls: [...times(20, (k) => `glBindTexture(GL_TEXTURE_2D, ${k})`),
                    ...times(20, (k) => `glBindTexture(GL_TEXTURE_1D, ${k})`)],
            outline: [{run: 'x 20, the same 1 call each, other values',
                       first: ['glBindTexture(GL_TEXTURE_2D, 0)'], last: ['glBindTexture(GL_TEXTURE_2D, 19)']},
                      {run: 'x 20, the same 1 call each, other values',
                       first: ['glBindTexture(GL_TEXTURE_1D, 0)'], last: ['glBindTexture(GL_TEXTURE_1D, 19)']}],
        },
        {
            name: 'a run of calls with the very same values says so',
            calls: [...times(20, () => 'glLoadIdentity()'), 'glFlush()'],
            outline: [{run: 'x 20, the same 1 call each, the same values',
                       first: ['glLoadIdentity()'], last: ['glLoadIdentity()']}, 'glFlush()'],
        },
        {
            name: 'a few repeated calls stay as they are',
            calls: times(3, (k) => `glVertex2f(${k}, 0)`),
            outline: ['glVertex2f(0, 0)', 'glVertex2f(1, 0)', 'glVertex2f(2, 0)'],
        },
        {
            name: "a floor's tiles fold tile by tile: their corners' texture coordinates repeat",
            calls: ['glBegin(GL_QUADS)',
                    ...times(5, (k) => [`glTexCoord2f(0, 0)`, `glVertex3f(${k}, 0, 0)`, `glTexCoord2f(1, 0)`,
                                        `glVertex3f(${k + 1}, 0, 0)`, `glTexCoord2f(1, 1)`, `glVertex3f(${k + 1}, 0, 1)`,
                                        `glTexCoord2f(0, 1)`, `glVertex3f(${k}, 0, 1)`]).flat(),
                    'glEnd()'],
            outline: [{line: 'glBegin(GL_QUADS) ... glEnd: 20 vertices, 20 texture coordinates',
                       inside: ['glBegin(GL_QUADS)',
                                {run: 'x 5, the same 8 calls each, other values',
                                 first: ['glTexCoord2f(0, 0)', 'glVertex3f(0, 0, 0)', 'glTexCoord2f(1, 0)',
                                         'glVertex3f(1, 0, 0)', 'glTexCoord2f(1, 1)', 'glVertex3f(1, 0, 1)',
                                         'glTexCoord2f(0, 1)', 'glVertex3f(0, 0, 1)'],
                                 last: ['glTexCoord2f(0, 0)', 'glVertex3f(4, 0, 0)', 'glTexCoord2f(1, 0)',
                                        'glVertex3f(5, 0, 0)', 'glTexCoord2f(1, 1)', 'glVertex3f(5, 0, 1)',
                                        'glTexCoord2f(0, 1)', 'glVertex3f(4, 0, 1)']},
                                'glEnd()']}],
        },
        {
            name: 'pairs fold into a run only while they repeat the same calls',
            calls: [...times(4, (k) => ['glBegin(GL_QUAD_STRIP)', ...times(4, (j) => `glVertex2i(${k}, ${j})`),
                                        'glEnd()']).flat(),
                    'glBegin(GL_QUAD_STRIP)', ...times(5, (j) => `glVertex2i(9, ${j})`), 'glEnd()',
                    'glBegin(GL_TRIANGLE_STRIP)', 'glVertex2i(0, 0)', 'glEnd()'],
            outline: [{run: 'x 4, the same 6 calls each, other values',
                       first: [{line: 'glBegin(GL_QUAD_STRIP) ... glEnd: 4 vertices',
                                inside: ['glBegin(GL_QUAD_STRIP)', 'glVertex2i(0, 0)', 'glVertex2i(0, 1)',
                                         'glVertex2i(0, 2)', 'glVertex2i(0, 3)', 'glEnd()']}],
                       last: [{line: 'glBegin(GL_QUAD_STRIP) ... glEnd: 4 vertices',
                               inside: ['glBegin(GL_QUAD_STRIP)', 'glVertex2i(3, 0)', 'glVertex2i(3, 1)',
                                        'glVertex2i(3, 2)', 'glVertex2i(3, 3)', 'glEnd()']}]},
                      {line: 'glBegin(GL_QUAD_STRIP) ... glEnd: 5 vertices',
                       inside: ['glBegin(GL_QUAD_STRIP)', ...times(5, (j) => `glVertex2i(9, ${j})`), 'glEnd()']},
                      {line: 'glBegin(GL_TRIANGLE_STRIP) ... glEnd: 1 vertex',
                       inside: ['glBegin(GL_TRIANGLE_STRIP)', 'glVertex2i(0, 0)', 'glEnd()']}],
        },
        {
            name: "a pair says what its calls gave, and a GLU call holds the calls it made",
            calls: ['gluPerspective(60, 1, 1, 500)', ['glMultMatrixd({1, 0})', 1],
                    'glBegin(GL_TRIANGLES)', 'glNormal3f(0, 0, 1)', 'glColor3f(1, 0, 0)', 'glVertex2f(0, 0)',
                    'glEdgeFlag(GL_FALSE)', 'glRotatef(1, 0, 0, 1)', 'glEnd()'],
            outline: [{line: 'gluPerspective(60, 1, 1, 500): 1 OpenGL call', inside: ['glMultMatrixd({1, 0})']},
                      {line: 'glBegin(GL_TRIANGLES) ... glEnd: 1 vertex, 1 normal, 1 colour, 1 edge flag, ' +
                             '1 other call',
                       inside: ['glBegin(GL_TRIANGLES)', 'glNormal3f(0, 0, 1)', 'glColor3f(1, 0, 0)',
                                'glVertex2f(0, 0)', 'glEdgeFlag(GL_FALSE)', 'glRotatef(1, 0, 0, 1)', 'glEnd()']}],
        },
    ];
    for (const c of cases) {
        it(c.name, async () => {
            const page = await freshProgram('quorvel');
            const outline = await page.evaluate((list) => window.pageCalls.outline(list), madeUp(c.calls));
            assert.deepEqual(outline, c.outline);
        });
    }

    it("zantrel's frame: its floors, its target and its cylinder, each folded", async () => {
        const page = await freshProgram('zantrel');
        await h.stillAfter(page, ['88']);
        const frame = await page.evaluate(() => window.program.recordCalls());
        const outline = await page.evaluate((list) => window.pageCalls.outline(list), frame);
        const lines = outline.map((u) => (typeof u === 'string' ? u : u.line || u.run))
            .filter((line) => line !== 'glutPostRedisplay()');
        assert.deepEqual(lines.map((line) => line.replace(/0x[0-9a-f]+/g, 'Q')), [
            'glClearColor(1, 1, 1, 1)', 'glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT)',
            'glMatrixMode(GL_MODELVIEW)', 'glLoadIdentity()', 'glEnable(GL_TEXTURE_2D)',
            'glBindTexture(GL_TEXTURE_2D, 2)', 'glLoadIdentity()', 'glNormal3f(0, -1, 0)', 'glColor3f(1, 1, 1)',
            'glBegin(GL_QUADS) ... glEnd: 6,400 vertices, 6,400 texture coordinates',
            'glBindTexture(GL_TEXTURE_2D, 1)', 'glLoadIdentity()', 'glTranslatef(0, 10, 0)',
            'glNormal3f(0, -1, 0)', 'glColor3f(1, 1, 1)',
            'glBegin(GL_QUADS) ... glEnd: 1,600 vertices, 1,600 texture coordinates',
            'glLoadIdentity()', 'glBindTexture(GL_TEXTURE_2D, 4)',
            'glBegin(GL_QUADS) ... glEnd: 4 vertices, 4 texture coordinates',
            'glBindTexture(GL_TEXTURE_2D, 1)', 'glLoadIdentity()', 'glRotatef(-90, 1, 0, 0)',
            'gluNewQuadric() = Q', 'gluQuadricTexture(Q, GL_TRUE)',
            'gluCylinder(Q, 4, 4, 5, 40, 40): 8,280 OpenGL calls', 'gluDeleteQuadric(Q)',
            'glDisable(GL_TEXTURE_2D)', 'glutSwapBuffers()',
        ]);
        // The floor: one run of its 1600 tiles, the first and the last as the program gave them.
        const texts = frame.calls.map((c) => c.text);
        const begin = texts.indexOf('glBegin(GL_QUADS)');
        const end = texts.indexOf('glEnd()', begin);
        const floor = outline.find((u) => u.line && u.line.startsWith('glBegin(GL_QUADS) ... glEnd: 6,400'));
        assert.deepEqual(floor.inside, ['glBegin(GL_QUADS)', {
            run: 'x 1,600, the same 8 calls each, other values',
            first: texts.slice(begin + 1, begin + 9), last: texts.slice(end - 8, end),
        }, 'glEnd()']);
        // The cylinder: 40 strips alike, each of 41 columns alike.
        const cylinder = outline.find((u) => u.line && u.line.startsWith('gluCylinder('));
        assert.equal(cylinder.inside.length, 1);
        const strips = cylinder.inside[0];
        assert.equal(strips.run, 'x 40, the same 207 calls each, other values');
        for (const strip of [strips.first[0], strips.last[0]]) {
            assert.equal(strip.line, 'glBegin(GL_QUAD_STRIP) ... glEnd: 82 vertices, 82 texture coordinates, 41 normals');
            assert.equal(strip.inside[1].run, 'x 41, the same 5 calls each, other values');
        }
    });
});

// ---- The panel, as a user meets it -----------------------------------------------------------

describe('The panel', () => {
    it('shows the frame on request, opens a fold, and shows the state of the call chosen', async () => {
        const page = await freshProgram('quorvel');
        assert.equal(await page.$eval('#calls', (e) => e.hidden), true, 'the panel shows before it is asked for');
        await h.waitStill(page);
        const frame = await showCalls(page);
        const visible = await page.$$eval('#calls-frame > li > .call, #calls-frame > li > details > summary',
                                          (lines) => lines.map((l) => l.textContent));
        assert.deepEqual(visible.filter((line) => line !== 'glutPostRedisplay()'), [
            'glClearColor(1, 1, 1, 1)', 'glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT)',
            'glBegin(GL_QUADS) ... glEnd: 4 vertices, 4 texture coordinates', 'glutSwapBuffers()',
        ]);
        const status = await page.$eval('#calls-status', (e) => e.textContent);
        assert.match(status, /^Frame \d+: \d+ calls of the program\.$/);
        // The fold opens on a click, and its calls are there in order.
        const begin = frame.calls.findIndex((c) => c.text === 'glBegin(GL_QUADS)');
        await page.click(`#calls-frame [data-call="${begin}"]`);
        const inside = await page.$$eval('#calls-frame details[open] .call',
                                         (lines) => lines.map((l) => l.textContent));
        assert.deepEqual(inside.slice(1), frame.calls.slice(begin, begin + 10).map((c) => c.text));
        // Choosing a call from the keyboard: Tab to it, Enter.
        const vertex = begin + 2;
        await page.focus(`#calls-frame [data-call="${vertex}"]`);
        await page.keyboard.press('Enter');
        const shown = await shownState(page);
        assert.equal(shown.call, 'glVertex3f(-0.5, -0.5, 0)');
        assert.equal(shown.Lighting, 'on');
        assert.equal(shown['Lights on, where they stand in eye space'],
                     'GL_LIGHT0 at (1, 0, 1, 1); GL_LIGHT1 at (-1, 0, 1, 1); GL_LIGHT2 at (0, 1, 1, 1)');
        // The start-up list, folded away until opened.
        await page.click('#calls-startup-box > summary');
        const startup = await page.$$eval('#calls-startup .call', (lines) => lines.map((l) => l.textContent));
        // The lighting square sets its window's size before glutInit, so that -geometry wins.
        assert.equal(startup[0], 'glutInitWindowSize(640, 480)');
        assert.equal(startup[2], 'glutInit(&1, {"./this.program"})');
        assert.equal(startup[startup.length - 1], 'glutMainLoop()');
        // Keys still reach the program once the focus is back on it.
        await page.focus('#canvas');
        const lit = await h.latestFrame(page);
        const unlit = await h.stillAfter(page, ['l']);
        assert.ok(h.differingPixels(lit, unlit).count > 1000, 'the key "l" changed nothing');
    });

    it('a program that has ended shows its last frame and says it draws no more', async () => {
        const page = await freshProgram('brixano');
        await showCalls(page);
        await h.typeKeys(page, '\x1b');
        await h.waitEnd(page);
        await page.click('#show-calls');
        assert.equal(await page.$eval('#calls-status', (e) => e.textContent),
                     'The program has ended: it draws no more frames.');
        assert.ok(await page.$('#calls-frame li'), "the last frame's calls are gone");
        await assert.rejects(page.evaluate(() => window.program.recordCalls()), /the program has ended/);
    });
});
