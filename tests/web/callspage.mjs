// The picture of a page with its calls shown, for the README (scripts/docs --web-page): the
// scene's page in the tests' browser, 1200 pixels wide, two steps forward ("88", the target in
// view), its next frame's calls shown and the target's glBegin ... glEnd chosen, from the top
// of the window and the panel to the end of the state beside the list.
//   node tests/web/callspage.mjs OUT.png
import * as h from './harness.mjs';

const out = process.argv[2];
if (!out) {
    console.error('usage: node tests/web/callspage.mjs OUT.png');
    process.exit(2);
}
const browser = await h.launchBrowser();
try {
    const page = await h.openProgram(browser, 'zantrel');
    await page.setViewport({width: 1200, height: 1600});
    await page.addStyleTag({content: '*:focus { outline: none !important; }'});
    await h.stillAfter(page, ['88']);
    await page.click('#show-calls');
    await page.waitForFunction(() => document.querySelector('#calls-frame li') !== null &&
                                     !document.getElementById('show-calls').disabled);
    const target = await page.evaluate(() => window.program.calls().frame.calls.findIndex(
        (c, k, all) => c.text === 'glBegin(GL_QUADS)' && all[k + 1].text === 'glTexCoord2f(0, 0)' &&
                       all[k + 2].text === 'glVertex3f(-3, 0, -20)'));
    await page.click(`#calls-frame [data-call="${target}"]`);
    // The pointer off the list, so that no line shows as hovered.
    await page.mouse.move(0, 0);
    await page.evaluate(() => window.scrollTo(0, 0));
    const top = await page.$eval('main', (e) => e.getBoundingClientRect().top);
    const bottom = await page.$eval('#calls-state', (e) => e.getBoundingClientRect().bottom + 8);
    await page.screenshot({path: out, clip: {x: 0, y: top, width: 1200, height: bottom - top}});
    await page.close();
} finally {
    await h.closeBrowser(browser);
}
