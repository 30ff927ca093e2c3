// Fullscreen in the page is the browser's: the picture is letterboxed only once the browser
// really is fullscreen, a refused request leaves the game in its window as it was (the canvas
// neither sized for the screen nor cropped), and every change of mode redraws the whole canvas,
// so no band of the other mode's picture stays at its edges.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support.js');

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

// Level 1 shown: its rows of bricks lit, where the title screen has a few stars.
async function levelShown(page) {
  await page.keyboard.press(' ');
  await s.until(page, () => {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    copy.getContext('2d').drawImage(canvas, 0, 0);
    const data = copy.getContext('2d').getImageData(210, 148, 370, 24).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 150) lit += 1;
    return lit > 0.8 * 370 * 24;
  }, 60, 'level 1 after Space');
}

// The canvas's rows and columns at its edges (8 of each) that are wholly black: a band the
// picture does not reach. Looked at in the page: a screen-sized canvas's pixels are more than
// Firefox's remote protocol carries back in one answer.
function blackEdges(page) {
  return page.evaluate(() => {
    const copy = document.createElement('canvas');
    const width = (copy.width = canvas.width), height = (copy.height = canvas.height);
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const rgba = context.getImageData(0, 0, width, height).data;
    const black = (x, y) => rgba[(y * width + x) * 4] + rgba[(y * width + x) * 4 + 1] + rgba[(y * width + x) * 4 + 2] === 0;
    const edges = (size) => [0, 1, 2, 3, 4, 5, 6, 7].concat([8, 7, 6, 5, 4, 3, 2, 1].map((n) => size - n));
    const bands = [];
    for (const y of edges(height)) {
      let all = true;
      for (let x = 0; x < width && all; ++x) all = black(x, y);
      if (all) bands.push('row ' + y);
    }
    for (const x of edges(width)) {
      let all = true;
      for (let y = 0; y < height && all; ++y) all = black(x, y);
      if (all) bands.push('column ' + x);
    }
    return bands;
  });
}

// The black bands that stay at the canvas's edges while the game plays on ([] once none does).
async function noBlackBand(page) {
  const deadline = Date.now() + 15000;
  for (;;) {
    const bands = await blackEdges(page);
    if (bands.length === 0 || Date.now() > deadline) return bands;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function canvasBox(page) {
  return page.evaluate(() => ({ fullscreen: !!document.fullscreenElement, width: canvas.width, height: canvas.height,
                                shownWidth: canvas.clientWidth, shownHeight: canvas.clientHeight }));
}

const WINDOWED = { fullscreen: false, width: 800, height: 592, shownWidth: 800, shownHeight: 592 };

test('a refused fullscreen leaves the game in its window, whole', async () => {
  const { context, page, problems } = await s.freshPage(browser, address, (page) =>
    page.evaluateOnNewDocument(() => {
      Element.prototype.requestFullscreen = function () { return Promise.reject(new TypeError('not allowed')); };
    }));
  await s.pastThanksBox(page);
  await levelShown(page);
  for (let attempt = 0; attempt < 2; ++attempt) {
    await page.evaluate(() => {
      window.refusals = window.refusals || 0;
      document.addEventListener('fullscreenchange', () => { window.refusals += 1; }, { once: true });
    });
    await s.tap(page, 'F11');
    await s.until(page, (n) => window.refusals > n, 30, 'the request to be refused', attempt);
    // The game is back in its window: the canvas as it was, and the picture drawn into all of it.
    const box = await s.until(page, (expected) => {
      const box = { fullscreen: !!document.fullscreenElement, width: canvas.width, height: canvas.height,
                    shownWidth: canvas.clientWidth, shownHeight: canvas.clientHeight };
      return JSON.stringify(box) === JSON.stringify(expected) && box;
    }, 30, 'the canvas back as it was', WINDOWED).catch(async () => canvasBox(page));
    assert.deepStrictEqual(box, WINDOWED);
    assert.deepStrictEqual(await noBlackBand(page), [], 'no black band stays');
  }
  assert.deepStrictEqual(problems, []);
  await context.close();
});

// The bands a letterboxed picture of 800 x 592 leaves in a canvas of this size, among those
// blackEdges looks at.
function letterboxBands(width, height) {
  let shownWidth = width, shownHeight = height;
  if (width * 592 <= height * 800) shownHeight = Math.floor((width * 592 + 400) / 800);
  else shownWidth = Math.floor((height * 800 + 296) / 592);
  const left = Math.floor((width - shownWidth) / 2), top = Math.floor((height - shownHeight) / 2);
  const bands = [];
  const rows = [0, 1, 2, 3, 4, 5, 6, 7].concat([8, 7, 6, 5, 4, 3, 2, 1].map((n) => height - n));
  const columns = [0, 1, 2, 3, 4, 5, 6, 7].concat([8, 7, 6, 5, 4, 3, 2, 1].map((n) => width - n));
  for (const y of rows) if (y < top || y >= top + shownHeight) bands.push('row ' + y);
  for (const x of columns) if (x < left || x >= left + shownWidth) bands.push('column ' + x);
  return bands;
}

test('fullscreen letterboxes the picture, and leaving it redraws the whole canvas', async () => {
  const { context, page, problems } = await s.freshPage(browser, address);
  await s.pastThanksBox(page);
  await levelShown(page);
  // Headless Chromium refuses some requests: asked again, boundedly, until it goes fullscreen.
  for (let attempt = 0; attempt < 10 && !(await page.evaluate(() => !!document.fullscreenElement)); ++attempt) {
    await s.tap(page, 'F11');
    await s.until(page, () => document.fullscreenElement, 10, 'fullscreen').catch(() => {});
  }
  const full = await canvasBox(page);
  assert.strictEqual(full.fullscreen, true, 'the browser went fullscreen');
  const expected = letterboxBands(full.width, full.height);
  const deadline = Date.now() + 15000;
  let bands = await blackEdges(page);
  while (JSON.stringify(bands) !== JSON.stringify(expected) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    bands = await blackEdges(page);
  }
  assert.deepStrictEqual(bands, expected, `the picture letterboxed in ${full.width} x ${full.height}`);
  for (let attempt = 0; attempt < 3 && (await page.evaluate(() => !!document.fullscreenElement)); ++attempt) {
    await s.tap(page, 'F11');
    await s.until(page, () => !document.fullscreenElement, 10, 'fullscreen to end').catch(() => {});
  }
  await s.until(page, (expected) => JSON.stringify({ fullscreen: !!document.fullscreenElement, width: canvas.width,
                                                     height: canvas.height, shownWidth: canvas.clientWidth,
                                                     shownHeight: canvas.clientHeight }) === JSON.stringify(expected),
                30, 'the window again', WINDOWED);
  assert.deepStrictEqual(await noBlackBand(page), [], 'no black band stays');
  assert.deepStrictEqual(problems, []);
  await context.close();
});
