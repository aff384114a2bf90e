// The game's page for the tests: where the built site and the native program are (make
// test-web says; by default the trees `make web-build` and `make play` make), opening the
// page until its first frame, reading the summary line it prints, and running the native
// program for the same options.
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

/** The built page's folder (BRIMBLE_WEB_SITE, default build/web). */
export const site = process.env.BRIMBLE_WEB_SITE ?? path.join(root, 'build/web');
/** The native program to compare with (BRIMBLE_NATIVE, default build/play/brimble). */
export const nativeProgram = process.env.BRIMBLE_NATIVE ?? path.join(root, 'build/play/brimble');

/** Fails with what to run when the page or the program has not been built. */
export function checkBuilt() {
  for (const [what, file, make] of [
    ['the page', path.join(site, 'index.html'), 'make web-build'],
    ['the native program', nativeProgram, 'make play'],
  ]) {
    if (!existsSync(file)) throw new Error(`${what} is not built (${file}): run ${make}`);
  }
}

/** Opens index.html with `query` and waits for its first frame (or its error). */
export async function openGame(session, query = '') {
  const before = summariesOf(session.messages).length;
  const page = await session.open('index.html' + query);
  page.summariesBefore = before;
  await session.waitFor(page, () => window.brimbleFirstFrameMs > 0 || document.querySelector('#status.error'), {
    timeout: 30000,
  });
  return page;
}

/** The summaries (parsed) the page has printed to the console so far, oldest first. */
export function summariesOf(messages) {
  return messages
    .filter((m) => m.type === 'log' && m.text.startsWith('{"frame"'))
    .map((m) => JSON.parse(m.text));
}

/** Waits until the page has printed its `count`th summary since openGame(); resolves to it. */
export async function waitForSummary(session, page, count = 1, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const found = summariesOf(session.messages).slice(page.summariesBefore ?? 0);
    if (found.length >= count) return found[count - 1];
    if (Date.now() - start > timeout) throw new Error('no summary from the page within ' + timeout + ' ms');
    await page.waitForTimeout(100);
  }
}

/** Runs the native program headless with `args` in a scratch data folder; its summary. */
export async function runNative(args, { screenshot } = {}) {
  const data = await mkdtemp(path.join(tmpdir(), 'brimble-native-'));
  try {
    const extra = screenshot ? ['--screenshot', screenshot] : [];
    const { stdout } = await promisify(execFile)(nativeProgram, ['--headless', '--data', data, ...args, ...extra], {
      timeout: 60000,
    });
    return JSON.parse(stdout.trim().split('\n').pop());
  } finally {
    await rm(data, { recursive: true, force: true });
  }
}

/** Makes the page hidden or shown, as a tab behind another or a locked phone does: the
 * browser's own visibility cannot be changed from outside in headless chromium, so the page's
 * document says it is hidden and the change is dispatched where the browser dispatches it. */
export async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
  }, hidden);
}
