// The page's frame bench: the game's page with the bot playing, beside the bare WebGL page
// (bare/) drawing a canvas of the same size, each in a chromium of its own as a Pixel 5, one
// after the other in each run. For each: a warm-up, then a measured stretch in which the CPU
// time of chromium's processes (the page's, the GPU's and the browser's, from /proc; one
// chromium runs at a time) and the
// animation frames shown are counted. Then the first frame's time after the address was
// opened and the bytes fetched before it, gzipped as a server would send them. The table
// gives min / median / max over the runs and the game's CPU over the bare page's, run by run.
//
//   node bench/web/run.mjs [--runs N] [--warmup S] [--measure S] [--site DIR]
//
// The site is build/web (make web-build). Chromium draws WebGL with SwiftShader, in software,
// so the figures are this machine's processor, not a phone's GPU.
import { readFileSync, readdirSync } from 'node:fs';
import { mkdtemp, rm, symlink } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from '../../tests/web/node_modules/playwright-core/index.mjs';
import { chromiumFlags, findChromium, phone, runsAsRoot } from '../../tests/web/support/browser.mjs';
import { startStaticServer } from '../../tests/web/support/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = { runs: 5, warmup: 3, measure: 10, site: path.resolve(here, '../../build/web') };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options)) {
    console.error(`web bench: unknown option ${process.argv[i]}`);
    process.exit(2);
  }
  options[name] = name === 'site' ? path.resolve(process.argv[i + 1]) : Number(process.argv[i + 1]);
}

const ticksPerSecond = 100; // USER_HZ, the unit of /proc/PID/stat's times

// utime + stime of every process under `root` (not counting root itself), in seconds.
function cpuSecondsOfTree(root) {
  const parents = new Map();
  const times = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, ticks] of times) {
    for (let p = parents.get(pid) ?? 0; p > 1; p = parents.get(p) ?? 0) {
      if (p === root) {
        total += ticks;
        break;
      }
    }
  }
  return total / ticksPerSecond;
}

async function measure(server, address, isGame) {
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
    chromiumSandbox: !runsAsRoot(), args: chromiumFlags });
  try {
    const context = await browser.newContext({ ...phone });
    const page = await context.newPage();
    const opened = Date.now();
    const fetched = [];
    page.on('request', (request) => fetched.push({ url: request.url(), at: Date.now() - opened }));
    await page.goto(server.url + address);
    await page.waitForFunction(isGame ? () => window.brimbleFirstFrameMs > 0 : () => window.frames > 0, null,
      { timeout: 30000 });
    const firstFrameMs = isGame ? await page.evaluate(() => window.brimbleFirstFrameMs) : null;
    const canvas = await page.evaluate(() => [canvas.width, canvas.height]);
    await page.evaluate(() => {
      window.shown = 0;
      const count = () => {
        window.shown++;
        requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
    });
    await page.waitForTimeout(options.warmup * 1000);
    // Chromium is this process's child: its processes are the ones under this one.
    const pid = process.pid;
    const cpuBefore = cpuSecondsOfTree(pid);
    const framesBefore = await page.evaluate(() => window.shown);
    const start = process.hrtime.bigint();
    await page.waitForTimeout(options.measure * 1000);
    const framesAfter = await page.evaluate(() => window.shown);
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const cpu = (cpuSecondsOfTree(pid) - cpuBefore) / seconds;
    return { cpu, fps: (framesAfter - framesBefore) / seconds, firstFrameMs, canvas, fetched };
  } finally {
    await browser.close();
  }
}

// Bytes of everything the page fetched before its first frame, gzipped (-6, a server's
// usual level).
function gzippedBefore(fetched, untilMs, serverUrl) {
  let total = 0;
  const counted = new Set();
  for (const { url, at } of fetched) {
    if (at > untilMs || !url.startsWith(serverUrl + 'game/') || counted.has(url)) continue;
    counted.add(url);
    const file = path.join(options.site, decodeURIComponent(new URL(url).pathname).replace(/^\/game\//, ''));
    try {
      total += gzipSync(readFileSync(path.join(file.endsWith('/') ? file + 'index.html' : file))).length;
    } catch {
      // a request the server answered with an error
    }
  }
  return total;
}

const spread = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
};
const show = (values, digits) => {
  const { min, median, max } = spread(values);
  return `${median.toFixed(digits)} (${min.toFixed(digits)}–${max.toFixed(digits)})`;
};

const root = await mkdtemp(path.join(tmpdir(), 'brimble-web-bench-'));
await symlink(options.site, path.join(root, 'game'));
await symlink(path.join(here, 'bare'), path.join(root, 'bare'));
const server = await startStaticServer(root);
try {
  const results = [];
  for (let run = 0; run < options.runs; run++) {
    const game = await measure(server, `game/index.html?autoplay&seed=${run + 1}`, true);
    const bare = await measure(server, `bare/index.html?frame=${game.canvas[0]}x${game.canvas[1]}`, false);
    const bytes = gzippedBefore(game.fetched, game.firstFrameMs, server.url);
    results.push({ game, bare, ratio: game.cpu / bare.cpu, bytes });
    console.log(`run ${run + 1}: game ${game.cpu.toFixed(3)} CPU s/s ${game.fps.toFixed(1)} fps, ` +
      `bare ${bare.cpu.toFixed(3)} CPU s/s ${bare.fps.toFixed(1)} fps, ratio ${(game.cpu / bare.cpu).toFixed(2)}, ` +
      `first frame ${game.firstFrameMs.toFixed(0)} ms, ${(bytes / 1048576).toFixed(2)} MiB gzipped before it`);
  }
  const canvas = results[0].game.canvas;
  console.log(`\nThe page as a Pixel 5 (canvas ${canvas[0]} x ${canvas[1]}), ${options.runs} runs, ` +
    `${options.warmup} s warm-up, ${options.measure} s measured; median (min–max):`);
  console.log(`| what | game | bare WebGL page | goal |`);
  console.log(`|---|---|---|---|`);
  console.log(`| CPU seconds a second (chromium's processes) | ${show(results.map((r) => r.game.cpu), 3)} | ${show(results.map((r) => r.bare.cpu), 3)} | |`);
  console.log(`| the game's CPU over the bare page's, run by run | ${show(results.map((r) => r.ratio), 2)} × | | ≤ 1.5 × |`);
  console.log(`| frames a second | ${show(results.map((r) => r.game.fps), 1)} | ${show(results.map((r) => r.bare.fps), 1)} | ≥ 58 |`);
  console.log(`| first frame after the address was opened | ${show(results.map((r) => r.game.firstFrameMs), 0)} ms | | ≤ 1500 ms |`);
  console.log(`| fetched before the first frame, gzipped | ${show(results.map((r) => r.bytes / 1048576), 2)} MiB | | ≤ 4 MiB |`);
} finally {
  await server.close();
  await rm(root, { recursive: true, force: true });
}
