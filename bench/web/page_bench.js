// The browser side of bench/web: the game in headless Chromium, in play on level 1 with the ball
// launched, and over 10 s the CPU time of all of Chromium's processes and the intervals between
// the game's flips. Writes READY_FILE once in play, so the desktop game is measured over the
// same 10 s, then prints its figures.
// Usage: node page_bench.js READY_FILE
'use strict';
const fs = require('fs');
const s = require('../../web/tests/support.js');

const SECONDS = 10;
const HZ = 100;  // Linux's clock ticks per second in /proc/PID/stat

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

(async () => {
  const server = await s.serve();
  const browser = await s.launch();
  const { page } = await s.open(browser, `http://127.0.0.1:${server.address().port}/`);
  await s.until(page, () => window.Module && Module.pavoltaBoxOpen, 120, 'the thanks box');
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  await page.keyboard.press('Space');
  // The click launches the ball and takes the pointer once level 1 is in play, which may come
  // late on a loaded machine: clicked again until it has.
  const deadline = Date.now() + 60000;
  for (;;) {
    await page.mouse.click(550, 500);
    if (await s.until(page, () => document.pointerLockElement, 1, 'the pointer lock').catch(() => false)) break;
    if (Date.now() > deadline) throw new Error('gave up waiting for the pointer lock');
  }
  await new Promise((resolve) => setTimeout(resolve, 1000));  // let play settle
  fs.writeFileSync(process.argv[2], 'ready\n');
  const chromium = browser.process().pid;
  const before = treeTicks(chromium);
  const started = Date.now();
  await page.evaluate(() => { Module.pavoltaFrameTimes = []; });
  await new Promise((resolve) => setTimeout(resolve, SECONDS * 1000));
  const times = await page.evaluate(() => { const t = Module.pavoltaFrameTimes; Module.pavoltaFrameTimes = null; return t; });
  const wall = (Date.now() - started) / 1000;
  const cpu = (treeTicks(chromium) - before) / HZ * SECONDS / wall;
  const intervals = times.slice(1).map((t, i) => t - times[i]);
  const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
  const sd = Math.sqrt(intervals.reduce((a, b) => a + (b - mean) * (b - mean), 0) / intervals.length);
  const longest = Math.max(...intervals);
  console.log(`   page : Chromium ${cpu.toFixed(2)} s CPU per ${SECONDS} s (all its processes); ` +
              `${(intervals.length / ((times[times.length - 1] - times[0]) / 1000)).toFixed(2)} frames/s, ` +
              `interval ${mean.toFixed(3)} ms mean, ${sd.toFixed(3)} ms std dev, ${longest.toFixed(3)} ms longest`);
  await browser.close();
  server.close();
})().catch((error) => { console.error(error); process.exit(1); });
