// The page's side of scripts/web_fps: the game's frames a second in headless chromium with the
// CPU slowed by chromium's own emulation (a phone's slower core), one run per rate, each in a new
// page. A frame is one of the browser's animation frames, each of which runs one game frame; the
// first seconds (the level's loading) are left out. With --profile FILE the sampling profiler
// watches the measured seconds of the first run at each rate, written as FILE-<rate>x.cpuprofile
// (chromium's format), and its heaviest functions by their own time are printed.
// With --sites A,B the pages of several builds (their site folders) take turns as well, so that
// a before and an after are measured side by side.
// Usage: node fps.mjs --args 'GAME OPTIONS' --rates 1,4,6 --runs 3 [--skip S] [--profile FILE]
//                     [--sites DIR,DIR]
// Prints one JSON line per run: {"site": DIR, "rate": 4, "run": 1, "fps": 57.3, ...}
import { writeFileSync } from 'node:fs';
import { browser, open, serve, site } from './browser.mjs';

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const args = option('--args', '');
const rates = option('--rates', '1,4,6').split(',').map(Number);
const runs = Number(option('--runs', '3'));
const skipMs = Number(option('--skip', '4')) * 1000;
const profile = option('--profile', '');
const sites = option('--sites', site).split(',');

// Every animation frame's time, kept by the page from before the game's script runs.
function countFrames() {
  const times = (window.lanekeepFrameTimes = []);
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((t) => {
    times.push(performance.now());
    callback(t);
  });
}

// The functions that spent the most time themselves, by name (a wasm function keeps its name
// when the build asked for it), as shares of all samples.
function heaviest(cpuProfile, count = 15) {
  const byId = new Map(cpuProfile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const dt = cpuProfile.timeDeltas;
  let total = 0;
  cpuProfile.samples.forEach((id, i) => {
    const f = byId.get(id).callFrame;
    const name = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}`.trim();
    const ms = (dt[i] || 0) / 1000;
    self.set(name, (self.get(name) || 0) + ms);
    total += ms;
  });
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, count)
    .map(([name, ms]) => ({ name, ms: Math.round(ms), share: ms / total }));
}

async function measure(b, server, rate, run, name) {
  const page = await b.context.newPage();
  const printed = [];
  page.on('console', (m) => printed.push(m.text()));
  await page.addInitScript(countFrames);
  const cdp = await b.context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await open(page, server.url, args);
  const started = await page.evaluate(() => window.lanekeepPage.firstFrameMs);
  const profiling = profile && run === 1 && sites.length === 1;
  if (profiling) {
    await page.waitForFunction((at) => performance.now() >= at, started + skipMs,
      { timeout: 600000, polling: 100 });
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 500 });
    await cdp.send('Profiler.start');
  }
  await page.waitForFunction(() => window.lanekeepPage.runs === 1, null,
    { timeout: 900000, polling: 250 });
  let top = null;
  if (profiling) {
    const { profile: cpuProfile } = await cdp.send('Profiler.stop');
    writeFileSync(`${profile}-${rate}x.cpuprofile`, JSON.stringify(cpuProfile));
    top = heaviest(cpuProfile);
  }
  const { times, ended, code } = await page.evaluate(() => ({
    times: window.lanekeepFrameTimes,
    ended: window.lanekeepPage.endedMs,
    code: window.lanekeepPage.lastCode,
  }));
  await page.close();
  const seen = times.filter((t) => t >= started + skipMs && t <= ended);
  const frames = seen.length - 1;
  const spanMs = frames > 0 ? seen[seen.length - 1] - seen[0] : 0;
  const figures = { site: name, rate, run, code, frames, seconds: spanMs / 1000,
    fps: spanMs > 0 ? frames / (spanMs / 1000) : 0 };
  for (const line of printed) {
    const m = /^(frame ms median|frame ms p95|longest frame ms): ([0-9.]+)$/.exec(line);
    if (m) figures[m[1]] = Number(m[2]);
    const r = /renderer: (\S+)/.exec(line);
    if (r) figures.renderer = r[1];
  }
  if (top) figures.profile = top;
  return figures;
}

const servers = [];
for (const folder of sites) servers.push(await serve(folder));
const b = await browser({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
try {
  // Rates and sites take turns, so that a busier moment of the machine falls on all alike.
  for (let run = 1; run <= runs; run++)
    for (const rate of rates)
      for (let i = 0; i < sites.length; i++) {
        const figures = await measure(b, servers[i], rate, run, sites[i]);
        process.stdout.write(JSON.stringify(figures) + '\n');
      }
} finally {
  await b.close();
  for (const s of servers) s.stop();
}
