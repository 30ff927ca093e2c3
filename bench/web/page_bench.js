// The browser side of bench/web: the game in headless Chromium, in play on level 1 and on level 16
// with the ball kept in play (games recorded so by the scripted player, replayed in the page at
// their own pace without the replay viewer: every way sees the same frames), presenting its picture
// each way the page knows, and on level 1 the replay viewer over the game, beside the floor: a bare
// 800 x 592 canvas page that puts a whole frame at 60 frames a second, in a Chromium of its own,
// measured over the same 10 s. For each, the CPU time of all of that
// Chromium's processes and the intervals between the game's flips (the floor's frames). The first
// measurement, the way the page keeps on level 1, writes READY_FILE as it starts, so the desktop
// game is measured over the same 10 s.
// Usage: node page_bench.js READY_FILE LEVEL_1_RECORDING LEVEL_16_RECORDING
// PAVOLTA_PAGE_WAYS=box,places measures only those ways.
'use strict';
const fs = require('fs');
const s = require('../../web/tests/support.js');

const SECONDS = 10;
const HZ = 100;  // Linux's clock ticks per second in /proc/PID/stat
const WIDTH = 800, HEIGHT = 592;
// The page's ways to the canvas (web/canvas_present.js), the one it keeps first.
const ALL_WAYS = [
  ['box', 'kept: one 2D putImageData of the box around the changed places (as before)'],
  ['places', 'one 2D putImageData per changed place'],
  ['whole', 'the whole canvas put in every frame that changed'],
  ['webgl', 'changed places into a WebGL 2 texture, one quad'],
  ['viewer', 'the replay viewer over the game (its timeline and buttons), the way kept'],
  ['none', 'no picture at all: what the game costs without presenting (no way to play)'],
];
const WAYS = process.env.PAVOLTA_PAGE_WAYS
  ? ALL_WAYS.filter(([way]) => process.env.PAVOLTA_PAGE_WAYS.split(',').includes(way)) : ALL_WAYS;
const LEVELS = [1, 16];
// Measured on level 1 only.
const LEVEL_1_ONLY = ['viewer'];

// utime + stime of a process and all its descendants, in ticks.
function treeTicks(root) {
  const parents = new Map(), ticks = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch (e) { /* gone */ }
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p > 1; p = parents.get(p) || 0) {
      if (p === root) { total += t; break; }
    }
  }
  return total;
}

// The frames per second and the intervals' mean, spread and longest, from times in ms.
function frameFigures(times) {
  const intervals = times.slice(1).map((t, i) => t - times[i]);
  if (intervals.length < 2) return { text: 'no frames', rate: 0, sd: 0 };
  const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
  const sd = Math.sqrt(intervals.reduce((a, b) => a + (b - mean) * (b - mean), 0) / intervals.length);
  const rate = intervals.length / ((times[times.length - 1] - times[0]) / 1000);
  return { rate, sd, text: `${rate.toFixed(2)} frames/s, interval ${mean.toFixed(3)} ms mean, ` +
                           `${sd.toFixed(3)} ms std dev, ${Math.max(...intervals).toFixed(3)} ms longest` };
}

// The floor: a page of one 800 x 592 canvas, a whole frame put on it at every animation frame
// (two frames taking turns, so each is another picture), its frame times kept when asked.
async function openFloor(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  await page.setContent('<!DOCTYPE html><body style="margin:0;background:#000">' +
                        `<canvas id="floor" width="${WIDTH}" height="${HEIGHT}"></canvas></body>`);
  await page.evaluate((width, height) => {
    const context = document.getElementById('floor').getContext('2d', { alpha: false });
    const frames = [0, 1].map((turn) => {
      const image = new ImageData(width, height);
      for (let i = 0; i < width * height; ++i) {
        image.data[i * 4] = (i * 7 + turn * 50) & 255;
        image.data[i * 4 + 1] = (i >> 8) & 255;
        image.data[i * 4 + 2] = turn * 200;
        image.data[i * 4 + 3] = 255;
      }
      return image;
    });
    let turn = 0;
    window.floorTimes = null;
    const frame = (time) => {
      context.putImageData(frames[turn ^= 1], 0, 0);
      if (window.floorTimes) window.floorTimes.push(time);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }, WIDTH, HEIGHT);
  return page;
}

// The game's page replaying, at its own pace, a game recorded in play with the ball kept in play,
// presenting the way given; once its code has settled (the browser's last compilation of it done).
async function openReplay(browser, server, way, address) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  // The game as it plays, without the replay viewer's timeline and buttons (measured on its own).
  await page.evaluateOnNewDocument((w, plain) => {
    window.pavoltaPresentWay = w;
    window.pavoltaPlainReplay = plain;
  }, way === 'viewer' ? 'box' : way, way !== 'viewer');
  await page.goto(`http://127.0.0.1:${server.address().port}/?replay=${address}`);
  await s.until(page, () => window.Module && Module.pavoltaPresentedWith, 120, 'the first frame');
  await new Promise((resolve) => setTimeout(resolve, 5000));
  if (await page.evaluate(() => Module.pavoltaEnded || Module.pavoltaBoxOpen))
    throw new Error('the replay stopped before it was measured');
  return page;
}

(async () => {
  const server = await s.serve();
  server.extra = { '/scratch/level-1.pavrec': process.argv[3], '/scratch/level-16.pavrec': process.argv[4] };
  const floorBrowser = await s.launch();
  const floor = await openFloor(floorBrowser);
  let ready = false;
  for (const level of LEVELS) {
    for (const [way, name] of WAYS) {
      if (level !== 1 && LEVEL_1_ONLY.includes(way)) continue;
      const browser = await s.launch();
      try {
        const page = await openReplay(browser, server, way, `scratch/level-${level}.pavrec`);
        const shownWith = await page.evaluate(() => Module.pavoltaPresentedWith);
        if (!ready) {
          fs.writeFileSync(process.argv[2], 'ready\n');
          ready = true;
        }
        const chromium = browser.process().pid, floorChromium = floorBrowser.process().pid;
        const before = treeTicks(chromium), floorBefore = treeTicks(floorChromium);
        const started = Date.now();
        await Promise.all([page.evaluate(() => { Module.pavoltaFrameTimes = []; }),
                           floor.evaluate(() => { window.floorTimes = []; })]);
        await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
        const [times, floorTimes] = await Promise.all([
          page.evaluate(() => { const t = Module.pavoltaFrameTimes; Module.pavoltaFrameTimes = null; return t; }),
          floor.evaluate(() => { const t = window.floorTimes; window.floorTimes = null; return t; })]);
        const wall = (Date.now() - started) / 1000;
        const cpu = (treeTicks(chromium) - before) / HZ * SECONDS / wall;
        if (await page.evaluate(() => Module.pavoltaEnded || Module.pavoltaBoxOpen))
          throw new Error('the replay stopped while it was measured');
        const floorCpu = (treeTicks(floorChromium) - floorBefore) / HZ * SECONDS / wall;
        const game = frameFigures(times), bare = frameFigures(floorTimes);
        console.log(`== level ${level}, ${name}` + (shownWith === (way === 'viewer' ? 'box' : way) ? '' : ` (the page fell back to ${shownWith})`));
        console.log(`   page : Chromium ${cpu.toFixed(2)} s CPU per ${SECONDS} s (all its processes); ${game.text}`);
        console.log(`   floor: Chromium ${floorCpu.toFixed(2)} s CPU per ${SECONDS} s; ${bare.text}`);
        const met = cpu <= 1.1 * floorCpu && Math.abs(game.rate - 60) < 1 && game.sd < 2;
        console.log(`   ratio page / floor: ${(cpu / floorCpu).toFixed(2)}` +
                    (way === 'none' || way === 'viewer' ? '' : ` (goal at most 1.1, 60 frames/s, spread under 2 ms: ${met ? 'met' : 'not met'})`));
      } finally {
        await browser.close();
      }
    }
  }
  await floorBrowser.close();
  server.close();
})().catch((error) => { console.error(error); process.exit(1); });
