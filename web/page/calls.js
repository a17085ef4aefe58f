// The panel of OpenGL calls (calls.html): one frame's calls and the start-up calls, as the
// layer's recorder writes them down (web/gl/calls.h says what a list holds), folded so that a
// frame of thousands of calls reads in a screen:
// - a glBegin ... glEnd pair is one line that says its mode and what it gave ("4 vertices,
//   4 texture coordinates"), and opens on request;
// - a run of calls, or of pairs, that repeat the same calls with other numbers is one line
//   ("x 1600, the same 8 calls each, other values") with the first and the last shown;
// - a GLU or GLUT call holds the OpenGL calls it made, and opens on request.
// Choosing a call shows, beside the list, the state it ran in.
//
// For program.js:
//   pageCalls.attach(program)          adds program.calls() and program.recordCalls()
//   pageCalls.start(module, isCurrent) follows a new start of the program; module is the
//                                      options object that becomes the program's Module
//   pageCalls.ended()                  the current start has ended
(function () {
    'use strict';

    // A run folds only where it would otherwise take this many lines or more.
    var kFoldAtCalls = 16;
    // The longest repeating group a run is looked for in, in lines.
    var kLongestPeriod = 16;

    var button = document.getElementById('show-calls');
    var panel = document.getElementById('calls');
    var statusLine = document.getElementById('calls-status');
    var frameList = document.getElementById('calls-frame');
    var startupList = document.getElementById('calls-startup');
    var startupCount = document.getElementById('calls-startup-count');
    var stateBox = document.getElementById('calls-state');

    var module = null; // the current start's Module, while it runs
    var isCurrent = function () { return false; };
    var startup = null; // the lists as the recorder gave them: {calls: [...], states: [...]}
    var frame = null;
    var frameNumber = null; // the frame it was, counted from the start
    var waiting = []; // {resolve, reject} of each recordCalls() not yet answered
    var program = null;
    var chosen = null; // the button or summary of the call whose state is shown

    function nameOf(node) {
        return node.text.slice(0, node.text.indexOf('('));
    }

    function plural(count, one, many) {
        return count.toLocaleString('en') + ' ' + (count === 1 ? one : many);
    }

    // ---- From the recorder's list to what is shown ----

    // The calls as a tree: each GLU or GLUT call holds the calls it made.
    function tree(list) {
        var roots = [];
        var open = []; // open[d]: the last call at depth d
        list.calls.forEach(function (c, index) {
            var node = {text: c[0], depth: c[1], state: c[2], shape: c[3], index: index,
                        children: []};
            var parent = c[1] > 0 ? open[c[1] - 1] : null;
            (parent ? parent.children : roots).push(node);
            open[c[1]] = node;
            open.length = c[1] + 1;
        });
        return roots;
    }

    // A unit of the list: one call (with the calls it made folded in), a glBegin ... glEnd
    // pair, or a run of units. Each knows its shape (key), its exact text (exact), how many
    // calls it stands for (calls) and the call whose state it shows (node).
    function callUnit(node) {
        var unit = {kind: 'call', node: node, calls: 1, key: 'c' + node.shape, exact: node.text};
        if (node.children.length) {
            unit.children = units(node.children);
            unit.calls += node.children.length ? countCalls(unit.children) : 0;
            unit.key += '[' + unit.children.map(function (u) { return u.key; }).join(',') + ']';
            unit.exact += '[' + unit.children.map(function (u) { return u.exact; }).join('\n') + ']';
        }
        return unit;
    }

    function countCalls(list) {
        return list.reduce(function (sum, u) { return sum + u.calls; }, 0);
    }

    // What a glBegin ... glEnd pair gave, by the kinds of its calls: every form of each (so
    // that glColorMask or glVertexPointer there counts as another call, not a colour or a
    // vertex).
    var given = [
        {form: /^glVertex[234][dfis]v?$/, one: 'vertex', many: 'vertices'},
        {form: /^glTexCoord[1234][dfis]v?$/, one: 'texture coordinate', many: 'texture coordinates'},
        {form: /^glNormal3[bdfis]v?$/, one: 'normal', many: 'normals'},
        {form: /^glColor[34](b|d|f|i|s|ub|ui|us)v?$/, one: 'colour', many: 'colours'},
        {form: /^glIndex(d|f|i|s|ub)v?$/, one: 'colour index', many: 'colour indices'},
        {form: /^glEdgeFlagv?$/, one: 'edge flag', many: 'edge flags'},
        {form: /^glMaterial[fi]v?$/, one: 'material', many: 'materials'},
        {form: /^glArrayElement$/, one: 'array element', many: 'array elements'},
        {form: /^glEval(Coord[12][df]v?|Point[12])$/, one: 'evaluator point', many: 'evaluator points'},
        {form: /^glCallLists?$/, one: 'display list', many: 'display lists'},
    ];

    function pairUnit(begin, inner, end) {
        var counts = given.map(function () { return 0; });
        var others = 0;
        inner.forEach(function (node) {
            var name = nameOf(node);
            var k = given.findIndex(function (g) { return g.form.test(name); });
            if (k >= 0) ++counts[k];
            else ++others;
        });
        var said = [];
        given.forEach(function (g, k) {
            if (counts[k]) said.push(plural(counts[k], g.one, g.many));
        });
        if (others) said.push(plural(others, 'other call', 'other calls'));
        if (!said.length) said.push('no vertices');
        var content = units(inner);
        var shapes = content.map(function (u) { return u.key; }).join(',');
        var texts = content.map(function (u) { return u.exact; }).join('\n');
        return {
            kind: 'pair', node: begin, begin: begin, end: end, content: content,
            calls: countCalls(content) + 1 + (end ? 1 : 0),
            summary: begin.text + ' ... ' + (end ? 'glEnd' : '(no glEnd)') + ': ' + said.join(', '),
            key: 'p' + begin.shape + '(' + shapes + ')' + (end ? end.shape : ''),
            exact: begin.text + '(' + texts + ')' + (end ? end.text : ''),
        };
    }

    // The units of a list of calls: the glBegin ... glEnd pairs gathered, then the runs folded.
    function units(nodes) {
        var out = [];
        for (var i = 0; i < nodes.length; ++i) {
            if (nameOf(nodes[i]) !== 'glBegin') {
                out.push(callUnit(nodes[i]));
                continue;
            }
            var j = i + 1;
            while (j < nodes.length && nameOf(nodes[j]) !== 'glEnd') ++j;
            out.push(pairUnit(nodes[i], nodes.slice(i + 1, j), j < nodes.length ? nodes[j] : null));
            i = j;
        }
        return fold(out);
    }

    // Runs: at each place, the group of up to kLongestPeriod units that repeats, with other
    // numbers, most often in a row. Of groups that cover as many units, the one whose
    // repetitions share the most exact calls wins (a floor's tiles, whose four texture
    // coordinates come back in every tile, rather than each corner alone); then the shorter.
    function fold(list) {
        var out = [];
        var i = 0;
        while (i < list.length) {
            var best = null;
            for (var p = 1; p <= kLongestPeriod && i + 2 * p <= list.length; ++p) {
                var k = 1;
                while (i + (k + 1) * p <= list.length && sameShape(list, i, i + k * p, p)) ++k;
                if (k < 3) continue;
                var calls = countCalls(list.slice(i, i + k * p));
                if (calls < kFoldAtCalls) continue;
                var shared = 0;
                for (var j = 0; j < p; ++j) {
                    if (list[i + j].exact === list[i + p + j].exact) ++shared;
                }
                var covered = k * p;
                if (!best || covered > best.covered ||
                    (covered === best.covered && shared / p > best.shared / best.period)) {
                    best = {covered: covered, period: p, times: k, shared: shared};
                }
            }
            if (!best) {
                out.push(list[i]);
                ++i;
                continue;
            }
            out.push(runUnit(list.slice(i, i + best.covered), best.period, best.times));
            i += best.covered;
        }
        return out;
    }

    function sameShape(list, a, b, p) {
        for (var j = 0; j < p; ++j) {
            if (list[a + j].key !== list[b + j].key) return false;
        }
        return true;
    }

    function runUnit(covered, period, times) {
        var first = covered.slice(0, period);
        var last = covered.slice(covered.length - period);
        var same = covered.every(function (u, j) { return u.exact === covered[j % period].exact; });
        var each = countCalls(first);
        return {
            kind: 'run', node: first[0].node, first: first, last: last, times: times,
            calls: countCalls(covered),
            summary: 'x ' + times.toLocaleString('en') + ', the same ' + plural(each, 'call', 'calls') +
                     ' each, ' + (same ? 'the same values' : 'other values'),
            key: 'r' + times + '(' + first.map(function (u) { return u.key; }).join(',') + ')',
            exact: covered.map(function (u) { return u.exact; }).join('\n'),
        };
    }

    // ---- Showing them ----

    // A GLU or GLUT call's line: the call and how many OpenGL calls it made.
    function madeCalls(unit) {
        return unit.node.text + ': ' + plural(unit.calls - 1, 'OpenGL call', 'OpenGL calls');
    }

    function callLine(node, list) {
        var line = document.createElement('button');
        line.type = 'button';
        line.className = 'call';
        line.textContent = node.text;
        line.dataset.call = node.index;
        line.addEventListener('click', function () { choose(line, node, list); });
        return line;
    }

    // A line that opens: its summary chooses the call it stands for, its content is made the
    // first time it opens (as the click that opens it is handled, so that it is there once
    // the click is; and on any other opening).
    function foldLine(summaryText, node, list, fill) {
        var box = document.createElement('details');
        box.className = 'fold';
        var summary = document.createElement('summary');
        summary.className = 'call';
        summary.textContent = summaryText;
        summary.dataset.call = node.index;
        box.appendChild(summary);
        var inside = document.createElement('ol');
        inside.className = 'calls-list';
        box.appendChild(inside);
        var filled = false;
        var fillOnce = function () {
            if (filled) return;
            filled = true;
            fill(inside);
        };
        summary.addEventListener('click', function () {
            choose(summary, node, list);
            if (!box.open) fillOnce();
        });
        box.addEventListener('toggle', function () {
            if (box.open) fillOnce();
        });
        return box;
    }

    function show(unitList, ol, list) {
        unitList.forEach(function (unit) {
            var item = document.createElement('li');
            if (unit.kind === 'call' && !unit.children) {
                item.appendChild(callLine(unit.node, list));
            } else if (unit.kind === 'call') {
                item.appendChild(foldLine(madeCalls(unit), unit.node, list, function (inside) {
                    show(unit.children, inside, list);
                }));
            } else if (unit.kind === 'pair') {
                item.appendChild(foldLine(unit.summary, unit.begin, list, function (inside) {
                    var begin = document.createElement('li');
                    begin.appendChild(callLine(unit.begin, list));
                    inside.appendChild(begin);
                    show(unit.content, inside, list);
                    if (unit.end) {
                        var end = document.createElement('li');
                        end.appendChild(callLine(unit.end, list));
                        inside.appendChild(end);
                    }
                }));
            } else {
                item.className = 'run';
                var head = document.createElement('p');
                head.className = 'run-summary';
                head.textContent = unit.summary;
                item.appendChild(head);
                var first = document.createElement('ol');
                first.className = 'calls-list';
                show(unit.first, first, list);
                item.appendChild(first);
                var between = document.createElement('p');
                between.className = 'run-between';
                between.textContent = '\u22ee ' + plural(unit.times - 2, 'more like these',
                                                         'more like these');
                item.appendChild(between);
                var last = document.createElement('ol');
                last.className = 'calls-list';
                show(unit.last, last, list);
                item.appendChild(last);
            }
            ol.appendChild(item);
        });
    }

    function numbers(values) {
        return '(' + values.join(', ') + ')';
    }

    function matrix(values) {
        var table = document.createElement('table');
        table.className = 'matrix';
        for (var row = 0; row < 4; ++row) {
            var tr = table.insertRow();
            for (var column = 0; column < 4; ++column) {
                // OpenGL keeps a matrix column by column.
                tr.insertCell().textContent = values[column * 4 + row];
            }
        }
        return table;
    }

    function describe(state) {
        var list = document.createElement('dl');
        function add(term, value) {
            var dt = document.createElement('dt');
            dt.textContent = term;
            var dd = document.createElement('dd');
            if (typeof value === 'string') dd.textContent = value;
            else dd.appendChild(value);
            list.appendChild(dt);
            list.appendChild(dd);
        }
        add('Matrix mode', state.matrixMode);
        add('Model-view matrix, top of a stack of ' + state.modelviewDepth, matrix(state.modelview));
        add('Projection matrix, top of a stack of ' + state.projectionDepth, matrix(state.projection));
        add('Lighting', state.lighting ? 'on' : 'off');
        var lights = state.lights.map(function (light) {
            var text = light.light + ' at ' + numbers(light.position);
            if (light.spotDirection) {
                text += ', a spot towards ' + numbers(light.spotDirection) + ', cut off at ' +
                        light.spotCutoff + ' degrees';
            }
            return text;
        });
        add('Lights on, where they stand in eye space', lights.length ? lights.join('; ') : 'none');
        add('Texture bound to GL_TEXTURE_2D', (state.texture === 0 ? 'none (0)' : String(state.texture)) +
            '; texturing ' + (state.texture2D ? 'on' : 'off'));
        add('Polygon mode', 'front ' + state.polygonMode[0] + ', back ' + state.polygonMode[1]);
        return list;
    }

    function choose(line, node, list) {
        if (chosen) chosen.classList.remove('chosen');
        chosen = line;
        line.classList.add('chosen');
        stateBox.replaceChildren();
        var heading = document.createElement('h3');
        heading.id = 'calls-state-heading';
        heading.textContent = 'The state it ran in';
        stateBox.appendChild(heading);
        var call = document.createElement('p');
        var code = document.createElement('code');
        code.textContent = node.text;
        call.appendChild(code);
        stateBox.appendChild(call);
        stateBox.appendChild(describe(list.states[node.state]));
    }

    // The folded list as plain data, for the tests: a line's text; {line, inside} for a line
    // that opens; {run, first, last} for a run.
    function outline(unitList) {
        return unitList.map(function (unit) {
            if (unit.kind === 'call' && !unit.children) return unit.node.text;
            if (unit.kind === 'call') {
                return {line: madeCalls(unit), inside: outline(unit.children)};
            }
            if (unit.kind === 'pair') {
                return {line: unit.summary,
                        inside: [unit.begin.text].concat(outline(unit.content),
                                                         unit.end ? [unit.end.text] : [])};
            }
            return {run: unit.summary, first: outline(unit.first), last: outline(unit.last)};
        });
    }

    function showList(list, ol) {
        ol.replaceChildren();
        if (!list) return;
        show(units(tree(list)), ol, list);
    }

    function showStartup() {
        showList(startup, startupList);
        startupCount.textContent = startup ? plural(startup.calls.length, 'call', 'calls') : 'the calls';
    }

    function showFrame() {
        showList(frame, frameList);
        if (!frame) return;
        var inside = frame.calls.filter(function (c) { return c[1] > 0; }).length;
        statusLine.textContent = 'Frame ' + frameNumber + ': ' +
            plural(frame.calls.length - inside, 'call', 'calls') + ' of the program' +
            (inside ? ', and ' + plural(inside, 'OpenGL call', 'OpenGL calls') +
                      ' that its GLU and GLUT calls made' : '') + '.';
    }

    function resetState() {
        chosen = null;
        stateBox.replaceChildren();
        var heading = document.createElement('h3');
        heading.id = 'calls-state-heading';
        heading.textContent = 'The state it ran in';
        var hint = document.createElement('p');
        hint.className = 'hint';
        hint.textContent = 'Choose a call.';
        stateBox.appendChild(heading);
        stateBox.appendChild(hint);
    }

    // ---- Asking the program ----

    function fetchStartup() {
        if (startup || !module || !module._gl11CallsDeliver) return;
        try {
            module._gl11CallsDeliver(0);
        } catch (error) {
            // A program that has ended cannot be asked any more.
        }
    }

    function received(which, json) {
        var list = JSON.parse(json);
        if (which === 'startup') {
            startup = list;
            if (!panel.hidden) showStartup();
            return;
        }
        frame = list;
        // The page has counted the frame already: its swap came first.
        frameNumber = program ? program.frames : null;
        button.disabled = false;
        fetchStartup();
        showStartup();
        resetState();
        showFrame();
        var answers = waiting;
        waiting = [];
        answers.forEach(function (answer) { answer.resolve(api(frame)); });
    }

    function record() {
        panel.hidden = false;
        button.setAttribute('aria-expanded', 'true');
        fetchStartup();
        showStartup();
        if (!module || !program || program.state !== 'running') {
            statusLine.textContent = 'The program has ended: it draws no more frames.';
            return false;
        }
        statusLine.textContent = 'Waiting for the next frame\u2026';
        button.disabled = true;
        module._gl11CallsRecordFrame();
        return true;
    }

    // A list for window.program.calls(): each call's text, depth, state and shape.
    function api(list) {
        if (!list) return null;
        return {
            calls: list.calls.map(function (c) {
                return {text: c[0], depth: c[1], state: c[2], shape: c[3]};
            }),
            states: list.states,
        };
    }

    // Answers the recordCalls() still waiting: no frame will come for them.
    function refuse(why) {
        var answers = waiting;
        waiting = [];
        answers.forEach(function (answer) { answer.reject(new Error(why)); });
    }

    button.addEventListener('click', record);

    window.pageCalls = {
        attach: function (theProgram) {
            program = theProgram;
            // {startup, frame}: the start-up list and the frame last recorded (or null).
            program.calls = function () {
                fetchStartup();
                return {startup: api(startup), frame: api(frame)};
            };
            // What the button does; resolves with the frame's list once it is recorded.
            program.recordCalls = function () {
                return new Promise(function (resolve, reject) {
                    if (!record()) reject(new Error('the program has ended'));
                    else waiting.push({resolve: resolve, reject: reject});
                });
            };
        },
        start: function (theModule, current) {
            module = theModule;
            isCurrent = current;
            startup = frame = null;
            refuse('the program started again');
            button.disabled = false;
            module.onCalls = function (which, json) {
                if (isCurrent()) received(which, json);
            };
            if (!panel.hidden) {
                frameList.replaceChildren();
                statusLine.textContent = 'The program started again: show the calls of its next frame.';
                resetState();
                showStartup();
            }
        },
        // A list of program.calls() as the panel folds it (see outline), for the tests.
        outline: function (list) {
            return outline(units(tree({calls: list.calls.map(function (c) {
                return [c.text, c.depth, c.state, c.shape];
            })})));
        },
        ended: function () {
            fetchStartup();
            module = null;
            button.disabled = false;
            refuse('the program ended');
            if (!panel.hidden && statusLine.textContent.indexOf('Waiting') === 0)
                statusLine.textContent = 'The program has ended: it draws no more frames.';
        },
    };
})();
