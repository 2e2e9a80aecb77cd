// What the page's browser tests share: the page served by scripts/serve_web, Debian's chromium
// driven by playwright-core in a touch phone's shape, and a look at what the page shows.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = process.env.LK_WEB_SITE || join(root, 'build-web', 'site');

export const phone = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2,
  hasTouch: true, isMobile: true };

// The chromium a user has: LK_CHROMIUM, else the one on PATH.
export function chromiumPath() {
  if (process.env.LK_CHROMIUM) return process.env.LK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/web_test installs Debian\'s)');
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The page served on localhost by the project's own script (another build's site folder when
// given); stop() ends it.
export async function serve(folder = site) {
  const port = await freePort();
  const child = spawn(join(root, 'scripts', 'serve_web'), ['--port', String(port), '--site', folder],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  let said = '';
  child.stderr.on('data', (d) => { said += d; });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    if (child.exitCode !== null) throw new Error('serve_web stopped: ' + said);
    try {
      if ((await fetch(url + 'index.html')).ok) break;
    } catch { /* not up yet */ }
    await new Promise((r) => setTimeout(r, 100));
  }
  return { url, stop: () => child.kill() };
}

// A browser with its own new profile; close() removes the profile.
export async function browser(shape = phone) {
  const profile = mkdtempSync(join(tmpdir(), 'lanekeep-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    acceptDownloads: true,
    ...shape,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Everything the page says on its console that is an error, and every error it throws.
export function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push('thrown: ' + e.message));
  return errors;
}

// Opens the page, with the game's options as page arguments, and waits for its first frame.
export async function open(page, url, args = '') {
  const query = args ? '?args=' + encodeURIComponent(args) : '';
  await page.goto(url + 'index.html' + query);
  await page.waitForFunction(() => window.lanekeepPage && window.lanekeepPage.firstFrameMs,
    null, { timeout: 60000 });
}

export async function state(page) {
  return JSON.parse(await page.evaluate(() => window.Module.lanekeep.state()));
}

export function object(dump, path) {
  return dump.objects.find((o) => o.path === path && o.activeInHierarchy);
}

// Waits until `test(dump)` holds, reading the game's state every few tenths of a second.
export async function until(page, what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const dump = await state(page);
    const found = test(dump);
    if (found) return found;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what} (scene ${dump.scene.name})`);
    await page.waitForTimeout(250);
  }
}

// A finger's tap on the middle of what the game drew at `path`, once it is on screen.
export async function tap(page, path, seconds = 30) {
  const o = await until(page, path, (d) => {
    const found = object(d, path);
    return found && found.screenRect ? found : null;
  }, seconds);
  const [x, y, w, h] = o.screenRect;
  await page.touchscreen.tap(x + w / 2, y + h / 2);
}

// Taps `path` until `done(dump)` holds: a panel that just opened, or one still sliding in, lets a
// tap pass, as it does for a player; so does a unit button before its gold is there.
// A tap may take longer than the half second to show (a scene still loading on a slow machine)
// and take its button away: so each try waits for either the result or the button.
export async function press(page, path, what, done, tries = 40) {
  for (let i = 0; i < tries; i++) {
    const next = await until(page, path, (d) => {
      const found = done(d);
      if (found) return { found };
      const o = object(d, path);
      return o && o.screenRect ? { o } : null;
    });
    if (next.found) return next.found;
    const [x, y, w, h] = next.o.screenRect;
    await page.touchscreen.tap(x + w / 2, y + h / 2);
    await page.waitForTimeout(500);
  }
  throw new Error(`tapping ${path} never brought ${what}`);
}

// How many colours a PNG shows, over a grid of its pixels (8-bit RGB or RGBA, not interlaced),
// in its rows from `top` to `bottom` (shares of its height).
export function coloursShown(png, top = 0, bottom = 1) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString('ascii', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('an unexpected PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      line[i] = (line[i] + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
    }
    rows.push(line);
    previous = line;
  }
  const seen = new Set();
  for (let y = Math.floor(top * height); y < Math.floor(bottom * height); y += 8)
    for (let x = 0; x < width; x += 8) {
      const i = x * channels;
      seen.add((rows[y][i] << 16) | (rows[y][i + 1] << 8) | rows[y][i + 2]);
    }
  return seen.size;
}
