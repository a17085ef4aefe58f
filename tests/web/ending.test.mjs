// What ends a program, what it survives, and the user's own pictures, in a real browser: Escape
// and q ending each program with status 0; a broken picture ending the scene with status 1 and
// the desktop build's reason; a thousand random keys; a lost WebGL context, restored and never
// restored; a PNG, a JPEG and a see-through PNG in the scene's slots against what the Linux
// build draws with them converted, and the files the page or the loaders refuse. A ctest test
// of its own (web/ending), beside the other files.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, it} from 'node:test';
import {promisify} from 'node:util';

import * as h from './harness.mjs';

h.useBrowser();

// ---- Ending --------------------------------------------------------------------------------

const run = promisify(execFile);

describe('Ending', () => {
    const quits = [
        {program: 'zantrel', key: '\x1b', name: 'Escape'},
        {program: 'zantrel', key: 'q', name: 'q'},
        {program: 'quorvel', key: '\x1b', name: 'Escape'},
        {program: 'brixano', key: '\x1b', name: 'Escape'},
    ];
    for (const quit of quits) {
        it(`${quit.name} ends ${quit.program} with status 0`, async () => {
            const page = await h.freshProgram(quit.program);
            await h.typeKeys(page, quit.key);
            const end = await h.waitEnd(page);
            assert.equal(end.state, 'ended', `still ${end.state} after ${quit.name}`);
            assert.equal(end.status, 0);
            assert.equal(end.statusText, 'ended with status 0');
        });
    }

    // A broken picture of the user's: the scene ends with status 1 and says why, as the
    // desktop build does with the same file in its folder.
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'web-tests-pictures-'));
    after(() => fs.rmSync(scratch, {recursive: true, force: true}));
    const broken = [
        {file: 'wood.bmp', bytes: Buffer.from('BM this is no picture'), why: 'a BMP cut short'},
        {file: 'timao.bmp', bytes: Buffer.alloc(0), why: 'an empty BMP'},
        {file: 'Target.tga', bytes: Buffer.from([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 16, 0]),
         why: 'a TGA of 16 bits a pixel'},
    ];
    for (const picture of broken) {
        it(`${picture.why} (${picture.file}) ends the scene with status 1 and its reason`, async () => {
            // The desktop build, in a folder of the scene's own pictures with this one instead.
            const folder = path.join(scratch, picture.file);
            fs.mkdirSync(folder);
            for (const own of ['glass.bmp', 'wood.bmp', 'timao.bmp', 'Target.tga'])
                fs.copyFileSync(path.join(h.runDir, own), path.join(folder, own));
            fs.writeFileSync(path.join(folder, picture.file), picture.bytes);
            let desktop;
            try {
                await run(path.join(h.runDir, 'zantrel'), [], {cwd: folder});
                assert.fail('the desktop build took the broken picture');
            } catch (error) {
                desktop = error;
            }
            assert.equal(desktop.code, 1, 'the desktop build: ' + desktop.message);
            const expected = (desktop.stdout + desktop.stderr);

            const page = await h.freshProgram('zantrel');
            const input = await page.$('#pictures');
            await input.uploadFile(path.join(folder, picture.file));
            const end = await h.waitEnd(page);
            assert.equal(end.state, 'ended');
            assert.equal(end.status, 1);
            assert.equal(end.statusText, 'ended with status 1');
            assert.equal(end.output, expected.replace(/(?:\r?\n)?$/, expected ? '\n' : ''));
            if (picture.file.endsWith('.bmp'))
                assert.match(end.output, new RegExp(`^auxDIBImageLoadA: ${picture.file}: `));
        });
    }

    it('a file named otherwise is refused with a message, and the scene runs on', async () => {
        const page = await h.freshProgram('zantrel');
        await h.waitStill(page);
        const before = await h.latestFrame(page);
        const file = path.join(scratch, 'holiday.bmp');
        fs.copyFileSync(path.join(h.runDir, 'wood.bmp'), file);
        const input = await page.$('#pictures');
        await input.uploadFile(file);
        await page.waitForFunction(() => document.getElementById('pictures-message').textContent !== '');
        const message = await page.$eval('#pictures-message', (e) => e.textContent);
        assert.match(message, /"holiday\.bmp"/);
        assert.match(message, /glass\.bmp, wood\.bmp, timao\.bmp and Target\.tga/);
        await h.waitFrames(page, 3);
        const state = await h.programState(page);
        assert.equal(state.state, 'running');
        h.expectMatch({diagnostic() {}}, 'zantrel-after-refusal', await h.latestFrame(page), before);
    });

    // Random keys from all over the keyboard but the quit keys; the program must run on and
    // draw, or have ended with status 0.
    const storm = (seed, count) => {
        const keys = ['Enter', 'Backspace', 'Delete', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                      'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'F1', 'F5', 'Insert',
                      'Shift', 'Control', 'Alt', 'Space'];
        for (let c = 33; c < 127; ++c) keys.push(String.fromCharCode(c));
        let state = seed;
        const random = () => {
            state = (state * 1103515245 + 12345) % 2147483648;
            return state / 2147483648;
        };
        return Array.from({length: count}, () => keys[Math.floor(random() * keys.length)]);
    };
    for (const [program, seed] of [['zantrel', 1], ['quorvel', 2], ['brixano', 3]]) {
        it(`1,000 random keys leave ${program} running, or ended with status 0`, async () => {
            const page = await h.freshProgram(program);
            await h.pressAll(page, storm(seed, 1000).map((key) => (key === 'Space' ? ' ' : key)));
            const state = await h.programState(page);
            if (state.state === 'ended') {
                assert.equal(state.status, 0, state.statusText);
            } else {
                await h.waitFrames(page, 3);
                assert.equal(page.errors.length, 0, page.errors.join('\n'));
            }
        });
    }
});

// ---- A lost drawing --------------------------------------------------------------------------

async function loseContext(page, restore) {
    await page.evaluate((restore) => {
        const gl = document.getElementById('canvas').getContext('webgl2');
        window.__lose = gl.getExtension('WEBGL_lose_context');
        window.__lose.loseContext();
        if (restore) setTimeout(() => window.__lose.restoreContext(), 300);
    }, restore);
}

describe('A lost drawing', () => {
    it('a lost and restored context leaves the scene where it stood, drawing the same picture', async (t) => {
        const page = await h.freshProgram('zantrel');
        const before = await h.stillAfter(page, ['88', 'l', 'ss']);
        await loseContext(page, false);
        await page.waitForFunction(() => !document.getElementById('notice').hidden);
        const lost = await page.evaluate(() => ({notice: document.getElementById('notice').innerText,
                                                status: document.getElementById('status').textContent,
                                                state: window.program.state}));
        assert.match(lost.notice, /lost/);
        assert.match(lost.status, /lost/);
        assert.equal(lost.state, 'running');
        await page.evaluate(() => window.__lose.restoreContext());
        await page.waitForFunction(() => document.getElementById('notice').hidden, {timeout: 5000});
        const frames = await page.evaluate(() => window.__watch.frames);
        await h.waitFrames(page, 3);
        await h.waitStill(page);
        const after = await h.latestFrame(page);
        t.diagnostic(`${h.differingPixels(after, before).count} pixels differ after the restore (${frames} frames before it)`);
        h.expectMatch(t, 'zantrel-restored', after, before);
        assert.equal(h.differingPixels(after, before).count, 0, 'the picture after the restore is not the one before');
        assert.equal(await page.$eval('#status', (e) => e.textContent), 'running');
        // It goes on from there: back down and the spot on again is the docs picture zantrel-target.
        const target = await h.stillAfter(page, ['aa', 'k']);
        h.expectMatch(t, 'zantrel-restored-then-keys', target, h.readPng(path.join(h.root, 'docs/zantrel-target.png')));
    });

    it('a context that never comes back: the page says so, and a new start draws again', async (t) => {
        const page = await h.freshProgram('quorvel');
        await h.waitStill(page);
        await h.slowMotion(page, 0.05);
        await loseContext(page, false);
        await page.waitForFunction(() => /not given/.test(document.getElementById('notice').innerText), {timeout: 5000});
        await h.slowMotion(page, 1);
        assert.match(await page.$eval('#status', (e) => e.textContent), /not given it back/);
        await page.click('#notice button');
        await h.waitFrames(page, 2);
        const again = await h.stillAfter(page, []);
        h.expectMatch(t, 'quorvel-after-lost', again, h.readPng(path.join(h.root, 'docs/quorvel.png')));
        assert.equal(await page.$eval('#notice', (e) => e.hidden), true);
    });
});

// ---- Own pictures ----------------------------------------------------------------------------

describe('Own pictures in their slots', () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'web-tests-slots-'));
    after(() => fs.rmSync(scratch, {recursive: true, force: true}));
    const file = (name) => path.join(scratch, name);
    const convert = (...args) => run('/usr/bin/convert', args);
    let refs;

    // Pictures a student might have: a PNG, a JPEG and a PNG with see-through parts; and the
    // Linux build's run folder with each turned into the slot's kind by ImageMagick.
    before(async () => {
        await convert('-size', '96x64', 'gradient:#c04020-#2060c0', '-fill', 'white', '-draw', 'circle 48,32 48,12',
                      '-fill', 'black', '-draw', 'rectangle 4,4 30,20', '-define', 'png:color-type=2', file('holiday.png'));
        await convert('-size', '128x128', 'xc:#d0a060', '-fill', '#603010', '-draw', 'rectangle 0,0 63,63',
                      '-fill', '#205080', '-draw', 'rectangle 64,64 127,127', '-quality', '95',
                      '-sampling-factor', '1x1', file('planks.jpg'));
        await convert('-size', '64x64', 'xc:none', '-fill', '#e02020', '-draw', 'rectangle 8,8 55,55',
                      '-fill', '#ffffff', '-draw', 'rectangle 20,20 43,43', '-fill', '#2040e0', '-draw',
                      'rectangle 8,8 20,20', file('badge.png'));
        const folder = file('run');
        fs.mkdirSync(folder);
        for (const own of ['glass.bmp', 'wood.bmp', 'timao.bmp', 'Target.tga'])
            fs.copyFileSync(path.join(h.runDir, own), path.join(folder, own));
        await convert(file('holiday.png'), '-type', 'TrueColor', `BMP3:${path.join(folder, 'glass.bmp')}`);
        await convert(file('planks.jpg'), '-type', 'TrueColor', `BMP3:${path.join(folder, 'wood.bmp')}`);
        // ImageMagick 6.9.11 stores a TGA's top row first under a header that says its rows
        // start at the bottom, which the scene (reading rows as stored) would show upside down;
        // flipped first, its rows are stored from the bottom, as the header says and as the
        // page writes them.
        await convert(file('badge.png'), '-flip', '-type', 'TrueColorAlpha', `TGA:${path.join(folder, 'Target.tga')}`);
        refs = await h.makeReferences('zantrel', ['slots=88'], {pictures: folder});
    });

    // As a user chooses: the chooser takes the focus (a click on it), then gets the file.
    async function choose(page, slot, name) {
        const input = await page.$(`#choose-${slot}`);
        const frames = await page.evaluate(() => window.program.frames);
        await input.focus();
        await input.uploadFile(file(name));
        return frames;
    }

    it('a PNG, a JPEG and a see-through PNG draw what the Linux build draws with them converted; ' +
       'keys work right after choosing', async (t) => {
        const page = await h.freshProgram('zantrel');
        await choose(page, 'glass', 'holiday.png');
        await page.waitForFunction(() => /holiday\.png as glass\.bmp, turned into a 24-bit BMP/.test(
            document.getElementById('pictures-message').textContent));
        await choose(page, 'wood', 'planks.jpg');
        await page.waitForFunction(() => /planks\.jpg as wood\.bmp/.test(document.getElementById('pictures-message').textContent));
        await choose(page, 'target', 'badge.png');
        await page.waitForFunction(() => /badge\.png as Target\.tga, turned into a 32-bit TGA/.test(
            document.getElementById('pictures-message').textContent));
        // Straight on with the keyboard, no click.
        const frame = await h.stillAfter(page, ['88']);
        h.expectMatch(t, 'zantrel-own-slots', frame, h.readPng(path.join(refs, 'slots-00.png')));
        const thumbs = await page.$$eval('canvas.thumb', (all) => all.map((c) => {
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let painted = 0;
            for (let i = 3; i < d.length; i += 4) if (d[i]) ++painted;
            return painted;
        }));
        assert.ok(thumbs.every((n) => n > 500), `thumbnails painted: ${thumbs}`);
        assert.match(await page.$eval('#in-use-glass', (e) => e.textContent), /holiday\.png/);
    });

    it('a refused TGA ends the scene with status 1 and what the loader takes; a later choice is not masked', async () => {
        const page = await h.freshProgram('zantrel');
        // Run-length compressed, 2 x 2 pixels of 24 bits.
        const rle = Buffer.from([0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 0x83, 255, 0, 0]);
        fs.writeFileSync(file('packed.tga'), rle);
        await choose(page, 'target', 'packed.tga');
        const end = await h.waitEnd(page);
        assert.equal(end.status, 1);
        assert.equal(end.output, '', 'the scene printed something for a TGA');
        const message = await page.$eval('#pictures-message', (e) => e.textContent);
        assert.match(message, /status 1/);
        assert.match(message, /packed\.tga as Target\.tga/);
        assert.match(message, /uncompressed TGA of 24 or 32 bits a pixel, with no image ID, no colour map/);
        assert.match(message, /run-length compressed/);
        assert.match(await page.$eval('#notice', (e) => e.innerText), /status 1/);
        assert.match(await page.$eval('#in-use-target', (e) => e.textContent), /own/);
        // A good picture for another slot: the broken one is gone, the scene runs.
        await choose(page, 'glass', 'holiday.png');
        await page.waitForFunction(() => /The scene runs with/.test(document.getElementById('pictures-message').textContent));
        assert.equal((await h.programState(page)).state, 'running');
    });

    it("a broken BMP in a slot ends the scene with status 1 and the reader's reason", async () => {
        const page = await h.freshProgram('zantrel');
        fs.writeFileSync(file('cut.bmp'), Buffer.from('BM this is no picture'));
        await choose(page, 'wood', 'cut.bmp');
        const end = await h.waitEnd(page);
        assert.equal(end.status, 1);
        assert.match(end.output, /^auxDIBImageLoadA: wood\.bmp: /);
        const reason = end.output.trim().replace(/^auxDIBImageLoadA: wood\.bmp: /, '');
        const message = await page.$eval('#pictures-message', (e) => e.textContent);
        assert.ok(message.includes('cut.bmp as wood.bmp') && message.includes(reason), message);
        assert.match(await page.$eval('#message-wood', (e) => e.textContent), /Refused/);
    });

    it('a file that is no picture is refused by the page, and the scene runs on', async () => {
        const page = await h.freshProgram('zantrel');
        fs.writeFileSync(file('notes.txt'), 'not a picture at all');
        // A new start would put a new canvas in this one's place.
        const canvas = await page.$('#canvas');
        const frames = await choose(page, 'glass', 'notes.txt');
        await page.waitForFunction(() => /not a picture/.test(document.getElementById('pictures-message').textContent));
        // The refusal can come before the scene's next frame: frames drawn after it, whatever
        // their pace, show whether it ran on.
        await h.waitFrames(page, 2);
        const state = await h.programState(page);
        assert.equal(state.state, 'running');
        assert.ok(await page.evaluate((f) => window.program.frames > f, frames), 'the scene was started again');
        assert.ok(await canvas.evaluate((c) => c === document.getElementById('canvas')),
                  'the scene was started again, on a new canvas');
    });
});
