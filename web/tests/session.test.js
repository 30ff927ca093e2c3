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
function freshPage(setUp) { return s.freshPage(browser, address, setUp); }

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

  await page.keyboard.press(' ');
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
  await s.pastThanksBox(page);
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (event) => window.keysSeen.push([event.key, event.defaultPrevented]));
  });
  const keys = ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'PageDown', 'PageUp', ' ', 'Home', 'End'];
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
  await s.pastThanksBox(page);
  await page.keyboard.press(' ');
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

const tap = s.tap;

async function canvasDigest(page) {
  const pixels = await s.canvasPixels(page);
  return require('crypto').createHash('sha1').update(Buffer.from(pixels.rgba)).digest('hex');
}

test('sizes, fullscreen through the browser, and the pause on a hidden tab', async () => {
  const { context, page, problems } = await freshPage();
  await s.pastThanksBox(page);
  await page.keyboard.press(' ');
  const deadline = Date.now() + 60000;
  while ((await brickBandLit(page)) < 0.8) {
    assert.ok(Date.now() < deadline, 'level 1 is shown after Space');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  for (const [key, size] of [['1', [640, 480]], ['3', [1024, 768]], ['0', [320, 200]], ['2', [800, 600]]]) {
    await tap(page, key);
    await s.until(page, (w, h) => canvas.width === w && canvas.height === h, 30, `size ${key}`, ...size);
  }
  await tap(page, 'F11');
  await s.until(page, () => document.fullscreenElement === document.getElementById('canvas'), 30, 'fullscreen');
  // A tap that comes while the browser is still going fullscreen may be taken for the first one's
  // end: tapped again, boundedly, until the page is back.
  for (let i = 0; i < 3 && (await page.evaluate(() => !!document.fullscreenElement)); ++i) {
    await tap(page, 'F11');
    await s.until(page, () => !document.fullscreenElement, 10, 'fullscreen to end').catch(() => {});
  }
  await s.until(page, () => !document.fullscreenElement && canvas.width === 800, 30, 'fullscreen to end');

  await page.mouse.click(550, 500);  // the ball goes: frames change
  const moving = await canvasDigest(page);
  let changed = false;
  for (let i = 0; i < 50 && !changed; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    changed = (await canvasDigest(page)) !== moving;
  }
  assert.ok(changed, 'play goes on while the tab is shown');
  const other = await context.newPage();
  await other.bringToFront();
  await s.until(page, () => document.hidden, 30, 'the tab to be hidden');
  await new Promise((resolve) => setTimeout(resolve, 300));  // the frame that was under way
  const paused = await canvasDigest(page);
  for (let i = 0; i < 10; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    assert.strictEqual(await canvasDigest(page), paused, 'the game stands still while the tab is hidden');
  }
  await page.bringToFront();
  await s.until(page, () => !document.hidden, 30, 'the tab to be shown');
  await tap(page, ' ');
  changed = false;
  for (let i = 0; i < 50 && !changed; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    changed = (await canvasDigest(page)) !== paused;
  }
  assert.ok(changed, 'Space ends the pause');
  assert.deepStrictEqual(problems, []);
  await context.close();
});

const dropFiles = s.dropFiles;

test('a dropped level is played instead of the bundled one of its number, and kept', async () => {
  const { execFileSync } = require('child_process');
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-level-'));
  // One brick low in the field: the band where level 1's bricks lie stays dark.
  fs.writeFileSync(path.join(scratch, 'nivo1.txt'),
                   'field 800 600\nbricks 32 16\nbackdrop\norigin 16 32\ngrid\n.\nend\nbrick 3 384 400\n');
  const tool = path.join(process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build'), 'game', 'pavolta-levels');
  execFileSync(tool, ['compile', path.join(scratch, 'nivo1.txt'), path.join(scratch, 'nivo1.zor')]);
  const level = Array.from(fs.readFileSync(path.join(scratch, 'nivo1.zor')));
  fs.rmSync(scratch, { recursive: true, force: true });

  const { context, page, problems } = await freshPage();
  await openBox(page);
  await dropFiles(page, [['nivo1.zor', level]]);
  await s.until(page, () => Module.pavoltaSyncs > 0, 30, 'the level to be kept');
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  await page.keyboard.press(' ');
  // The dropped level: one brick, no backdrop, where the bundled one would show its rows.
  const deadline = Date.now() + 30000;
  let lit = 1;
  while (Date.now() < deadline) {
    const pixels = await s.canvasPixels(page);
    let brick = 0;
    for (let y = 402; y < 414; ++y)
      for (let x = 382; x < 410; ++x) {
        const at = (y * pixels.width + x) * 4;
        if (pixels.rgba[at] + pixels.rgba[at + 1] + pixels.rgba[at + 2] > 150) brick += 1;
      }
    lit = await brickBandLit(page);
    if (brick > 200 && lit < 0.2) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(lit < 0.2, 'the dropped level is played, not the bundled one');
  await page.reload();  // kept in the browser's storage
  await openBox(page);
  assert.strictEqual(await page.evaluate(() => Module.FS.readFile('/store/data/pavolta/nivo1.zor').length), level.length);
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('?record offers the game as a download once it ends, and a dropped recording replays', async () => {
  const { context, page, problems } = await s.freshPage(browser, address + '?record');
  await s.pastThanksBox(page);
  await page.keyboard.press(' ');
  const deadline = Date.now() + 60000;
  while ((await brickBandLit(page)) < 0.8) {
    assert.ok(Date.now() < deadline, 'level 1 is shown after Space');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await page.mouse.click(550, 500);
  await new Promise((resolve) => setTimeout(resolve, 500));  // some play to record
  // While the pointer is locked the browser may keep Esc for giving it back: then a second one.
  for (let i = 0; i < 5 && !(await page.evaluate(() => Module.pavoltaEnded)); ++i) {
    await tap(page, 'Escape');
    await s.until(page, () => Module.pavoltaEnded || !document.pointerLockElement, 30, 'Esc to be taken');
  }
  await s.until(page, () => Module.pavoltaEnded, 30, 'the game to end');
  const recording = await s.until(page, async () => {
    const link = document.querySelector('#ended .box-download');
    if (link.hidden || !link.href) return null;
    return Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer()));
  }, 30, 'the download');
  assert.strictEqual(Buffer.from(recording.slice(0, 6)).toString('latin1'), 'PAVREC');

  // The desktop's replay tool replays it to its end, and so does the page, with the same figures.
  const { execFileSync } = require('child_process');
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-record-'));
  const file = path.join(scratch, 'partie.pavrec');
  fs.writeFileSync(file, Buffer.from(recording));
  const game = path.join(process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build'), 'game');
  const report = execFileSync(path.join(game, 'pavolta-replay'), [file, '--dir', game],
                              { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  assert.match(report, /\nend: the game ended after \d+ frames\n/);
  const expected = report.split('\n').filter((line) => line.length > 0);
  assert.ok(expected.some((line) => line.startsWith('level 1 ')), 'the recording holds play');
  server.extra = { '/scratch/partie.pavrec': file };
  const checked = await context.newPage();
  await checked.goto(address + '?replay=scratch/partie.pavrec&check');
  await s.until(checked, () => window.Module && Module.pavoltaEnded, 120, 'the page replay to end');
  const figures = await checked.evaluate(() => Module.pavoltaFigures || '');
  assert.deepStrictEqual(figures.split('\n').filter((line) => line.length > 0), expected);
  fs.rmSync(scratch, { recursive: true, force: true });

  // Dropped on a page, the recording is replayed there.
  const replay = await context.newPage();
  await replay.goto(address);
  await openBox(replay);
  await dropFiles(replay, [['partie.pavrec', recording]]);
  await s.until(replay, () => window.Module && /level 1 \(nivo1\.zor\)/.test(Module.pavoltaFigures || ''), 120,
                'the dropped recording to be replayed');
  assert.deepStrictEqual(problems, []);
  await context.close();
});
