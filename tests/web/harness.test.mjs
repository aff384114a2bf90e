// The browser harness itself: a page served on loopback, opened in headless chromium as a
// Pixel 5, touched, drawn with WebGL and read back from a screenshot; and what a failing
// page says reaches the test.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { phone, startPhoneSession } from './support/browser.mjs';
import { decodePng, pixelAt } from './support/png.mjs';
import { resolveRequestPath, startStaticServer } from './support/server.mjs';

const pages = path.join(path.dirname(fileURLToPath(import.meta.url)), 'pages');
const scale = phone.deviceScaleFactor;

// Colours compared to within rounding: the page gives them as floats.
function assertColour(actual, expected, where) {
  const wanted = expected.map((c) => Math.round(c * 255));
  for (let i = 0; i < 3; i++) {
    assert.ok(Math.abs(actual[i] - wanted[i]) <= 2, `${where}: ${actual} is not ${wanted}`);
  }
}

describe('a page in chromium as a phone', () => {
  let session;
  before(async () => {
    session = await startPhoneSession(pages);
  });
  after(async () => {
    await session?.close();
  });

  test('a touch draws where the finger was, in WebGL, and the screenshot shows it', async () => {
    const page = await session.open('selftest/');
    await session.waitFor(page, () => window.selftest);
    const device = await page.evaluate(() => ({
      ratio: devicePixelRatio,
      width: innerWidth,
      touchPoints: navigator.maxTouchPoints,
      isolated: crossOriginIsolated,
      renderer: window.selftest.renderer,
      colours: [window.selftest.background, window.selftest.touchColour],
    }));
    assert.equal(device.ratio, scale);
    assert.equal(device.width, phone.viewport.width);
    assert.ok(device.touchPoints > 0, 'the page sees a touch screen');
    assert.equal(device.isolated, false, 'served without cross-origin isolation, as the game is');
    assert.match(device.renderer, /\S/);

    const finger = { x: 100, y: 150 };
    await page.touchscreen.tap(finger.x, finger.y);
    await session.waitFor(page, () => window.selftest.touches.length === 1);
    assert.deepEqual(await page.evaluate(() => window.selftest.touches), [finger]);

    const shot = decodePng(await page.screenshot());
    assert.equal(shot.width, Math.round(phone.viewport.width * scale));
    const [background, touchColour] = device.colours;
    assertColour(pixelAt(shot, finger.x * scale, finger.y * scale), touchColour, 'under the finger');
    assertColour(pixelAt(shot, 300 * scale, 600 * scale), background, 'away from it');

    assert.ok(session.messages.some((m) => m.text.startsWith('selftest ready')));
    assert.deepEqual(session.pageErrors, []);
    await page.close();
  });

  test('what a failing page logs and throws is collected', async () => {
    const page = await session.open('broken/');
    const logged = () =>
      session.messages.some((m) => m.type === 'error' && m.text === 'broken page: about to throw');
    const thrown = () => session.pageErrors.some((e) => e.message === 'broken page threw');
    // The browser's events may reach this process a moment after the load.
    for (let waited = 0; waited < 5000 && !(logged() && thrown()); waited += 50) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.ok(logged(), 'the console line is collected');
    assert.ok(thrown(), 'the uncaught error is collected');
    await assert.rejects(session.waitFor(page, () => false), /the page threw: broken page threw/);
    await page.close();
  });
});

describe('the static server', () => {
  let root;
  let server;
  before(async () => {
    root = await mkdtemp(path.join(tmpdir(), 'brimble-web-'));
    await writeFile(path.join(root, 'game.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
    server = await startStaticServer(root);
  });
  after(async () => {
    await server?.close();
    await rm(root, { recursive: true, force: true });
  });

  test('serves WebAssembly with its type and without isolation headers', async () => {
    const response = await fetch(new URL('game.wasm', server.url));
    assert.equal(response.status, 200);
    assert.equal(response.headers.get('content-type'), 'application/wasm');
    assert.equal(response.headers.get('cross-origin-opener-policy'), null);
    assert.equal(response.headers.get('cross-origin-embedder-policy'), null);
    assert.equal((await response.arrayBuffer()).byteLength, 8);
  });

  test('answers a missing file with 404', async () => {
    const response = await fetch(new URL('nothing.wasm', server.url));
    assert.equal(response.status, 404);
  });

  test('never serves a file outside its folder', () => {
    const cases = [
      ['/game.wasm', path.join('/srv/page', 'game.wasm')],
      ['/', path.join('/srv/page', 'index.html')],
      ['/a/../game.wasm', path.join('/srv/page', 'game.wasm')],
      ['/%2e%2e/secret', path.join('/srv/page', 'secret')],
      ['/..%2fsecret', null],
      ['/%00', null],
      ['/%E0%A4%A', null],
    ];
    for (const [request, expected] of cases) {
      assert.equal(resolveRequestPath('/srv/page', request), expected, request);
    }
  });
});
