// Opens pages of a folder in Debian's chromium, headless, as a Pixel 5 phone: the folder is
// served on the loopback address by a plain static server, chromium is driven by
// playwright-core (which downloads no browser of its own), and every console message and
// uncaught page error is kept for the test to read.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';
import { chromium, devices } from 'playwright-core';
import { startStaticServer } from './server.mjs';

/** The device every page is opened as: a touch phone, mobile layout, DPR 2.75. */
export const phone = devices['Pixel 5'];

// Flags for a machine whose network reaches no service of chromium's own: no background
// fetches, updates, sync, first-run pages or QUIC probes. WebGL runs on SwiftShader, the
// same software renderer on every machine with or without a GPU (--disable-gpu), which
// chromium gives WebGL only when told it may (--enable-unsafe-swiftshader).
export const chromiumFlags = [
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--disable-gpu',
  '--enable-unsafe-swiftshader',
];

/** The chromium to run: BRIMBLE_CHROMIUM when set, else chromium found on PATH. */
export function findChromium(env = process.env) {
  if (env.BRIMBLE_CHROMIUM) return env.BRIMBLE_CHROMIUM;
  const names = ['chromium', 'chromium-browser'];
  for (const folder of (env.PATH ?? '').split(path.delimiter).filter(Boolean)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not in this folder
      }
    }
  }
  throw new Error(
    'chromium not found on PATH: install Debian\'s chromium (scripts/deps-web) or set BRIMBLE_CHROMIUM',
  );
}

/** True when this process runs as root, where chromium's sandbox cannot start. */
export function runsAsRoot() {
  return process.getuid?.() === 0;
}

/**
 * Serves root and starts chromium with a Pixel 5 context. Resolves to a session:
 * open(relativeUrl) loads a page and resolves to it once loaded; messages and pageErrors
 * collect what every page said; close() ends the browser and the server. `route` goes to
 * the server (startStaticServer).
 */
export async function startPhoneSession(root, { extraFlags = [], route } = {}) {
  const server = await startStaticServer(root, { route });
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: findChromium(),
      headless: true,
      // playwright turns the sandbox off unless asked; chromium refuses it only to root.
      chromiumSandbox: !runsAsRoot(),
      args: [...chromiumFlags, ...extraFlags],
    });
  } catch (error) {
    await server.close();
    throw error;
  }
  const context = await browser.newContext({ ...phone });
  const messages = [];
  const pageErrors = [];
  const pageErrorsOf = new WeakMap();
  context.on('console', (message) => messages.push({ type: message.type(), text: message.text() }));
  context.on('weberror', (webError) => pageErrors.push(webError.error()));
  return {
    server,
    browser,
    context,
    messages,
    pageErrors,
    url: (relative) => new URL(relative, server.url).href,
    async open(relative) {
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(error));
      pageErrorsOf.set(page, errors);
      await page.goto(new URL(relative, server.url).href, { waitUntil: 'load' });
      return page;
    },
    /** Waits until predicate holds in the page; fails at once when the page throws. */
    async waitFor(page, predicate, { timeout = 15000 } = {}) {
      const errors = pageErrorsOf.get(page) ?? [];
      let onError;
      const thrown = new Promise((resolve, reject) => {
        onError = (error) => reject(new Error(`the page threw: ${error.message}`));
        if (errors.length) onError(errors[0]);
        page.on('pageerror', onError);
      });
      try {
        await Promise.race([page.waitForFunction(predicate, null, { timeout }), thrown]);
      } finally {
        page.off('pageerror', onError);
      }
    },
    async close() {
      await browser.close().catch(() => {});
      await server.close();
    },
  };
}
