// A game played through the page's own input, as a player would: the thanks box is the page's
// dialog and Return closes it, Space starts play, a click launches the ball and takes the
// pointer, a speed key changes the setting, which a reload finds again in the browser's storage.
// The keys the game reads never reach the browser's own shortcuts, and a browser that keeps
// nothing gets the speed file's box and plays on.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support.js');

const START_BOUND_S = 120;
const SPEED_FILE = '/store/config/pavolta/vitesse.txt';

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

// A fresh page in a browser profile of its own (storage included).
async function freshPage(setUp) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const problems = [];
  const alerts = [];
  page.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('dialog', (dialog) => { alerts.push(dialog.message()); dialog.accept(); });
  if (setUp) await setUp(page);
  await page.goto(address);
  return { context, page, problems, alerts };
}

async function openBox(page) {
  await s.until(page, () => window.Module && Module.pavoltaBoxOpen, START_BOUND_S, 'a box');
  return page.evaluate(() => ({
    title: document.querySelector('#box .box-title').textContent,
    text: document.querySelector('#box .box-text').textContent,
    shown: !document.getElementById('box').hidden,
  }));
}

// Share of the canvas band where level 1's bricks lie (rows at 145..175, columns 205..587) that
// is lit: the title screen leaves it dark but for a few stars.
async function brickBandLit(page) {
  const pixels = await s.canvasPixels(page);
  let lit = 0, all = 0;
  for (let y = 148; y < 172; ++y)
    for (let x = 210; x < 580; ++x) {
      const at = (y * pixels.width + x) * 4;
      all += 1;
      if (pixels.rgba[at] + pixels.rgba[at + 1] + pixels.rgba[at + 2] > 150) lit += 1;
    }
  return lit / all;
}

function speedFile(page) {
  return page.evaluate((file) => {
    try { return Array.from(Module.FS.readFile(file)).join(','); } catch (e) { return null; }
  }, SPEED_FILE);
}

test('a played session: box, Space, launch, speed key, and the setting kept across a reload', async () => {
  const { context, page, problems, alerts } = await freshPage();
  const box = await openBox(page);
  assert.deepStrictEqual([box.title, box.shown], ['yeeeeeha !', true]);
  assert.match(box.text, /^Special remerciements au beta-testeurs\n/);
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen && document.getElementById('box').hidden, 30, 'the box to close');
  await s.until(page, () => Module.pavoltaStorage === 'kept', 30, 'the storage');
  const before = await speedFile(page);  // none yet on a first visit
  assert.ok((await brickBandLit(page)) < 0.2, 'the title screen is shown');

  await page.keyboard.press('Space');
  const deadline = Date.now() + 60000;
  while ((await brickBandLit(page)) < 0.8) {
    assert.ok(Date.now() < deadline, 'level 1 is shown after Space');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await page.mouse.click(550, 500);
  await s.until(page, () => document.pointerLockElement === document.getElementById('canvas'), 30,
                'the pointer to be locked');

  const syncs = await page.evaluate(() => Module.pavoltaSyncs);
  await page.keyboard.down('PageDown');
  await s.until(page, (count) => Module.pavoltaSyncs > count, 30, 'the speed to be written', syncs);
  await page.keyboard.up('PageDown');
  const after = await speedFile(page);
  assert.ok(after !== null && after !== before, 'the speed key changed the setting');

  await page.reload();
  await openBox(page);
  await s.until(page, () => Module.pavoltaStorage === 'kept', 30, 'the storage');
  assert.strictEqual(await speedFile(page), after, 'the reload finds the setting again');
  assert.deepStrictEqual(alerts, [], 'no alert()');
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('the keys the game reads never reach the browser', async () => {
  const { context, page, problems } = await freshPage();
  await openBox(page);
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (event) => window.keysSeen.push([event.key, event.defaultPrevented]));
  });
  const keys = ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'PageDown', 'PageUp', 'Space', 'Home', 'End'];
  for (const key of keys) await page.keyboard.press(key);
  const seen = await s.until(page, (count) => window.keysSeen.length >= count && window.keysSeen, 30,
                             'the keys', keys.length);
  assert.deepStrictEqual(seen.filter(([, prevented]) => !prevented), [], 'every key is kept from the browser');
  assert.deepStrictEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('a browser that keeps nothing gets the speed file box, and the game plays on', async () => {
  const { context, page, problems } = await freshPage((page) =>
    page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined })));
  const first = await openBox(page);
  assert.strictEqual(first.title, ' AIE !!');
  await page.keyboard.press('Enter');
  assert.strictEqual(await page.evaluate(() => Module.pavoltaStorage), 'refused');
  // The game goes on to its thanks box, then the title.
  await s.until(page, () => Module.pavoltaBoxOpen &&
                document.querySelector('#box .box-title').textContent === 'yeeeeeha !', 60, 'the thanks box');
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  assert.strictEqual(await page.evaluate(() => Module.pavoltaEnded), undefined, 'the game goes on');
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('Escape ends the game; the page says so and a click starts it again', async () => {
  const { context, page, problems } = await freshPage();
  await openBox(page);
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  await page.keyboard.press('Space');
  const deadline = Date.now() + 60000;
  while ((await brickBandLit(page)) < 0.8) {
    assert.ok(Date.now() < deadline, 'level 1 is shown after Space');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await page.keyboard.press('Escape');
  const ended = await s.until(page, () => Module.pavoltaEnded, 30, 'the game to end');
  assert.strictEqual(ended.status, 0);
  assert.strictEqual(await page.evaluate(() => document.getElementById('ended').hidden), false);
  await page.click('#ended');
  await openBox(page);  // started again: its thanks box
  assert.deepStrictEqual(problems, []);
  await context.close();
});
