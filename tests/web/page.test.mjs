// The page in a real browser (Debian's chromium, headless, in a touch phone's shape): played by
// taps, saves kept across visits, a hidden page pausing the battle, the end screen, and a
// recording that the desktop replays to the same state.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  browser, coloursShown, object, open, press, root, serve, state, until, watchErrors,
} from './browser.mjs';

const out = process.env.LK_WEB_TEST_OUT || join(root, 'build-web', 'web-test');
const desktop = process.env.LK_DESKTOP || join(root, 'build', 'lanekeep');
let server;

before(async () => {
  mkdirSync(out, { recursive: true });
  server = await serve();
});
after(() => server && server.stop());

const archers = (d) => d.objects.filter((o) => o.activeInHierarchy && /^archer\d+$/.test(o.path));

test('taps go from the menu to an archer in level 1; back and a hidden page pause the battle',
  async () => {
  const b = await browser();
  try {
    // As a phone's browser does (headless chromium lets sound start at once), sound is held
    // until the page lets it go.
    await b.context.addInitScript(() => {
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
    });
    const page = await b.context.newPage();
    const errors = watchErrors(page);
    await open(page, server.url);
    const sound = () => page.evaluate(() => window.Module.SDL2.audioContext.state);
    assert.equal(await page.evaluate(() => window.lanekeepPage.phone), true);
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'suspended');
    await press(page, 'Menu/Pages/MainPage/Buttons/Play', 'the levels',
      (d) => object(d, 'Popups/LevelSelect/Card/lvlpanel1/Level1'));
    assert.equal(await sound(), 'running', 'the first tap lets the sound start');
    assert.ok(await page.evaluate(() => document.fullscreenElement), 'a phone goes full screen');
    await press(page, 'Popups/LevelSelect/Card/lvlpanel1/Level1', 'level 1',
      (d) => d.scene.name === 'Level1');
    await press(page, 'Battle/HUD/UnitBar/Archer/Level1', 'an archer',
      (d) => archers(d).length > 0);

    const shot = await page.screenshot({ path: join(out, 'phone.png') });
    assert.ok(coloursShown(shot) > 50, 'the canvas shows next to nothing');
    // The picture fills the screen at twice the pixels too, out to its far corner.
    const { width, height } = page.viewportSize();
    const corner = await page.screenshot({
      clip: { x: width / 2, y: height / 2, width: width / 2, height: height / 2 } });
    assert.ok(coloursShown(corner) > 10, 'the picture leaves the far corner of the screen empty');

    // The back gesture is the back key: Escape, which pauses a battle.
    await page.goBack();
    await until(page, 'the pause', (d) => object(d, 'Battle/Panels/PausePanel'));
    await press(page, 'Battle/Panels/PausePanel/Card/Continue', 'the battle again',
      (d) => !object(d, 'Battle/Panels/PausePanel') && d.timeScale > 0);

    // Hidden as a phone's home button hides it; the game pauses as Escape pauses it.
    await page.evaluate(() => {
      for (const [key, value] of [['visibilityState', 'hidden'], ['hidden', true]])
        Object.defineProperty(document, key, { value, configurable: true });
      document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
    });
    const paused = await until(page, 'the pause', (d) => object(d, 'Battle/Panels/PausePanel') && d);
    assert.equal(paused.timeScale, 0);
    await page.evaluate(() => {
      for (const key of ['visibilityState', 'hidden']) delete document[key];
      document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
    });
    await page.waitForTimeout(500);
    assert.ok(object(await state(page), 'Battle/Panels/PausePanel'), 'Continue resumes, not the page');
    assert.deepEqual(errors, []);
  } finally {
    await b.close();
  }
});

test('a win in one visit is still there in the next, though the tab closed at once', async () => {
  const b = await browser();
  try {
    const first = await b.context.newPage();
    const errors = watchErrors(first);
    await open(first, server.url, '--bot campaign --pref gameSpeed=3 --seed 7');
    await until(first, 'the first win', (d) => d.prefs.currentLVL && d.prefs.currentLVL.value >= 2,
      120);
    await first.close();

    const next = await b.context.newPage();
    watchErrors(next);
    await open(next, server.url);
    const d = await until(next, 'the menu', (s) => s.scene.name === 'MainMenu' && s);
    assert.ok(d.prefs.currentLVL && d.prefs.currentLVL.value >= 2, JSON.stringify(d.prefs));
    assert.equal(d.prefs.stars1 && d.prefs.stars1.value > 0, true);
    // The store keeps a rollback journal there: its folder is the one file, no WAL beside it.
    const kept = await next.evaluate(() => new Promise((resolve, reject) => {
      const opened = indexedDB.open('/save/lanekeep');
      opened.onerror = () => reject(opened.error);
      opened.onsuccess = () => {
        const keys = opened.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
      };
    }));
    assert.deepEqual(kept.filter((k) => k.includes('prefs')), ['/save/lanekeep/prefs.sqlite']);
    assert.deepEqual(errors, []);
  } finally {
    await b.close();
  }
});

test('a recorded run ends on "tap to play again", and the desktop replays it to the same dump',
  async () => {
    const b = await browser();
    const dir = mkdtempSync(join(tmpdir(), 'lanekeep-replay-'));
    try {
      const page = await b.context.newPage();
      const errors = watchErrors(page);
      await open(page, server.url, '--level 1 --bot greedy --seed 3 --seconds 12 --record run.json');
      // R offers the recording so far.
      await page.waitForTimeout(1000);
      const [early] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('r')]);
      const partial = JSON.parse(readFileSync(await early.path(), 'utf8'));
      assert.ok(partial.frames > 0 && partial.frames < 720, `frames ${partial.frames}`);
      await page.waitForFunction(() => window.lanekeepPage.runs === 1, null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.lanekeepPage.lastCode), 0);
      assert.ok(await page.isVisible('text=tap to play again'));
      const pageDump = await page.evaluate(() => window.Module.lanekeep.state());

      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.click('#save-recording'),
      ]);
      assert.equal(download.suggestedFilename(), 'run.json');
      const recording = join(dir, 'run.json');
      await download.saveAs(recording);
      const replayed = join(dir, 'replayed.json');
      execFileSync(desktop, ['--replay', recording, '--dump', replayed], { stdio: 'pipe' });
      writeFileSync(join(out, 'page-dump.json'), pageDump);
      assert.ok(readFileSync(replayed, 'utf8') === pageDump,
        `the replay's dump differs: compare ${replayed} with ${join(out, 'page-dump.json')}`);

      // The tap starts the game anew, as it was asked for.
      await page.waitForTimeout(400);
      await page.touchscreen.tap(450, 100);
      await until(page, 'a new run', (d) => d.scene.name === 'Level1' && d.frame > 0 && d.frame < 300);
      assert.ok(await page.isHidden('text=tap to play again'));
      assert.deepEqual(errors, []);
    } finally {
      await b.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });

test('quitting from the menu shows the end screen, and a tap plays again', async () => {
  const b = await browser();
  try {
    const page = await b.context.newPage();
    const errors = watchErrors(page);
    await open(page, server.url);
    await press(page, 'Menu/Pages/MainPage/Buttons/Quit', 'the question',
      (d) => object(d, 'Popups/QuitConfirm/Card/Yes'));
    await press(page, 'Popups/QuitConfirm/Card/Yes', 'the end', (d) => d.quit);
    await page.waitForFunction(() => window.lanekeepPage.runs === 1, null, { timeout: 30000 });
    assert.ok(await page.isVisible('text=tap to play again'));
    assert.ok(await page.isHidden('#save-recording'), 'no recording was asked for');
    await page.waitForTimeout(400);
    await page.touchscreen.tap(450, 100);
    await until(page, 'the menu again', (d) => d.scene.name === 'MainMenu' && object(d,
      'Menu/Pages/MainPage/Buttons/Play'));
    assert.deepEqual(errors, []);
  } finally {
    await b.close();
  }
});

test('the page follows a phone turned upright and back, and asks to turn it', async () => {
  const b = await browser();
  try {
    const page = await b.context.newPage();
    const errors = watchErrors(page);
    await open(page, server.url);
    await page.setViewportSize({ width: 412, height: 915 });
    await until(page, 'the upright shape', (d) => d.screen.size[0] === 412 && d.screen.size[1] === 915);
    await page.waitForTimeout(300);
    const upright = await page.screenshot({ path: join(out, 'phone-upright.png') });
    // The bar above the game holds the hint; without it the bar is one black.
    assert.ok(coloursShown(upright, 0, 0.25) > 3, 'no hint to turn the phone');
    await page.setViewportSize({ width: 915, height: 412 });
    await until(page, 'the landscape shape', (d) => d.screen.size[0] === 915 && d.screen.size[1] === 412);
    await press(page, 'Menu/Pages/MainPage/Buttons/Play', 'the levels',
      (d) => object(d, 'Popups/LevelSelect/Card/lvlpanel1/Level1'));
    assert.deepEqual(errors, []);
  } finally {
    await b.close();
  }
});

test('a browser that refuses its storage plays from memory and says so once', async () => {
  const b = await browser();
  try {
    await b.context.addInitScript(() => {
      const refusing = { open() { throw new DOMException('refused', 'SecurityError'); } };
      Object.defineProperty(window, 'indexedDB', { get: () => refusing });
    });
    const page = await b.context.newPage();
    const errors = watchErrors(page);
    const said = [];
    page.on('console', (m) => { if (/keeps no saves/.test(m.text())) said.push(m.text()); });
    await open(page, server.url);
    await press(page, 'Menu/Pages/MainPage/Buttons/Play', 'the levels',
      (d) => object(d, 'Popups/LevelSelect/Card/lvlpanel1/Level1'));
    assert.ok(await page.isVisible('text=Progress will not be saved'));
    assert.equal(said.length, 1, said.join('\n'));
    assert.match(said[0], /SecurityError/);
    assert.deepEqual(errors, []);
  } finally {
    await b.close();
  }
});

test('options that cannot start a run are shown on the end screen', async () => {
  const b = await browser();
  try {
    const page = await b.context.newPage();
    await open(page, server.url, '--level nope');
    await page.waitForFunction(() => window.lanekeepPage.runs === 1, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.lanekeepPage.lastCode), 2);
    assert.match(await page.textContent('#why'), /--level: expected an integer/);
    assert.doesNotMatch(await page.textContent('#why'), /usage/);
    assert.ok(await page.isVisible('text=the game could not start'));
  } finally {
    await b.close();
  }
});
