// The page's HTTP client (engine/io/HttpClientWeb.cpp) in chromium as a phone, through the
// HTTP probe (tests/web/programs/http-probe): each request works or fails with a clean error,
// its call-back runs once and only once, none hangs, and a client destroyed with requests
// out calls nothing back. No page error in any of it.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startPhoneSession } from './support/browser.mjs';
import { bigBodyBytes, closedPortUrl, probeRoutes, smallBody, startOtherOrigin } from './support/http-routes.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
/** The browser tests' programs (BRIMBLE_WEB_PROGRAMS; `make test-web` builds them). */
const programs = process.env.BRIMBLE_WEB_PROGRAMS ?? path.join(root, 'build/web-tree/web-test-programs');

// Long enough for any request here to end by its own timeout, short enough that a hang fails.
const answeredWithin = 20000;
// A failure before any answer the page may read: refused, a redirect loop, another
// origin's answer without CORS. Never taken for a timeout, nor for an HTTP status.
const noAnswer = /^the request failed: /;
const timedOut = 'the request timed out after 1 s';

// What each request should come back with; `settings` are the request's own (the probe's
// "URL timeout=S max-body=N").
function requestCases({ other, closed }) {
  const ok = { succeed: true, responseCode: 200, error: '', body: smallBody };
  return [
    { name: 'a small body', path: 'ok', want: ok },
    { name: 'no content', path: 'empty', want: { succeed: true, responseCode: 204, error: '', bodyBytes: 0 } },
    { name: 'not found', path: 'missing', want: { succeed: false, responseCode: 404, error: 'HTTP status 404' } },
    { name: 'a body over the limit', path: 'big', settings: 'max-body=4095',
      want: { succeed: false, responseCode: 200, error: /larger than/, bodyBytes: 0 } },
    { name: 'a body at the limit', path: 'big', settings: 'max-body=4096',
      want: { succeed: true, responseCode: 200, error: '', bodyBytes: bigBodyBytes } },
    { name: 'a server that never answers', path: 'silent', settings: 'timeout=1',
      want: { succeed: false, responseCode: 0, error: timedOut, bodyBytes: 0 } },
    { name: 'an answer that stops halfway', path: 'stalls', settings: 'timeout=1',
      want: { succeed: false, responseCode: 0, error: timedOut, bodyBytes: 0 } },
    // 4294968 s is more milliseconds than 32 bits hold: wrapped, it would be 704 ms.
    { name: 'a timeout longer than the browser\'s timer counts', path: 'slow', settings: 'timeout=4294968', want: ok },
    { name: 'a redirect', path: 'redirect', want: ok },
    { name: 'a redirect loop', path: 'loop', want: { succeed: false, responseCode: 0, error: noAnswer } },
    { name: 'a closed port', url: closed, want: { succeed: false, responseCode: 0, error: noAnswer } },
    { name: 'another origin without CORS', url: other + 'closed',
      want: { succeed: false, responseCode: 0, error: noAnswer, bodyBytes: 0 } },
    { name: 'another origin that allows it', url: other + 'open', want: ok },
    { name: 'not http', url: 'ftp://127.0.0.1/x', want: { succeed: false, error: 'only http and https addresses are allowed' } },
    { name: 'a timeout under a second', path: 'ok', settings: 'timeout=0',
      want: { succeed: false, error: 'timeouts must be at least one second' } },
  ];
}

function probeAddress(args) {
  return 'http-probe/index.html?' + args.map((arg) => 'arg=' + encodeURIComponent(arg)).join('&');
}

// The probe's JSON lines since the page was opened.
function linesOf(session, page) {
  return session.messages
    .slice(page.messagesBefore)
    .filter((m) => m.type === 'log' && m.text.startsWith('{'))
    .map((m) => JSON.parse(m.text));
}

async function openProbe(session, args) {
  const before = session.messages.length;
  const page = await session.open(probeAddress(args));
  page.messagesBefore = before;
  return page;
}

async function waitForLine(session, page, predicate, timeout = answeredWithin) {
  for (const start = Date.now(); !linesOf(session, page).some(predicate);) {
    if (session.pageErrors.length) throw new Error(`the page threw: ${session.pageErrors[0].message}`);
    if (Date.now() - start > timeout) throw new Error(`the probe said nothing of the kind within ${timeout} ms`);
    await page.waitForTimeout(50);
  }
  return linesOf(session, page).find(predicate);
}

// Lets the probe's frame loop run `count` more times: anything late would show by then.
function animationFrames(page, count) {
  return page.evaluate((left) => new Promise((resolve) => {
    const step = () => (--left > 0 ? requestAnimationFrame(step) : resolve());
    requestAnimationFrame(step);
  }), count);
}

function assertAnswer(line, want, name) {
  for (const [field, expected] of Object.entries(want)) {
    if (expected instanceof RegExp) assert.match(line[field], expected, `${name}: ${field}`);
    else assert.equal(line[field], expected, `${name}: ${field}`);
  }
  if (!line.succeed) assert.notEqual(line.error, '', `${name}: a failure says why`);
}

describe('HTTP in a phone\'s browser', () => {
  let session;
  let routes;
  let other;
  before(async () => {
    const probe = path.join(programs, 'http-probe', 'http_probe.js');
    if (!existsSync(probe)) throw new Error(`the HTTP probe is not built (${probe}): run make test-web`);
    routes = probeRoutes();
    other = await startOtherOrigin();
    session = await startPhoneSession(programs, { route: routes.route });
    // Counts the browser's requests that have ended, whatever the program did with them.
    await session.context.addInitScript(() => {
      window.requestsEnded = 0;
      const send = XMLHttpRequest.prototype.send;
      XMLHttpRequest.prototype.send = function (...args) {
        this.addEventListener('loadend', () => window.requestsEnded++);
        return send.apply(this, args);
      };
    });
  });
  after(async () => {
    await session?.close();
    await other?.close();
  });
  afterEach(async () => {
    for (const open of session.context.pages()) await open.close();
    assert.deepEqual(session.pageErrors.map(String), [], 'no page error');
  });

  test('every request works or fails cleanly, and is called back once', async () => {
    const cases = requestCases({ other: other.url, closed: await closedPortUrl() });
    const args = cases.map((c) => [c.url ?? session.url('/http/' + c.path), c.settings].filter(Boolean).join(' '));
    const page = await openProbe(session, args);
    const done = await waitForLine(session, page, (line) => line.done);
    await animationFrames(page, 20);
    assert.deepEqual(done, { done: true, sent: cases.length, calledBack: cases.length, pending: 0 });
    const answers = linesOf(session, page).filter((line) => 'tag' in line);
    cases.forEach((c, index) => {
      const mine = answers.filter((line) => line.tag === String(index));
      assert.equal(mine.length, 1, `${c.name}: called back once (${JSON.stringify(mine)})`);
      assert.equal(mine[0].url, args[index].split(' ')[0], `${c.name}: the response carries its request`);
      assertAnswer(mine[0], c.want, c.name);
    });
    assert.equal(answers.length, cases.length);
  });

  test('a client destroyed with its requests out calls nothing back', async () => {
    const page = await openProbe(session, ['--destroy=sent', session.url('/http/held'), session.url('/http/ok')]);
    await routes.held;
    routes.release();
    await session.waitFor(page, () => window.requestsEnded === 2, { timeout: answeredWithin });
    await animationFrames(page, 20);
    assert.deepEqual(linesOf(session, page), [{ destroyed: 'sent', pending: 2 }]);
  });

  test('a client destroyed with a completion waiting in the queue calls nothing back', async () => {
    const page = await openProbe(session, ['--destroy=queued', session.url('/http/ok')]);
    await waitForLine(session, page, (line) => line.done);
    await animationFrames(page, 20);
    assert.deepEqual(linesOf(session, page), [
      { destroyed: 'queued', pending: 1 },
      { done: true, sent: 1, calledBack: 0 },
    ]);
  });
});
