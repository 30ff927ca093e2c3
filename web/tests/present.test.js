// The canvas shows the game's frame whole though only the places that changed are sent to it: held
// frame after frame of a replay in play (the ball, the paddle and little else moving), and after
// the canvas was emptied as a change of mode empties it, what the canvas shows is, pixel for pixel,
// the window surface the game drew; each way the page presents (WebGL 2 only where the browser
// gives it; elsewhere it falls back to the page's own way, which is then checked again).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support.js');

const GAME = path.join(process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build'), 'game');
const RECORDING = 'nivo1-lost-ball.pavrec';

// The frame at which the recording's ball is lost, as the replay tool's event log counts it.
function ballLostFrame() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-present-'));
  try {
    const events = path.join(scratch, 'events.log');
    execFileSync(path.join(GAME, 'pavolta-replay'), [path.join(s.ROOT, 'tests', 'recordings', RECORDING), '--dir', GAME],
                 { stdio: 'ignore', env: Object.assign({}, process.env, { PAVOLTA_EVENT_LOG: events }) });
    const lost = fs.readFileSync(events, 'utf8').split('\n').filter((line) => / sound 2$/.test(line))
      .map((line) => Number(line.split(' ')[0]));
    assert.strictEqual(lost.length, 1, 'one ball lost');
    return lost[0];
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// In the page: the canvas's pixels that differ from the game's window surface, and the surface's
// pixels that changed since the last call (its copy kept in the page).
function compare() {
  const surface = Module.pavoltaSurface, canvas = Module.canvas;
  const copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  const context = copy.getContext('2d');
  context.drawImage(canvas, 0, 0);
  const shown = context.getImageData(0, 0, copy.width, copy.height).data;
  const drawn = HEAPU8.subarray(surface.pixels, surface.pixels + surface.width * surface.height * 4);
  let differing = 0, changed = 0;
  const last = window.lastDrawn;
  for (let i = 0; i < surface.width * surface.height * 4; i += 4) {
    if (shown[i] !== drawn[i] || shown[i + 1] !== drawn[i + 1] || shown[i + 2] !== drawn[i + 2]) differing += 1;
    if (last && (last[i] !== drawn[i] || last[i + 1] !== drawn[i + 1] || last[i + 2] !== drawn[i + 2])) changed += 1;
  }
  window.lastDrawn = drawn.slice();
  return { differing, changed, size: [copy.width, copy.height, surface.width, surface.height],
           way: Module.pavoltaPresentedWith };
}

// The page's own way (one box around the changed places), and those the benchmarks measure beside it.
const WAYS = [['', 'box'], ['places', 'places'], ['webgl', s.FIREFOX ? 'box' : 'webgl']];

test('the canvas is the game\'s frame after frames where a few places changed and after a change of mode',
     async () => {
  const lost = ballLostFrame();
  const frames = [lost - 8, lost - 7, lost - 6, lost - 5];
  const server = await s.serve();
  const browser = await s.launch();
  try {
    for (const [way, expected] of WAYS) {
      const name = way || 'its own way';
      const address = `http://127.0.0.1:${server.address().port}/?replay=recordings/${RECORDING}&hold=${frames[0]}`;
      const { context, page, problems } = await s.freshPage(browser, address, (p) =>
        p.evaluateOnNewDocument((w) => { window.pavoltaPresentWay = w; }, way));
      const hold = async (number) => {
        await page.evaluate((n) => { Module.pavoltaHoldFrame = n; }, number);
        await s.until(page, (n) => window.Module && Module.pavoltaHeldFrame === n, 300, `frame ${number} held`, number);
        return page.evaluate(compare);
      };
      let seen = await hold(frames[0]);
      assert.strictEqual(seen.way, expected, `the page presents ${name} as ${expected}`);
      assert.deepStrictEqual(seen.size, [800, 592, 800, 592]);
      assert.strictEqual(seen.differing, 0, `${name}: ${seen.differing} pixels of frame ${frames[0]} differ from the game's`);
      for (const number of frames.slice(1)) {
        seen = await hold(number);
        assert.ok(seen.changed > 20 && seen.changed < 800 * 592 / 10,
                  `${name}: frame ${number} changed in ${seen.changed} pixels, a few places`);
        assert.strictEqual(seen.differing, 0, `${name}: ${seen.differing} pixels of frame ${number} differ from the game's`);
      }
      // A change of mode: the browser empties the canvas as its size is set again, and says so.
      await page.evaluate(() => {
        const width = Module.canvas.width;
        Module.canvas.width = width - 1;
        Module.canvas.width = width;
        window.dispatchEvent(new Event('resize'));
      });
      const emptied = (await page.evaluate(compare)).differing;
      assert.ok(emptied > 800 * 592 / 2, `${name}: the emptied canvas differs from the game's frame (${emptied} pixels)`);
      const next = lost - 4;
      seen = await hold(next);
      assert.ok(seen.changed < 800 * 592 / 10, `${name}: frame ${next} changed in ${seen.changed} pixels, a few places`);
      assert.strictEqual(seen.differing, 0,
                         `${name}: ${seen.differing} pixels of frame ${next}, after a change of mode, differ from the game's`);
      assert.deepStrictEqual(problems, []);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
});
