// The page on screens of other shapes than the Pixel 5's, for docs/web.md: a tall phone
// (1080 x 2340 pixels), a taller one (1440 x 3200) and a tablet held landscape (2560 x 1600),
// each a viewport at its device pixel ratio, and the tall phone once more with its whole
// screen given as the frame (what the launch's own rules make of it); saved at CSS size. Run
// after make web-build:
//   node tests/web/tools/screenshots.mjs [OUTPUT_FOLDER]   (default docs/screenshots)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumFlags, findChromium, runsAsRoot } from '../support/browser.mjs';
import { site } from '../support/game.mjs';
import { startStaticServer } from '../support/server.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const output = path.resolve(process.argv[2] ?? path.join(root, 'docs/screenshots'));
const screens = [
  { name: 'web-1080x2340', viewport: { width: 393, height: 851 }, ratio: 2.75, mobile: true },
  { name: 'web-1080x2340-frame-given', viewport: { width: 393, height: 851 }, ratio: 2.75, mobile: true,
    query: '&frame=1080x2340' },
  { name: 'web-1440x3200', viewport: { width: 480, height: 1067 }, ratio: 3, mobile: true },
  { name: 'web-tablet-landscape', viewport: { width: 1280, height: 800 }, ratio: 2, mobile: true },
];

const server = await startStaticServer(site);
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
  chromiumSandbox: !runsAsRoot(), args: chromiumFlags });
try {
  for (const screen of screens) {
    const context = await browser.newContext({ viewport: screen.viewport, deviceScaleFactor: screen.ratio,
      isMobile: screen.mobile, hasTouch: true });
    const page = await context.newPage();
    await page.goto(server.url + 'index.html?seed=3' + (screen.query ?? ''));
    await page.waitForFunction(() => window.brimbleFirstFrameMs > 0, null, { timeout: 30000 });
    await page.waitForTimeout(1500);
    const facts = await page.evaluate(() => [canvas.width, canvas.height, window.brimbleProfile]);
    await page.screenshot({ path: path.join(output, screen.name + '.png'), scale: 'css' });
    console.log(`${screen.name}: canvas ${facts[0]}x${facts[1]}, profile ${facts[2]}`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
