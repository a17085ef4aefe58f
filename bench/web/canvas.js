// The canvas's pixels of each docs picture's moment, as the bench build of the web edition
// draws it in Chromium: to tell that a change to the layer leaves every pixel as it was.
//
// Usage: node canvas.js CHROMIUM PAGES_DIR OUT_DIR
//
// For each line of docs/pictures.txt whose program has no animation of its own (the court's
// ball never holds still), types the keys into the program's page of the bench build, group by
// group, each once the canvas holds still, and writes the canvas it holds still on to
// OUT_DIR/NAME.rgba (RGBA, bottom row first). Compare two such folders with cmp.
'use strict';

const fs = require('fs');
const path = require('path');
const {openPage, withBrowser} = require('./cdp');

const [chromium, pagesDir, outDir] = process.argv.slice(2);
if (!outDir) {
    console.error('Usage: node canvas.js CHROMIUM PAGES_DIR OUT_DIR');
    process.exit(2);
}
const pictures = fs.readFileSync(path.join(__dirname, '../../docs/pictures.txt'), 'utf8')
                     .split('\n').filter((line) => line.trim() && !line.startsWith('#'))
                     .map((line) => line.trim().split(/\s+/))
                     .filter(([, , , options]) => !options)
                     .map(([name, program, keys]) => ({name, program, keys}));

// The canvas once two frames drawn 300 ms apart are the same. The page goes on drawing its
// own frames meanwhile: the scene finds a hit only in a frame that it draws.
async function still(page) {
    let last = null;
    for (let tries = 0; tries < 60; ++tries) {
        const now = await page.evaluate('gl11Bench.pixels()');
        if (now === last) return Buffer.from(now, 'base64');
        last = now;
        await new Promise((r) => setTimeout(r, 300));
    }
    throw new Error('the canvas never holds still');
}

fs.mkdirSync(outDir, {recursive: true});
withBrowser(chromium, 'canvas', async (browser) => {
    for (const picture of pictures) {
        const page = await openPage(browser,
            'file://' + path.resolve(pagesDir, picture.program + '.html'));
        await page.waitFor('window.gl11Bench && window.program && window.program.frames >= 1',
                           `${picture.program}'s first frame`);
        await still(page);
        for (const group of picture.keys === '-' ? [] : picture.keys.split('|')) {
            for (const key of group)
                await page.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', ` +
                                    `{key: ${JSON.stringify(key)}}))`);
            await still(page);
        }
        fs.writeFileSync(path.join(outDir, picture.name + '.rgba'), await still(page));
        console.error(`  ${picture.name}`);
    }
});
