// What the page shows is what the desktop window shows: a game recorded in the desktop game's
// window (level 1, the ball launched, then a pause) replayed in the page stops on the same
// paused frame, pixel for pixel, as the same recording replayed in the desktop window.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support.js');

const DESKTOP = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
const WIDTH = 800, HEIGHT = 592;

function lit(rgb, channels) {
  let count = 0;
  for (let y = 148; y < 172; ++y)
    for (let x = 210; x < 580; ++x) {
      const at = (y * WIDTH + x) * channels;
      if (rgb[at] + rgb[at + 1] + rgb[at + 2] > 150) count += 1;
    }
  return count > 0.8 * 24 * 370;
}

test('a paused frame replayed in the page is the desktop window\'s, pixel for pixel', async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-frame-'));
  const recording = path.join(scratch, 'paused.pavrec'), frame = path.join(scratch, 'frame.rgb');
  try {
    execFileSync('bash', [path.join(__dirname, 'native_paused_frame.sh'), DESKTOP, recording, frame],
                 { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    assert.fail('the desktop side: ' + error.stdout + error.stderr);
  }
  const desktop = fs.readFileSync(frame);
  assert.strictEqual(desktop.length, WIDTH * HEIGHT * 3);

  const server = await s.serve();
  server.extra = { '/scratch/paused.pavrec': recording };
  const browser = await s.launch();
  try {
    const { page, problems } = await s.open(browser,
                                            `http://127.0.0.1:${server.address().port}/?replay=scratch/paused.pavrec`);
    // The paused frame: the level shown, and the same in two snapshots apart.
    let shown = null;
    const deadline = Date.now() + 120000;
    while (!shown) {
      assert.ok(Date.now() < deadline, 'the page showed the paused frame');
      const a = await s.canvasPixels(page);
      await new Promise((resolve) => setTimeout(resolve, 300));
      const b = await s.canvasPixels(page);
      if (a.width === WIDTH && a.height === HEIGHT && lit(a.rgba, 4) &&
          a.rgba.every((value, i) => value === b.rgba[i]))
        shown = a;
      else
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    let differing = 0;
    for (let i = 0; i < WIDTH * HEIGHT; ++i)
      for (let c = 0; c < 3; ++c)
        if (shown.rgba[i * 4 + c] !== desktop[i * 3 + c]) { differing += 1; break; }
    assert.strictEqual(differing, 0, `${differing} pixels differ from the desktop window's`);
    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});
