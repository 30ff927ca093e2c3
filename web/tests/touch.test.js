// A game played by touch alone on a phone held sideways: the page's own buttons stand in for the
// keys (Space starts level 1, P pauses, Space goes on, M silences), a finger dragged over the
// picture steers the paddle by the drag's own length, a tap serves; the picture fits the screen
// with its proportions, nothing scrolls. The game, recorded, replays on the desktop's replay tool
// with the figures the page's own replay gives. Touch emulation is Chromium's (DevTools).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support.js');

const DESKTOP = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
const GAME = path.join(DESKTOP, 'game');
const PHONE = { width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const PORTRAIT = { width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: false };
const SOUND_FILE = '/pavolta/game/son.txt';
// Puppeteer emulates a phone's touch screen over Chromium's DevTools protocol only.
const TOUCH = { skip: s.FIREFOX && 'touch emulation is Chromium\'s (DevTools protocol) only' };

let browser, server, address;
test.before(async () => {
  server = await s.serve();
  browser = await s.launch();
  address = `http://127.0.0.1:${server.address().port}/`;
});
test.after(async () => {
  await browser.close();
  server.close();
});

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function phonePage(viewport, query) {
  const { context, page, problems } = await s.freshPage(browser, address + (query || ''), (page) =>
    page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) Mobile' }));
  await s.until(page, () => window.Module && Module.pavoltaBoxOpen, 120, 'the thanks box');
  await page.tap('#box .box-ok');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  return { context, page, problems };
}

// The paddle's span on the canvas: the longest run of its orange body along one of the rows it
// runs in (a capsule or an atom passing by is much shorter), or null.
async function paddle(page) {
  const p = await s.canvasPixels(page);
  let best = null;
  for (let y = 540; y < 566; ++y)
    for (let x = 0, run = 0; x <= p.width; ++x) {
      const at = (y * p.width + x) * 4;
      if (x < p.width && p.rgba[at] > 150 && p.rgba[at + 1] < 110 && p.rgba[at + 2] < 90) {
        run += 1;
      } else {
        if (run >= 30 && (!best || run > best.right - best.left + 1)) best = { left: x - run, right: x - 1 };
        run = 0;
      }
    }
  return best && { left: best.left, right: best.right, centre: (best.left + best.right) / 2 };
}

// Teal pixels of the ball just above the paddle: the ball still waits on it to be served.
async function ballOnPaddle(page, at) {
  const p = await s.canvasPixels(page);
  let teal = 0;
  for (let y = 520; y < 548; ++y)
    for (let x = Math.max(0, Math.round(at.left)); x <= Math.min(p.width - 1, Math.round(at.right)); ++x) {
      const i = (y * p.width + x) * 4;
      if (p.rgba[i + 2] > 90 && p.rgba[i + 1] > 70 && p.rgba[i] < 80) teal += 1;
    }
  return teal > 40;
}

async function canvasDigest(page) {
  const pixels = await s.canvasPixels(page);
  return require('crypto').createHash('sha1').update(Buffer.from(pixels.rgba)).digest('hex');
}

async function changes(page, from, bound) {
  for (let i = 0; i < bound; ++i) {
    await pause(50);
    if ((await canvasDigest(page)) !== from) return true;
  }
  return false;
}

function box(page, selector) {
  return page.evaluate((selector) => {
    const r = document.querySelector(selector).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  }, selector);
}

test('the page fits a phone either way up, with buttons of a thumb\'s size beside the picture', TOUCH, async () => {
  for (const viewport of [PHONE, PORTRAIT]) {
    const { context, page, problems } = await phonePage(viewport);
    const picture = await box(page, '#canvas');
    const shown = await page.evaluate(() => ({ width: canvas.width, height: canvas.height,
                                               scroll: [window.scrollX, window.scrollY],
                                               page: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
                                               touchAction: getComputedStyle(document.body).touchAction,
                                               select: getComputedStyle(document.body).userSelect }));
    const where = `${viewport.width} x ${viewport.height}`;
    assert.ok(picture.left >= 0 && picture.top >= 0 && picture.right <= viewport.width + 0.5 &&
              picture.bottom <= viewport.height + 0.5, `the picture is on the screen at ${where}`);
    assert.ok(Math.abs(picture.width / picture.height - shown.width / shown.height) < 0.01, 'proportions kept');
    assert.ok(picture.width >= viewport.width * 0.55 || picture.height >= viewport.height * 0.3, 'the picture is large');
    assert.deepStrictEqual(shown.scroll, [0, 0]);
    assert.ok(shown.page[0] <= viewport.width && shown.page[1] <= viewport.height, 'nothing to scroll');
    assert.strictEqual(shown.touchAction, 'none');
    assert.strictEqual(shown.select, 'none');
    const buttons = await page.$$eval('#keys button, #keys-toggle, #sets-open', (all) => all.map((b) => {
      const r = b.getBoundingClientRect();
      return { key: b.dataset.key || b.id, label: b.getAttribute('aria-label') || b.textContent, width: r.width, height: r.height,
               left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }));
    assert.deepStrictEqual(buttons.map((b) => b.key),
                           ['sets-open', 'Space', 'KeyC', 'KeyP', 'KeyM', 'PageUp', 'PageDown', 'F11', 'keys-toggle']);
    for (const b of buttons) {
      assert.ok(b.width >= 44 && b.height >= 44, `${b.key} is ${b.width} x ${b.height}`);
      assert.ok(b.label && b.label.length > 1, `${b.key} is labelled`);
      assert.ok(b.right <= picture.left || b.left >= picture.right || b.bottom <= picture.top || b.top >= picture.bottom,
                `${b.key} lies beside the picture, not over it`);
      assert.ok(b.right <= viewport.width && b.bottom <= viewport.height, `${b.key} is on the screen`);
    }
    assert.deepStrictEqual(problems, []);
    await context.close();
  }
});

test('a mouse and keyboard player sees no buttons until he asks for them', async () => {
  const { context, page } = await s.freshPage(browser, address);
  await s.until(page, () => window.Module && Module.pavoltaBoxOpen, 120, 'the thanks box');
  assert.strictEqual(await page.evaluate(() => document.getElementById('keys').hidden), true);
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  // Tab reaches the toggle, Enter on it shows the buttons, which Tab then reaches too.
  await page.evaluate(() => canvas.focus());
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'keys-toggle');
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.evaluate(() => document.getElementById('keys').hidden), false);
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.evaluate(() => document.activeElement.dataset.key), 'Space');
  const picture = await box(page, '#canvas');
  assert.deepStrictEqual([picture.width, picture.height], [800, 592], 'the picture keeps its size on a large screen');
  await context.close();
});

test('a game by touch alone: buttons, a drag that steers, a tap that serves; it replays on the desktop', TOUCH, async () => {
  const { context, page, problems } = await phonePage(PHONE, '?record');
  assert.strictEqual(await page.evaluate(() => document.getElementById('keys').hidden), false, 'the buttons are shown');
  const soundBefore = await page.evaluate((file) => {
    try { return new TextDecoder().decode(Module.FS.readFile(file)); } catch (e) { return ''; }
  }, SOUND_FILE);

  await page.tap('#keys [data-key="Space"]');
  const inPlay = Date.now() + 60000;
  let start = null;
  while (!(start = await paddle(page))) {
    assert.ok(Date.now() < inPlay, 'level 1 is shown after the on-screen Space');
    await pause(100);
  }
  assert.ok(await ballOnPaddle(page, start), 'the ball waits on the paddle');

  // A drag of 100 CSS pixels over the picture shown at `scale`: the paddle goes as far over it.
  const picture = await box(page, '#canvas');
  const scale = picture.width / 800;
  const drag = 100;
  const x0 = picture.left + 60, y0 = picture.top + picture.height * 0.4;
  await page.touchscreen.touchStart(x0, y0);
  for (let step = 1; step <= 10; ++step) {
    await page.touchscreen.touchMove(x0 + (drag * step) / 10, y0 + step);
    await pause(20);
  }
  await page.touchscreen.touchEnd();
  const expected = start.centre + drag / scale;
  let moved = null;
  const steered = Date.now() + 30000;
  // Until the paddle has come to rest where the drag took it.
  for (let last = null; ; last = moved) {
    moved = await paddle(page);
    if (moved && last && moved.centre === last.centre && Math.abs(moved.centre - expected) <= 3) break;
    assert.ok(Date.now() < steered, `the paddle went from ${start.centre} to ${moved && moved.centre}, not ${expected}`);
    await pause(100);
  }
  assert.ok(await ballOnPaddle(page, moved), 'a drag does not serve');

  // A tap serves.
  await page.touchscreen.tap(picture.left + picture.width / 2, picture.top + picture.height / 3);
  await s.until(page, async () => true, 1, 'a frame');
  const served = Date.now() + 30000;
  while (await ballOnPaddle(page, moved)) {
    assert.ok(Date.now() < served, 'the tap served the ball');
    await pause(100);
  }
  const landed = await paddle(page);
  assert.ok(landed && Math.abs(landed.centre - moved.centre) <= 1,
            `where the finger tapped did not move the paddle (${moved.centre}, then ${landed && landed.centre})`);

  // P pauses: the picture stands still; Space goes on.
  await page.tap('#keys [data-key="KeyP"]');
  await pause(400);
  const paused = await canvasDigest(page);
  assert.strictEqual(await changes(page, paused, 10), false, 'the game stands still after the on-screen P');
  await page.tap('#keys [data-key="Space"]');
  assert.ok(await changes(page, paused, 60), 'the on-screen Space ends the pause');

  // M silences, the choice written as the key writes it.
  await page.tap('#keys [data-key="KeyM"]');
  const soundAfter = await s.until(page, (file, before) => {
    try {
      const now = new TextDecoder().decode(Module.FS.readFile(file));
      return now !== before && now;
    } catch (e) { return false; }
  }, 30, 'the sound choice', SOUND_FILE, soundBefore);
  assert.match(soundAfter, /^0/);
  await pause(500);

  await page.keyboard.press('Escape');  // a phone has no Esc; the test ends the game to get its recording
  await s.until(page, () => Module.pavoltaEnded, 30, 'the game to end');
  const recording = await s.until(page, async () => {
    const link = document.querySelector('#ended .box-download');
    if (link.hidden || !link.href) return null;
    return Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
  }, 30, 'the download');
  assert.deepStrictEqual(problems, []);
  await context.close();

  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-touch-'));
  try {
    const file = path.join(scratch, 'toucher.pavrec');
    fs.writeFileSync(file, Buffer.from(recording));
    const report = execFileSync(path.join(GAME, 'pavolta-replay'), [file, '--dir', GAME],
                                { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const expectedLines = report.split('\n').filter((line) => line.length > 0);
    assert.ok(expectedLines.some((line) => line.startsWith('level 1 ')), 'the recording holds play on level 1');
    server.extra = { '/scratch/toucher.pavrec': file };
    const checked = await browser.newPage();
    await checked.goto(address + '?replay=scratch/toucher.pavrec&check');
    await s.until(checked, () => window.Module && Module.pavoltaEnded, 120, 'the page replay to end');
    const figures = await checked.evaluate(() => Module.pavoltaFigures || '');
    await checked.close();
    assert.deepStrictEqual(figures.split('\n').filter((line) => line.length > 0), expectedLines);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

// The free paddle follows the pointer's height: a finger moved up or down moves that height by the
// finger's own motion over the picture, as the mouse does.
test('a finger moved up and down moves the height the free paddle follows', TOUCH, async () => {
  const { context, page, problems } = await phonePage(PHONE);
  await page.tap('#keys [data-key="Space"]');
  const inPlay = Date.now() + 60000;
  while (!(await paddle(page))) {
    assert.ok(Date.now() < inPlay, 'level 1 is shown after the on-screen Space');
    await pause(100);
  }
  const picture = await box(page, '#canvas');
  const scale = picture.width / 800;
  const height = () => page.evaluate(() => Module._web_pointer_y());
  const before = await height();
  const drag = -60;  // up: the pointer starts at the paddle's line, near the bottom
  const x0 = picture.left + picture.width / 2, y0 = picture.top + picture.height * 0.6;
  await page.touchscreen.touchStart(x0, y0);
  for (let step = 1; step <= 10; ++step) {
    await page.touchscreen.touchMove(x0, y0 + (drag * step) / 10);
    await pause(20);
  }
  await page.touchscreen.touchEnd();
  const expected = before + drag / scale;
  await s.until(page, (wanted) => Math.abs(Module._web_pointer_y() - wanted) <= 3, 30,
                `the pointer's height to go from ${before} to about ${expected}`, expected);
  assert.deepStrictEqual(problems, []);
  await context.close();
});
