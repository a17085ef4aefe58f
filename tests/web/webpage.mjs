// The picture of a program's page for the README (scripts/docs --web-page): the scene's page
// opened from the disk in the tests' browser, in a viewport 1200 pixels wide, once its program
// holds still.
//   node tests/web/webpage.mjs OUT.png
import * as h from './harness.mjs';

const out = process.argv[2];
if (!out) {
    console.error('usage: node tests/web/webpage.mjs OUT.png');
    process.exit(2);
}
const browser = await h.launchBrowser();
try {
    const page = await h.openProgram(browser, 'zantrel');
    await page.setViewport({width: 1200, height: 900});
    // The canvas has the focus: without its ring the picture does not depend on that.
    await page.addStyleTag({content: '*:focus { outline: none !important; }'});
    await h.waitStill(page);
    // The focus on load scrolled the canvas into view: the page as it begins.
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: out});
    await page.close();
} finally {
    await h.closeBrowser(browser);
}
