// The pictures of a program's page for the README (scripts/docs --web-page): the scene's page
// opened from the disk in the tests' browser, once its program holds still, in a viewport 1200
// pixels wide, and on a phone (puppeteer's Pixel 5, at half its pixel density so that the
// picture stays small) as the page lands there: the window, its status and its keys.
//   node tests/web/webpage.mjs OUT.png PHONE.png
import {KnownDevices} from 'puppeteer-core';

import * as h from './harness.mjs';

const [out, phoneOut] = process.argv.slice(2);
if (!out || !phoneOut) {
    console.error('usage: node tests/web/webpage.mjs OUT.png PHONE.png');
    process.exit(2);
}
// The focus ring of the canvas, which has the focus: the pictures do not depend on that.
const noFocusRing = '*:focus { outline: none !important; }';
const browser = await h.launchBrowser();
try {
    const page = await h.openProgram(browser, 'zantrel', {viewport: {width: 1200, height: 900}});
    await page.addStyleTag({content: noFocusRing});
    await h.waitStill(page);
    // The page as it begins.
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({path: out});
    await page.close();

    const phone = KnownDevices['Pixel 5'];
    const device = {...phone, viewport: {...phone.viewport, deviceScaleFactor: 2}};
    const onPhone = await h.openProgram(browser, 'zantrel', {device});
    await onPhone.addStyleTag({content: noFocusRing});
    await h.stillAfterTaps(onPhone, ['88']);
    await onPhone.evaluate(() => document.getElementById('window').scrollIntoView({block: 'start'}));
    await onPhone.screenshot({path: phoneOut});
    await onPhone.close();
} finally {
    await h.closeBrowser(browser);
}
