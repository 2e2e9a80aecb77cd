// The page plays offline: a first visit on localhost installs the service worker, then with the
// network cut (the browser offline and the server gone) a reload still starts the game; a new
// build of the page served later replaces the cached one. Serves a copy of build-web/site
// (scripts/web; LK_WEB_SITE names another) and drives Debian's chromium (LK_CHROMIUM).
// Run: cd tests/web && npm install && npm test
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const built = process.env.LK_WEB_SITE || path.join(repo, 'build-web/site');
const browser_path = process.env.LK_CHROMIUM || '/usr/bin/chromium';
const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};

// The page's files, served as they are on disk at each request, with no HTTP caching.
function serve(root, port = 0) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).slice(1);
    const file = path.join(root, rel || 'index.html');
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'content-type': kTypes[path.extname(file)] || 'application/octet-stream',
      'cache-control': 'no-cache',
    });
    res.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

function stamp(site) {
  execFileSync('cmake', [`-DSITE=${site}`, `-DTEMPLATE=${path.join(repo, 'web/sw.js')}`, '-P',
    path.join(repo, 'cmake/web_stamp.cmake')], { stdio: 'pipe' });
  return /const VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1];
}

// How many colours the page shows: a started game draws thousands, a blank or loading page few.
async function colours_on_screen(page) {
  const shot = (await page.screenshot()).toString('base64');
  const counter = await page.context().newPage();
  try {
    return await counter.evaluate(async (png) => {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(image, 0, 0);
      const px = ctx.getImageData(0, 0, image.width, image.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return seen.size;
    }, shot);
  } finally {
    await counter.close();
  }
}

async function until(what, check, tries = 120) {
  for (let i = 0; i < tries; ++i) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 500));
  }
  assert.fail(`gave up waiting: ${what}`);
}

async function starts(page) {
  let colours = 0;
  await until('the game drawing on the page', async () => (colours = await colours_on_screen(page)) > 500);
  return colours;
}

function cached_names(page) {
  return page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('lanekeep-')));
}

describe('the page offline', () => {
  let site, profile, server, port, context, page;
  const errors = [];

  before(async () => {
    assert.ok(fs.existsSync(path.join(built, 'lanekeep.wasm')), `no page at ${built}: run scripts/web`);
    site = fs.mkdtempSync(path.join(os.tmpdir(), 'lk-offline-site-'));
    fs.cpSync(built, site, { recursive: true });
    stamp(site);
    server = await serve(site);
    port = server.address().port;
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lk-offline-profile-'));
    context = await chromium.launchPersistentContext(profile, {
      executablePath: browser_path,
      headless: true,
      chromiumSandbox: process.getuid() !== 0, // root cannot use the sandbox
      viewport: { width: 1280, height: 720 },
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
    page = context.pages()[0] || (await context.newPage());
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  });

  after(async () => {
    if (context) await context.close();
    if (server) {
      server.close();
      server.closeAllConnections();
    }
    for (const dir of [site, profile]) if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });

  async function cut_network() {
    await context.setOffline(true);
    const closed = new Promise((r) => server.close(r));
    server.closeAllConnections(); // the browser keeps its connections alive
    await closed;
  }

  async function restore_network() {
    server = await serve(site, port); // the same origin: the same port
    await context.setOffline(false);
  }

  test('after a first visit the page starts with the network cut', async () => {
    const version = stamp(site);
    await page.goto(`http://127.0.0.1:${port}/index.html`);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await until('this version cached', async () =>
      (await cached_names(page)).join() === `lanekeep-${version}`);
    await starts(page);

    await cut_network();
    await page.reload();
    assert.ok((await starts(page)) > 500);
    assert.deepEqual(errors, []);
  });

  test('a new version replaces the cached one', async () => {
    fs.appendFileSync(path.join(site, 'index.html'), '\n<!-- lanekeep offline test: v2 -->\n');
    const version = stamp(site);
    await restore_network();
    await page.reload();
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await until('only the new version cached', async () =>
      (await cached_names(page)).join() === `lanekeep-${version}`);

    await cut_network();
    await page.reload();
    await starts(page);
    const served = await page.evaluate(async () => (await fetch('index.html')).text());
    assert.match(served, /offline test: v2/);
    assert.deepEqual(errors, []);
  });
});
