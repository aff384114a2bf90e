// The game's page in chromium as a Pixel 5 phone, against the native program: the home
// screen is drawn as the native one draws the same frame, a real touch on play starts a
// game, a seeded bot game ends as the native one does, the best survives a crash and a
// reload, share offers its score card as a download, the page plays offline after one
// visit, and a hidden page is the game in the background. No page error in any of them.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { startPhoneSession } from './support/browser.mjs';
import { checkBuilt, openGame, runNative, setHidden, site, summariesOf, waitForSummary } from './support/game.mjs';
import { decodePng } from './support/png.mjs';

// What a summary says of the game itself (not of the machine: memory, clocks).
const gameFields = ['frame', 'design', 'visible', 'profile', 'searchPaths', 'frames', 'scene', 'state', 'score', 'best', 'egg'];
function gameOf(summary) {
  return Object.fromEntries(gameFields.map((field) => [field, summary[field]]));
}

// Mean difference of two pictures over the part both cover, per channel, 0 to 255. A
// screenshot of a canvas of fractional CSS size may hold a column or two more or less, and
// of the page around it, which follows the frame's colours: a margin of 3 pixels is left out.
function meanDifference(a, b) {
  const width = Math.min(a.width, b.width) - 3;
  const height = Math.min(a.height, b.height) - 3;
  assert.ok(Math.abs(a.width - b.width) <= 2 && Math.abs(a.height - b.height) <= 2,
    `${a.width}x${a.height} and ${b.width}x${b.height} are the same size`);
  let total = 0;
  for (let y = 3; y < height; y++) {
    for (let x = 3; x < width; x++) {
      const i = (y * a.width + x) * a.channels;
      const j = (y * b.width + x) * b.channels;
      for (let c = 0; c < 3; c++) total += Math.abs(a.pixels[i + c] - b.pixels[j + c]);
    }
  }
  return total / ((width - 3) * (height - 3) * 3);
}

// The names of the files IndexedDB holds for the data folder `folder` (run in the page).
function storedFiles(folder) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open(folder);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const keys = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.sort());
      keys.onerror = () => reject(keys.error);
    };
  });
}

describe('the game in a phone\'s browser', () => {
  let session;
  let scratch;
  before(async () => {
    checkBuilt();
    scratch = await mkdtemp(path.join(tmpdir(), 'brimble-web-'));
    session = await startPhoneSession(site);
  });
  after(async () => {
    await session?.close();
    await rm(scratch, { recursive: true, force: true });
  });
  afterEach(async () => {
    // A page left open holds the data folder's lock, which the next page would wait for.
    for (const open of session.context.pages()) await open.close();
    assert.deepEqual(session.pageErrors.map(String), [], 'no page error');
    // (A picture opened as a page asks for /favicon.ico, which the site has no need of.)
    const errors = session.messages.filter((m) => m.type === 'error').map((m) => m.text);
    const favicon = session.server.requests.includes('/favicon.ico');
    assert.deepEqual(errors.filter((text) => !(favicon && /status of 404/.test(text))), [], 'no error in the console');
  });

  test('the home screen is drawn at the phone\'s pixels, close to the native picture of that frame', async () => {
    const page = await openGame(session, '?seed=3');
    const canvas = await page.evaluate(() => [canvas.width, canvas.height, window.brimbleProfile]);
    assert.deepEqual(canvas, [1080, 1920, 'iphone6plus'], 'a Pixel 5 gets the 9:16 frame of its width');
    // The canvas's own pixels: its CSS box is a fraction of a pixel larger.
    const box = await page.locator('canvas').boundingBox();
    const ratio = await page.evaluate(() => devicePixelRatio);
    const shot = decodePng(await page.screenshot({ clip: { x: box.x, y: box.y, width: 1080 / ratio, height: 1920 / ratio } }));
    const nativeFile = path.join(scratch, 'home.png');
    await runNative(['--seed', '3', '--frames', '1', '--frame', '1080x1920'], { screenshot: nativeFile });
    const native = decodePng(await readFile(nativeFile));
    // The clouds drift between the page's first frame and the screenshot: close, not equal.
    const difference = meanDifference(shot, native);
    assert.ok(difference < 6, `the page's home screen differs from the native one by ${difference.toFixed(1)} a channel`);
    await page.close();
  });

  test('a bad option in the address is said on the page, in the option table\'s words', async () => {
    const page = await session.open('index.html?autoplay&seed=five');
    await session.waitFor(page, () => document.querySelector('#status.error'));
    const shown = await page.evaluate(() => document.getElementById('status').textContent);
    assert.match(shown, /--seed wants a whole number, not "five"/);
    const said = session.messages.filter((m) => m.type === 'error');
    assert.ok(said.some((m) => m.text.includes('--seed wants a whole number')), 'and in the console');
    // The error this test asked for is not one the others may leave.
    session.messages.splice(0, session.messages.length, ...session.messages.filter((m) => m.type !== 'error'));
    await page.close();
  });

  test('a real touch on play starts a game', async () => {
    const page = await openGame(session, '?seed=4&frames=400');
    // The sign-in the home screen asks for covers it for a moment first.
    await page.waitForFunction(() => window.brimbleFrames > 150);
    const box = await page.locator('canvas').boundingBox();
    // The play button sits in the middle of the screen, 55 % of the way down.
    await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.55);
    const summary = await waitForSummary(session, page);
    assert.equal(summary.scene, 'game');
    assert.ok(['Init', 'Playing', 'Over'].includes(summary.state));
    await page.close();
  });

  test('a seeded bot game ends as the native one, and every file it wrote is in IndexedDB', async () => {
    const page = await openGame(session, '?autoplay&seed=5&frames=600&frame=1080x1920');
    const web = await waitForSummary(session, page);
    const native = await runNative(['--autoplay', '--seed', '5', '--frames', '600', '--frame', '1080x1920']);
    assert.deepEqual(gameOf(web), gameOf(native));
    assert.ok(web.best > 0, 'the bot scored');
    assert.equal(web.bestSaved, true);
    await page.waitForFunction(() => window.brimbleEnded && window.brimbleDataSaved);
    // Each under its own name: the store whole in one file, the leaderboard renamed over its
    // temporary, nothing left half-way.
    const stored = await page.evaluate(storedFiles, '/bot-data');
    assert.deepEqual(stored.filter((name) => !name.endsWith('.lock')),
      ['/bot-data/UserDefault.sqlite', '/bot-data/gpg-leaderboards.txt']);
    await page.close();
  });

  test('the best survives a crash of the page, and the reload reads it back', async () => {
    const blank = await session.open('icon-256.png');
    await blank.evaluate(() => new Promise((resolve) => {
      const deleting = indexedDB.deleteDatabase('/bot-data');
      deleting.onsuccess = deleting.onerror = resolve;
    }));
    await blank.close();
    const page = await openGame(session, '?autoplay&seed=5&frame=1080x1920');
    // By then the bot has scored (4 by frame 600, as above); nothing ends the run or hides
    // the page, so only the writes after each frame can have kept it.
    await page.waitForFunction(() => window.brimbleFrames > 700 && window.brimbleDataSaved, null, { timeout: 30000 });
    const crashed = new Promise((resolve) => page.once('crash', resolve));
    const cdp = await session.context.newCDPSession(page);
    cdp.send('Page.crash').catch(() => {}); // answered by no one: the page is gone
    await crashed;
    const again = await openGame(session, '?autoplay&seed=6&frames=30&frame=1080x1920');
    const summary = await waitForSummary(session, again);
    assert.ok(summary.best >= 4, `the best after the crash is ${summary.best}`);
    await again.close();
  });

  test('a hidden page is the game in the background: stopped under the paused sign, input dropped', async () => {
    const page = await openGame(session, '?seed=7&frames=400');
    await page.waitForFunction(() => window.brimbleFrames > 30);
    const shown = decodePng(await page.locator('canvas').screenshot());
    await setHidden(page, true);
    const hidden = await waitForSummary(session, page, 1);
    assert.equal(hidden.scene, 'home', 'a summary on every page hide');
    // A tap that reaches the hidden page never starts a game.
    const box = await page.locator('canvas').boundingBox();
    await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.55);
    const framesHidden = await page.evaluate(() => window.brimbleFrames);
    await page.waitForTimeout(300);
    const still = decodePng(await page.locator('canvas').screenshot());
    await page.waitForTimeout(300);
    const stillLater = decodePng(await page.locator('canvas').screenshot());
    assert.equal(meanDifference(still, stillLater), 0, 'nothing moves while hidden');
    const veiled = meanDifference(shown, still);
    assert.ok(veiled > 20, `the paused sign's veil darkens the still picture (${veiled.toFixed(1)} a channel)`);
    await setHidden(page, false);
    const ended = await waitForSummary(session, page, 2);
    assert.equal(ended.scene, 'home', 'the tap made while hidden was dropped');
    assert.ok(framesHidden < 400);
    await page.close();
  });

  test('share at the end of a real game offers the score card as a download, kept nowhere else', async () => {
    const page = await openGame(session, '?seed=9');
    await page.waitForFunction(() => window.brimbleFrames > 150);
    const box = await page.locator('canvas').boundingBox();
    await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.55); // play
    // Taps on the share button's place: jumps while the game lasts (a tap anywhere is one),
    // until a jump misses and the game-over screen's share button takes one.
    const downloaded = page.waitForEvent('download', { timeout: 60000 });
    let shared = false;
    downloaded.then(() => (shared = true), () => {});
    for (let tap = 0; tap < 100 && !shared; tap++) {
      await page.waitForTimeout(450);
      await page.touchscreen.tap(box.x + box.width * 0.75, box.y + box.height * 0.71);
    }
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /^brimble-score-\d+\.png$/);
    const card = decodePng(await readFile(await download.path()));
    assert.deepEqual([card.width, card.height], [1080, 1920], 'the card is the frame\'s picture');
    await page.waitForFunction(() => window.brimbleDataSaved);
    const stored = await page.evaluate(storedFiles, '/data');
    assert.deepEqual(stored.filter((name) => name.includes('brimble-score')), [], 'not kept in IndexedDB');
    assert.equal(await page.evaluate(() => FS.readdir('/tmp').some((name) => name.includes('brimble-score'))), false,
      'nor in the page\'s memory');
    await page.close();
  });

  test('after one visit the page plays with the network gone', async () => {
    const page = await openGame(session, '?seed=8');
    const profile = await page.evaluate(() => window.brimbleProfile);
    await page.waitForFunction(
      async (pack) => navigator.serviceWorker.controller !== null && (await caches.match('packs/' + pack + '.data')) !== undefined,
      profile,
      { timeout: 20000, polling: 200 },
    );
    await session.context.setOffline(true);
    try {
      await page.reload();
      await session.waitFor(page, () => window.brimbleFirstFrameMs > 0 || document.querySelector('#status.error'));
      assert.equal(await page.evaluate(() => document.querySelector('#status.error')), null);
    } finally {
      await session.context.setOffline(false);
    }
    await page.close();
  });
});
