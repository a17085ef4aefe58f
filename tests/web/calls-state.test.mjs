// The pages' list of OpenGL calls (web/page/calls.js), in the real page, as a user reads it: the
// state shown beside a chosen call against the state Mesa holds at that call (apitrace retrace
// --dump-state) of the same frame of the Linux build, the folding of long runs against lists
// made up for it and against the scene's own frame, and the panel from the mouse and the
// keyboard. The frames themselves against apitrace's are calls-frames.test.mjs. A ctest test of
// its own (web/calls-state), beside the other files.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {describe, it} from 'node:test';
import {promisify} from 'node:util';

import * as h from './harness.mjs';

const run = promisify(execFile);

h.useBrowser();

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
                               {maxBuffer: 1 << 28, env: h.toolEnv});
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
            const moment = h.docsPictures().find((m) => m.name === name);
            // The desktop's trace is made while the page gets there.
            const tracing = h.momentTrace(moment);
            tracing.catch(() => {});
            const page = await h.freshProgram(moment.program);
            if (!moment.until) await h.stillAfter(page, moment.groups);
            const frame = await showCalls(page);
            const desktop = await tracing;
            const mine = h.pageCalls(frame);
            const matching = desktop.frames.map(h.desktopCalls).filter((d) => h.difference(mine, d) === null);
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
            // Each retrace replays the trace from its start: they run side by side, while the
            // calls are chosen in the page one after the other.
            const retraces = Promise.all(chosen.map(({index}) => {
                const at = mine.findIndex((c) => c.index === index);
                return mesaStateBefore(desktop.trace, theirs[at].number);
            }));
            retraces.catch(() => {});
            const shown = [];
            for (const {index, open} of chosen) {
                if (open !== undefined) await page.click(`#calls-frame [data-call="${open}"]`);
                await page.click(`#calls-frame [data-call="${index}"]`);
                shown.push(await shownState(page));
                assert.equal(shown[shown.length - 1].call, frame.calls[index].text);
            }
            const mesa = await retraces;
            chosen.forEach(({index}, k) => {
                expectMesaState(`${name}, call ${index} (${frame.calls[index].text})`, shown[k], mesa[k]);
            });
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
        {
            name: 'a pair counts every form of what it gave, and calls of like names as other calls',
            calls: ['glBegin(GL_POINTS)', 'glVertex4s(1, 2, 3, 4)', 'glColor3b(-1, 2, 127)', 'glColor4uiv({0, 1, 2, 3})',
                    'glNormal3bv({-128, 1, -2})', 'glTexCoord1d(0.5)', 'glIndexub(200)', 'glEdgeFlagv(&GL_FALSE)',
                    'glArrayElement(2)', 'glEvalCoord2f(0.25, 1)', 'glEvalPoint1(3)', 'glCallList(1)',
                    'glColorMaterial(GL_FRONT, GL_DIFFUSE)', 'glIndexMask(240)', 'glEnd()'],
            outline: [{line: 'glBegin(GL_POINTS) ... glEnd: 1 vertex, 1 texture coordinate, 1 normal, 2 colours, ' +
                             '1 colour index, 1 edge flag, 1 array element, 2 evaluator points, 1 display list, ' +
                             '2 other calls',
                       inside: ['glBegin(GL_POINTS)', 'glVertex4s(1, 2, 3, 4)', 'glColor3b(-1, 2, 127)',
                                'glColor4uiv({0, 1, 2, 3})', 'glNormal3bv({-128, 1, -2})', 'glTexCoord1d(0.5)',
                                'glIndexub(200)', 'glEdgeFlagv(&GL_FALSE)', 'glArrayElement(2)',
                                'glEvalCoord2f(0.25, 1)', 'glEvalPoint1(3)', 'glCallList(1)',
                                'glColorMaterial(GL_FRONT, GL_DIFFUSE)', 'glIndexMask(240)', 'glEnd()']}],
        },
    ];
    for (const c of cases) {
        it(c.name, async () => {
            const page = await h.freshProgram('quorvel');
            const outline = await page.evaluate((list) => window.pageCalls.outline(list), madeUp(c.calls));
            assert.deepEqual(outline, c.outline);
        });
    }

    it("zantrel's frame: its floors, its target and its cylinder, each folded", async () => {
        const page = await h.freshProgram('zantrel');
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
        const page = await h.freshProgram('quorvel');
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
        const page = await h.freshProgram('brixano');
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
