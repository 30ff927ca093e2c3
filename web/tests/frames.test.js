// What the page shows is what the desktop window shows: a game recorded in the desktop game's
// window (level 1, the ball launched, then a pause) replayed in the page stops on the same
// paused frame, pixel for pixel, as the same recording replayed in the desktop window; and a kept
// recording's title screen, whose stars never stand still, is the same in both at a given frame:
// the desktop replay stops itself once that frame is in its window, the page's replay holds it.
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
const WIDTH = 800, HEIGHT = 592;
const TITLE_RECORDING = 'window-nivo1.pavrec';

function lit(rgb, channels) {
  let count = 0;
  for (let y = 148; y < 172; ++y)
    for (let x = 210; x < 580; ++x) {
      const at = (y * WIDTH + x) * channels;
      if (rgb[at] + rgb[at + 1] + rgb[at + 2] > 150) count += 1;
    }
  return count > 0.8 * 24 * 370;
}

// The pixels of a canvas (RGBA) that differ from the desktop window's (RGB).
function differing(rgba, rgb) {
  let count = 0;
  for (let i = 0; i < WIDTH * HEIGHT; ++i)
    for (let c = 0; c < 3; ++c)
      if (rgba[i * 4 + c] !== rgb[i * 3 + c]) { count += 1; break; }
  return count;
}

// The title's pink first line at the top left: the title screen is shown, not a level or a box.
function titleShown(rgb, channels) {
  let pink = 0;
  for (let y = 20; y < 42; ++y)
    for (let x = 15; x < 115; ++x) {
      const at = (y * WIDTH + x) * channels;
      if (Math.abs(rgb[at] - 234) <= 40 && Math.abs(rgb[at + 1] - 21) <= 40 && Math.abs(rgb[at + 2] - 154) <= 40)
        pink += 1;
    }
  return pink >= 25;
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
    const count = differing(shown.rgba, desktop);
    assert.strictEqual(count, 0, `${count} pixels differ from the desktop window's`);
    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

test('a title frame replayed in the page is the desktop window\'s, pixel for pixel', async () => {
  const recording = path.join(s.ROOT, 'tests', 'recordings', TITLE_RECORDING);
  const report = execFileSync(path.join(GAME, 'pavolta-replay'), [recording, '--dir', GAME],
                              { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const title = /^title: (\d+) frames/m.exec(report);
  assert.ok(title && Number(title[1]) >= 20, 'the recording shows the title for a while');
  // Well into the title, its ball and stars far from where they started; the thanks box is gone.
  const held = Number(title[1]) - 10;
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-title-'));
  const frame = path.join(scratch, 'title.rgb');
  try {
    execFileSync('bash', [path.join(__dirname, 'native_title_frame.sh'), DESKTOP, recording, String(held), frame],
                 { stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    fs.rmSync(scratch, { recursive: true, force: true });
    assert.fail('the desktop side: ' + error.stdout + error.stderr);
  }
  const desktop = fs.readFileSync(frame);
  fs.rmSync(scratch, { recursive: true, force: true });
  assert.strictEqual(desktop.length, WIDTH * HEIGHT * 3);
  assert.ok(titleShown(desktop, 3), 'the desktop window shows the title');

  const server = await s.serve();
  const browser = await s.launch();
  try {
    const { page, problems } = await s.open(browser, `http://127.0.0.1:${server.address().port}/` +
                                            `?replay=recordings/${TITLE_RECORDING}&hold=${held}`);
    const heldFrame = async (number) => {
      await s.until(page, (n) => window.Module && Module.pavoltaHeldFrame === n, 120, `frame ${number} held`, number);
      const shown = await s.canvasPixels(page);
      assert.strictEqual(shown.width, WIDTH);
      assert.strictEqual(shown.height, HEIGHT);
      return shown.rgba;
    };
    const shown = await heldFrame(held);
    assert.ok(titleShown(shown, 4), 'the page shows the title');
    const count = differing(shown, desktop);
    assert.strictEqual(count, 0, `${count} pixels of title frame ${held} differ from the desktop window's`);
    // The next frame is another picture: the comparison sees the title move.
    await page.evaluate((n) => { Module.pavoltaHoldFrame = n; }, held + 1);
    const next = await heldFrame(held + 1);
    assert.ok(titleShown(next, 4), 'the page still shows the title');
    const moved = differing(next, desktop);
    assert.ok(moved >= 100, `title frame ${held + 1} differs from frame ${held} in ${moved} pixels only`);
    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

// Frame N is one frame everywhere: the Nth frame shown, the title's counted, as the replay tool
// counts them. Held near the end of a recording with a lost ball (the last frame before the loss,
// the first of the level begun again, the last two of the recording), the page shows what the
// desktop window shows, and its frame is the one whose digest the tool prints as "frame N".
test('frames held around a lost ball and at the end of a recording are the same in the window, the page and the tool',
     async () => {
  const { execFile } = require('child_process');
  const recording = path.join(s.ROOT, 'tests', 'recordings', 'nivo1-lost-ball.pavrec');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-held-'));
  const server = await s.serve();
  const browser = await s.launch();
  try {
    // The tool's figures: every frame's digest, and the frame count when the ball-lost sound came.
    const events = path.join(scratch, 'events.log');
    const report = execFileSync(path.join(GAME, 'pavolta-replay'), [recording, '--dir', GAME, '--frames', '1'],
                                { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
                                  env: Object.assign({}, process.env, { PAVOLTA_EVENT_LOG: events }) });
    const digests = new Map();
    for (const [, frame, digest] of report.matchAll(/^frame (\d+): ([0-9a-f]{16})$/gm)) digests.set(Number(frame), digest);
    const last = Number(/^end: the game ended after (\d+) frames$/m.exec(report)[1]);
    const lost = fs.readFileSync(events, 'utf8').split('\n').filter((line) => / sound 2$/.test(line))
      .map((line) => Number(line.split(' ')[0]));
    assert.strictEqual(lost.length, 1, 'one ball lost');
    assert.ok(lost[0] > 100 && lost[0] < last - 100, `the ball lost at frame ${lost[0]} of ${last}`);
    const frames = [lost[0], lost[0] + 1, last - 1, last];

    const desktop = new Promise((resolve, reject) => {
      execFile('bash', [path.join(__dirname, 'native_held_frames.sh'), DESKTOP, recording, frames.join(','), scratch],
               { timeout: 900000 }, (error, stdout, stderr) =>
                 (error ? reject(new Error('the desktop side: ' + stdout + stderr)) : resolve()));
    });
    const heldIn = async (page, number) => {
      await page.evaluate((n) => { Module.pavoltaHoldFrame = n; }, number);
      await s.until(page, (n) => window.Module && Module.pavoltaHeldFrame === n, 300, `frame ${number} held`, number);
    };
    const port = server.address().port;
    // The checking replay: the held frame is the tool's frame N.
    const checked = await s.open(browser, `http://127.0.0.1:${port}/?replay=recordings/nivo1-lost-ball.pavrec&check` +
                                 `&hold=${frames[0]}`);
    for (const number of frames) {
      await heldIn(checked.page, number);
      assert.strictEqual(await checked.page.evaluate(() => Module.pavoltaHeldDigest), digests.get(number),
                         `frame ${number}'s digest is the tool's`);
    }
    // The replay to watch: the held frame is the window's, pixel for pixel.
    const { page, problems } = await s.open(browser, `http://127.0.0.1:${port}/` +
                                            `?replay=recordings/nivo1-lost-ball.pavrec&hold=${frames[0]}`);
    const shown = new Map();
    for (const number of frames) {
      await heldIn(page, number);
      const pixels = await s.canvasPixels(page);
      assert.deepStrictEqual([pixels.width, pixels.height], [WIDTH, HEIGHT]);
      shown.set(number, pixels.rgba);
    }
    await desktop;
    for (const number of frames) {
      const window = fs.readFileSync(path.join(scratch, `frame-${number}.rgb`));
      const count = differing(shown.get(number), window);
      assert.strictEqual(count, 0, `${count} pixels of frame ${number} differ from the desktop window's`);
    }
    // Frames apart are other pictures: the comparison tells them apart.
    assert.ok(differing(shown.get(frames[0]), fs.readFileSync(path.join(scratch, `frame-${frames[1]}.rgb`))) >= 100);
    assert.deepStrictEqual(checked.problems, []);
    assert.deepStrictEqual(problems, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});
