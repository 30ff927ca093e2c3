// The replay viewer in the page (?replay=ADDRESS): its buttons and the keyboard's keys drive it.
// Paused, no frame is shown; a step either way shows the next or the previous frame (the step
// back held plays the game backwards), and a click on the timeline the frame under it, each the
// very frame the desktop's replay tool digests for that number; x4 shows about four times the
// frames a second of x1; a game taken over downloads as a file that replays whole on the desktop,
// its first frames the original's. The buttons are large enough for a finger and never cover the
// picture, on a desktop's screen and on a phone's, and are written only when what they say changes.
// A replay the page checks has no viewer.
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
const KEPT = path.join(s.ROOT, 'tests', 'recordings', 'nivo1-lost-ball.pavrec');
const WIDTH = 800, HEIGHT = 592;
const TIMELINE_MARGIN = 6;  // picture pixels either side of the timeline's bar

// Every frame's digest as `pavolta-replay --frames 1` prints it, by frame number, and the last frame.
function toolDigests(file) {
  const report = execFileSync(path.join(GAME, 'pavolta-replay'), [file, '--dir', GAME, '--frames', '1'],
                              { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28 });
  const digests = [null];
  for (const [, frame, digest] of report.matchAll(/^frame (\d+): ([0-9a-f]{16})$/gm)) digests[Number(frame)] = digest;
  const end = /^end: .* after (\d+) frames/m.exec(report);
  return { digests, last: Number(end[1]), report };
}

let browser, server, scratch, port, kept, own;
test.before(async () => {
  server = await s.serve();
  port = server.address().port;
  browser = await s.launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-viewer-'));
  kept = toolDigests(KEPT);
  // A game of this version, which alone can be taken over: the scripted player through level 1.
  const file = path.join(scratch, 'one-level.pavrec');
  execFileSync(path.join(DESKTOP, 'tests', 'replay', 'record_games'), [GAME, file, '1'], { encoding: 'utf8' });
  server.extra = { '/scratch/one-level.pavrec': file };
  own = Object.assign(toolDigests(file), { file });
});
test.after(async () => {
  await browser.close();
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The replay to watch, its frames drawn without text as the tool's are, once the viewer has started.
async function watch(address, page) {
  const opened = page ? { page, problems: [] } : await s.open(browser, `http://127.0.0.1:${port}/?replay=${address}&notext`);
  await s.until(opened.page, () => window.Module && Module.pavoltaViewer && Module.pavoltaViewer.lastFrame > 0, 300,
                'the viewer to start');
  return opened;
}
const state = (page) => page.evaluate(() => Module.pavoltaViewer);
const shownDigest = (page) => page.evaluate(() => UTF8ToString(Module._web_viewer_frame_digest()));

// Paused on `frame`, which is on the canvas: the frame the tool digests for that number.
async function shows(page, frame, digests, what) {
  await s.until(page, (n) => Module.pavoltaViewer.paused && Module.pavoltaViewer.frame === n, 60, what, frame);
  assert.strictEqual(await shownDigest(page), digests[frame], `${what}: frame ${frame} is the tool's`);
}

// Presses a button of the viewer's as a mouse does, and waits for its key to be let go: the same
// key pressed again on the keyboard before that would be its repeat.
async function button(page, key) {
  const selector = `#viewer button[data-key="${key}"]`;
  await (await page.$(selector)).click();
  await s.until(page, (at) => !document.querySelector(at).classList.contains('held'), 30, `${key} let go`, selector);
}

// The page's point over a point of the picture (a browser may round a fraction of a pixel up, another down).
async function onPicture(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x + 0.25) * box.width / WIDTH, y: box.top + (y + 0.25) * box.height / HEIGHT };
}
// The frame under a point of the timeline, as the viewer reckons it.
function frameUnder(x, last) {
  return Math.min(last, Math.max(1, Math.floor((x - TIMELINE_MARGIN) / (WIDTH - 2 * TIMELINE_MARGIN) * last) + 1));
}

// The frames a second over the next `flips` flips the page makes.
async function rate(page, flips) {
  await page.evaluate(() => { Module.pavoltaFrameTimes = []; });
  await s.until(page, (n) => Module.pavoltaFrameTimes.length >= n, 120, `${flips} flips`, flips);
  return page.evaluate(() => {
    const t = Module.pavoltaFrameTimes;
    Module.pavoltaFrameTimes = null;
    return (t.length - 1) / ((t[t.length - 1] - t[0]) / 1000);
  });
}

test('paused, the replay shows no frame; a step on or back shows the tool\'s next or previous frame', async () => {
  const { page, problems } = await watch('recordings/nivo1-lost-ball.pavrec');
  await button(page, 'KeyK');
  await s.until(page, () => Module.pavoltaViewer.paused, 60, 'the pause button to pause');
  assert.strictEqual(await page.$eval('#viewer button[data-key="KeyK"]', (b) => b.textContent), 'Lecture');
  const paused = (await state(page)).frame;
  assert.strictEqual(await shownDigest(page), kept.digests[paused], 'the paused frame is the tool\'s');
  // Over thirty of the browser's own frames, not one of the game's.
  const flips = await page.evaluate(() => new Promise((resolve) => {
    Module.pavoltaFrameTimes = [];
    let left = 30;
    const tick = () => (--left > 0 ? requestAnimationFrame(tick) : resolve(Module.pavoltaFrameTimes.length));
    requestAnimationFrame(tick);
  }));
  assert.strictEqual(flips, 0, 'no frame shown while paused');
  assert.strictEqual((await state(page)).frame, paused);

  await button(page, 'Period');
  await shows(page, paused + 1, kept.digests, 'the step button');
  await page.keyboard.press('Period');
  await shows(page, paused + 2, kept.digests, 'the period key');
  await button(page, 'Comma');
  await shows(page, paused + 1, kept.digests, 'the step back button');
  await page.keyboard.press('Comma');
  await shows(page, paused, kept.digests, 'the comma key');
  await page.keyboard.press('Comma');
  await shows(page, paused - 1, kept.digests, 'the comma key again');
  // Going on, with the K key, and paused again further on.
  await page.keyboard.press('KeyK');
  await s.until(page, (n) => !Module.pavoltaViewer.paused && Module.pavoltaViewer.frame > n + 30, 60, 'play to go on',
                paused);
  await page.keyboard.press('KeyK');
  await s.until(page, () => Module.pavoltaViewer.paused, 60, 'the K key to pause');
  const again = (await state(page)).frame;
  await shows(page, again, kept.digests, 'paused again');
  // The step back button held: the game plays backwards until it is let go.
  const back = await (await page.$('#viewer button[data-key="Comma"]')).boundingBox();
  await page.mouse.move(back.x + back.width / 2, back.y + back.height / 2);
  await page.mouse.down();
  await s.until(page, (n) => Module.pavoltaViewer.frame <= n - 10, 60, 'the held button to play backwards', again);
  await page.mouse.up();
  await s.until(page, () => !document.querySelector('#viewer button[data-key="Comma"]').classList.contains('held'), 30,
                'the button let go');
  // Still over ten of the browser's frames once let go.
  const stopped = await page.evaluate(() => new Promise((resolve) => {
    let frame = Module.pavoltaViewer.frame, still = 0;
    const tick = () => {
      still = Module.pavoltaViewer.frame === frame ? still + 1 : 0;
      frame = Module.pavoltaViewer.frame;
      if (still >= 10) resolve(frame); else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }));
  assert.ok(stopped < again - 10 && stopped >= 1, `played backwards from ${again} to ${stopped}`);
  await shows(page, stopped, kept.digests, 'played backwards');
  await button(page, 'Home');
  await shows(page, 1, kept.digests, 'the start button');
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('a click on the timeline shows the tool\'s frame under it, and a drag follows the pointer', async () => {
  const { page, problems } = await watch('recordings/nivo1-lost-ball.pavrec');
  await page.keyboard.press('KeyK');
  await s.until(page, () => Module.pavoltaViewer.paused, 60, 'the pause');
  for (const x of [600, 150, 700]) {
    const point = await onPicture(page, x, HEIGHT - 6);
    await page.mouse.click(point.x, point.y);
    await shows(page, frameUnder(x, kept.last), kept.digests, `a click at ${x}`);
  }
  const from = await onPicture(page, 100, HEIGHT - 6), to = await onPicture(page, 400, HEIGHT - 6);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let step = 1; step <= 6; ++step) await page.mouse.move(from.x + (to.x - from.x) * step / 6, from.y);
  await page.mouse.up();
  await shows(page, frameUnder(400, kept.last), kept.digests, 'a drag to 400');
  // The last frame, from the end of the timeline: the replay stays there, paused.
  const end = await onPicture(page, WIDTH - 1, HEIGHT - 6);
  await page.mouse.click(end.x, end.y);
  await shows(page, kept.last, kept.digests, 'a click at the end');
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('x4 shows about four times the frames a second of x1, and the speed shows beside its buttons', async () => {
  const { page, problems } = await watch('scratch/one-level.pavrec');
  const speed = () => page.$eval('#viewer-speed', (output) => output.textContent);
  assert.strictEqual(await speed(), '×\u202f1');
  const normal = await rate(page, 60);
  await button(page, 'BracketRight');
  await s.until(page, () => Module.pavoltaViewer.speed === 'x2', 30, 'x2');
  await page.keyboard.press('BracketRight');
  await s.until(page, () => Module.pavoltaViewer.speed === 'x4', 30, 'x4');
  assert.strictEqual(await speed(), '×\u202f4');
  const fast = await rate(page, 240);
  console.log(`frames a second: ${normal.toFixed(1)} at x1, ${fast.toFixed(1)} at x4`);
  assert.ok(normal > 20 && normal < 75, `x1 shows ${normal} frames a second`);
  assert.ok(fast >= 2 * normal, `x4 shows ${fast} frames a second, x1 ${normal}`);
  await button(page, 'BracketLeft');
  await s.until(page, () => Module.pavoltaViewer.speed === 'x2', 30, 'x2 again');
  await page.keyboard.press('BracketLeft');
  await s.until(page, () => Module.pavoltaViewer.speed === 'x1', 30, 'x1 again');
  await page.keyboard.press('Minus');
  await s.until(page, () => Module.pavoltaViewer.speed === 'x1/2', 30, 'x1/2');
  assert.strictEqual(await speed(), '×\u202f1/2');
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('playing, the viewer\'s buttons are written only when what they say changes', async () => {
  const { page, problems } = await watch('scratch/one-level.pavrec');
  await s.until(page, () => !Module.pavoltaViewer.paused, 30, 'the replay playing');
  await page.evaluate(() => {
    window.viewerWrites = 0;
    new MutationObserver((changes) => { window.viewerWrites += changes.length; })
      .observe(document.getElementById('viewer'), { subtree: true, childList: true, attributes: true, characterData: true });
  });
  const from = await page.evaluate(() => Module.pavoltaViewer.frame);
  await rate(page, 60);
  assert.ok(await page.evaluate(() => Module.pavoltaViewer.frame) > from + 30, 'the replay went on');
  assert.strictEqual(await page.evaluate(() => window.viewerWrites), 0, 'writes to the viewer while nothing it says changed');
  await page.keyboard.press('KeyK');
  await s.until(page, () => Module.pavoltaViewer.paused, 30, 'paused');
  await s.until(page, () => document.querySelector('#viewer button[data-key="KeyK"]').textContent === 'Lecture', 30,
                'the pause button to say Lecture');
  assert.ok(await page.evaluate(() => window.viewerWrites) > 0);
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('a game taken over downloads as a file that replays whole on the desktop, its first frames the original\'s',
     async () => {
  const { page, problems } = await watch('scratch/one-level.pavrec');
  await button(page, 'KeyK');
  await s.until(page, () => Module.pavoltaViewer.paused, 60, 'the pause');
  // Into level 1's play, a moment after its start.
  const x = 200, point = await onPicture(page, x, HEIGHT - 6), at = frameUnder(x, own.last);
  await page.mouse.click(point.x, point.y);
  await shows(page, at, own.digests, 'the frame to take over at');
  await button(page, 'KeyT');
  await s.until(page, () => Module.pavoltaViewer.takenOver, 60, 'the take-over');
  assert.ok(await page.$eval('#viewer-download', (b) => !b.hidden), 'the download is offered at once');
  assert.ok(await page.$eval('#viewer button[data-key="KeyK"]', (b) => b.hidden), 'the viewer\'s buttons go');
  // A hand of the player's own: the paddle steered both ways with the keys, then Esc.
  for (const key of ['KeyD', 'KeyQ', 'KeyD']) {
    await page.keyboard.down(key);
    await rate(page, 40);
    await page.keyboard.up(key);
  }
  await page.keyboard.press('Escape');
  await s.until(page, () => Module.pavoltaEnded, 60, 'the game to end');
  const link = await page.$eval('#ended .box-download', (a) => ({ hidden: a.hidden, name: a.download, href: a.href }));
  assert.deepStrictEqual([link.hidden, link.name], [false, 'partie-reprise.pavrec']);
  const bytes = await page.evaluate((href) => fetch(href).then((r) => r.arrayBuffer())
    .then((buffer) => Array.from(new Uint8Array(buffer))), link.href);
  const file = path.join(scratch, 'partie-reprise.pavrec');
  fs.writeFileSync(file, Buffer.from(bytes));
  const taken = toolDigests(file);
  assert.match(taken.report, /^end: the game ended after \d+ frames$/m, 'the file replays whole');
  assert.ok(taken.last >= at + 100, `the player's own frames follow frame ${at}: ${taken.last} in all`);
  assert.deepStrictEqual(taken.digests.slice(1, at + 1), own.digests.slice(1, at + 1));
  assert.notDeepStrictEqual(taken.digests.slice(at + 1, taken.last + 1), own.digests.slice(at + 1, taken.last + 1));
  assert.deepStrictEqual(problems, []);
  await page.close();
});

test('a replay the page checks, or whose frame it holds, is shown as the game shows it, without the viewer',
     async () => {
  const checked = await s.open(browser, `http://127.0.0.1:${port}/?replay=recordings/nivo1-lost-ball.pavrec&check`);
  await s.until(checked.page, () => window.Module && Module.pavoltaEnded, 600, 'the checked replay to end');
  const held = await s.open(browser, `http://127.0.0.1:${port}/?replay=recordings/nivo1-lost-ball.pavrec&hold=200`);
  await s.until(held.page, () => window.Module && Module.pavoltaHeldFrame === 200, 300, 'frame 200 held');
  for (const { page, problems } of [checked, held]) {
    assert.deepStrictEqual(await page.evaluate(() => [typeof Module.pavoltaViewer, document.getElementById('viewer').hidden]),
                           ['undefined', true]);
    assert.deepStrictEqual(problems, []);
    await page.close();
  }
});

// Desktop size, then a phone held either way (Chromium emulates the phone's touch screen).
const SCREENS = [
  { name: 'a desktop\'s window', viewport: { width: 1100, height: 900 } },
  { name: 'a phone held sideways', touch: true,
    viewport: { width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true } },
  { name: 'a phone held upright', touch: true,
    viewport: { width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: false } },
];
for (const screen of SCREENS) {
  test(`on ${screen.name} the viewer's buttons are a finger's size, apart from the picture, and work`,
       { skip: screen.touch && s.FIREFOX && 'touch emulation is Chromium\'s (DevTools protocol) only' }, async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
    await page.setViewport(screen.viewport);
    await page.goto(`http://127.0.0.1:${port}/?replay=recordings/nivo1-lost-ball.pavrec&notext`);
    await watch(null, page);
    await s.until(page, () => !document.getElementById('viewer').hidden, 30, 'the buttons');
    const press = (key) => (screen.touch ? page.tap(`#viewer button[data-key="${key}"]`) : button(page, key));
    await press('KeyK');
    await s.until(page, () => Module.pavoltaViewer.paused, 60, 'the pause');
    const frame = (await state(page)).frame;
    await press('Period');
    await shows(page, frame + 1, kept.digests, 'the step button');
    if (screen.touch) {
      // A finger lands on a whole pixel of the page, a picture pixel or two from the point aimed at.
      const x = 500, point = await onPicture(page, x, HEIGHT - 6);
      await page.touchscreen.tap(point.x, point.y);
      const near = [frameUnder(x - 3, kept.last), frameUnder(x + 3, kept.last)];
      const tapped = await s.until(page, (n, m) => Module.pavoltaViewer.frame >= n && Module.pavoltaViewer.frame <= m &&
                                   Module.pavoltaViewer.frame, 60, 'a tap on the timeline', ...near);
      await shows(page, tapped, kept.digests, 'a tap on the timeline');
    }
    const layout = await page.evaluate(() => {
      const box = (element) => { const r = element.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
      return { picture: box(document.getElementById('canvas')), width: innerWidth, height: innerHeight,
               buttons: Array.from(document.querySelectorAll('#viewer button:not([hidden])'))
                 .map((b) => ({ label: b.getAttribute('aria-label'), box: box(b) })) };
    });
    assert.strictEqual(layout.buttons.length, 9);
    for (const { label, box } of layout.buttons) {
      assert.ok(label && label.length > 3, 'each button says what it does');
      assert.ok(box[2] - box[0] >= 44 && box[3] - box[1] >= 44, `${label}: ${box}`);
      assert.ok(box[0] >= 0 && box[1] >= 0 && box[2] <= layout.width && box[3] <= layout.height, `${label} on screen`);
      const [l, t, r, b] = layout.picture;
      assert.ok(box[2] <= l || box[0] >= r || box[3] <= t || box[1] >= b, `${label} clear of the picture`);
    }
    const shot = process.env.PAVOLTA_WEB_SHOTS;
    if (shot) await page.screenshot({ path: path.join(shot, `viewer-${screen.viewport.width}x${screen.viewport.height}.png`) });
    assert.deepStrictEqual(problems, []);
    await context.close();
  });
}
