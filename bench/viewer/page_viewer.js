// The replay viewer in the page, in headless Chromium, for one or more builds of the site side by
// side in the same run: the .wasm's size; the play frame of a replay the page checks (run as fast
// as it goes, no viewer: the game's own cost), as the whole replay's time per frame, the median of
// ROUNDS runs taken in turn with the other builds'; and, where
// the build has the viewer, the time from the page's start until its unseen first pass has mapped
// the game, and the time from a click on the timeline until the frame under it is shown, over a
// table of points forwards and backwards (median and worst).
// Usage: node bench/viewer/page_viewer.js RECORDING NAME=SITE_FOLDER...
// (run from web/tests/, whose node_modules hold puppeteer-core; sites as scripts/web.sh builds them)
'use strict';
const fs = require('fs');
const path = require('path');
const s = require(path.join(__dirname, '..', '..', 'web', 'tests', 'support.js'));

const [recording, ...sites] = process.argv.slice(2);
const WIDTH = 800, HEIGHT = 592, MARGIN = 6;
const POINTS = [700, 100, 400, 780, 20, 550, 250, 650, 6, 794];
const ROUNDS = 5;

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function checkedFrame(browser, port) {
  const { page } = await s.open(browser, `http://127.0.0.1:${port}/?replay=bench.pavrec&check`);
  await s.until(page, () => window.Module && Module.calledRun, 120, 'the game to start');
  await page.evaluate(() => { Module.pavoltaFrameTimes = []; });
  await s.until(page, () => window.Module && Module.pavoltaEnded, 1200, 'the replay to end');
  const times = await page.evaluate(() => Module.pavoltaFrameTimes);
  await page.close();
  return { frames: times.length, perFrame: (times[times.length - 1] - times[0]) / (times.length - 1) };
}

async function viewer(browser, port) {
  const started = Date.now();
  const { page } = await s.open(browser, `http://127.0.0.1:${port}/?replay=bench.pavrec`);
  const mapped = await s.until(page, () => window.Module && Module.pavoltaViewer && Module.pavoltaViewer.lastFrame, 600,
                               'the viewer').catch(() => 0);
  if (!mapped) {
    await page.close();
    return null;
  }
  const startUp = Date.now() - started;
  await page.keyboard.press('KeyK');
  await s.until(page, () => Module.pavoltaViewer.paused, 60, 'the pause');
  // Each follow of the viewer's state is timed from the click that asked for it.
  await page.evaluate(() => {
    const follow = window.pavoltaViewerButtons.follow;
    window.pavoltaViewerButtons.follow = (state) => {
      window.benchShown = { frame: state.frame, at: performance.now() };
      follow(state);
    };
    document.getElementById('canvas').addEventListener('mousedown', () => { window.benchClicked = performance.now(); }, true);
  });
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const seeks = [];
  for (const x of POINTS) {
    const target = Math.min(mapped, Math.max(1, Math.floor((x - MARGIN) / (WIDTH - 2 * MARGIN) * mapped) + 1));
    await page.mouse.click(box.left + (x + 0.25) * box.width / WIDTH, box.top + (HEIGHT - 6 + 0.25) * box.height / HEIGHT);
    const shown = await s.until(page, (n) => window.benchShown && window.benchShown.frame === n && window.benchShown, 60,
                                `frame ${target}`, target);
    seeks.push(shown.at - (await page.evaluate(() => window.benchClicked)));
  }
  await page.close();
  return { frames: mapped, startUp, seekMedian: median(seeks), seekWorst: Math.max(...seeks) };
}

(async () => {
  const browser = await s.launch();
  console.log(`recording: ${path.basename(recording)}`);
  const builds = [];
  for (const named of sites) {
    const [name, site] = named.split('=');
    const server = await s.serve(site);
    server.extra = { '/bench.pavrec': recording };
    builds.push({ name, site, server, port: server.address().port, perFrame: [] });
  }
  for (let round = 0; round < ROUNDS; ++round)
    for (const build of builds) build.perFrame.push((await checkedFrame(browser, build.port)).perFrame);
  for (const build of builds) {
    const wasm = fs.statSync(path.join(build.site, 'pavolta.wasm')).size;
    const seen = fs.existsSync(path.join(build.site, 'viewer.js')) ? await viewer(browser, build.port) : null;
    console.log(`${build.name}: pavolta.wasm ${wasm} bytes; checked replay ${median(build.perFrame).toFixed(4)} ms a frame ` +
                `(median of ${ROUNDS}: ${build.perFrame.map((t) => t.toFixed(4)).join(' ')})` +
                (seen ? `; viewer mapped ${seen.frames} frames ${seen.startUp} ms after the page opened, ` +
                        `a seek ${seen.seekMedian.toFixed(1)} ms median, ${seen.seekWorst.toFixed(1)} ms worst` : '; no viewer'));
    build.server.close();
  }
  await browser.close();
})();
