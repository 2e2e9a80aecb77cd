// The page's side of scripts/web_measure: a run of the page in headless chromium at 1280x720
// with --timings, whose figures (the game's own, printed on the console) come out as JSON on
// stdout, with the time from the page's start to its first frame.
// Usage: node measure.mjs 'GAME OPTIONS'
import { browser, open, serve } from './browser.mjs';

const args = process.argv[2] || '';
const server = await serve();
const b = await browser({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
try {
  const page = await b.context.newPage();
  const printed = [];
  page.on('console', (m) => printed.push(m.text()));
  await open(page, server.url, args + ' --timings');
  await page.waitForFunction(() => window.lanekeepPage.runs === 1, null, { timeout: 600000 });
  const figures = await page.evaluate(() => ({
    pageFirstFrameMs: window.lanekeepPage.firstFrameMs,
    runMs: window.lanekeepPage.endedMs - window.lanekeepPage.firstFrameMs,
    renderer: null,
  }));
  for (const line of printed) {
    const m = /^([a-z0-9 ]+): ([0-9.]+)$/.exec(line);
    if (m) figures[m[1]] = Number(m[2]);
    const r = /renderer: (\S+)/.exec(line);
    if (r) figures.renderer = r[1];
  }
  if (figures.frames > 1) figures.fps = (figures.frames - 1) / (figures.runMs / 1000);
  process.stdout.write(JSON.stringify(figures) + '\n');
} finally {
  await b.close();
  server.stop();
}
