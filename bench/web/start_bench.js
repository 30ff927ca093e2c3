// How soon the page shows the game on a modest connection: headless Chromium with its network
// held to 12 Mbit/s and 40 ms each way (DevTools' own throttling), the time from opening the
// address to the game's thanks box and to the title's first frame (the box closed at once), on a first visit (nothing kept) and
// on a second one (the site kept by the service worker), served with and without the build's
// compressed copies; and what each way downloads.
// Usage: node start_bench.js [RUNS]   (after scripts/web.sh and scripts/web.sh --test)
'use strict';
const fs = require('fs');
const path = require('path');
const s = require('../../web/tests/support.js');

const RUNS = Number(process.argv[2] || 3);
const THROTTLE = { offline: false, latency: 40, downloadThroughput: (12e6 / 8), uploadThroughput: (12e6 / 8) };

async function visit(context, address) {
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.emulateNetworkConditions', THROTTLE);
  let bytes = 0;
  client.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  // The game notes the time of every frame it shows once asked to.
  await page.evaluateOnNewDocument(() => { window.Module = { pavoltaFrameTimes: [] }; });
  const opened = Date.now();
  await page.goto(address, { waitUntil: 'domcontentloaded' });
  // The thanks box comes first, over the game; closed at once, as by a player's instant Return,
  // the title's first frame follows.
  const box = await s.until(page, () => Module.pavoltaBoxOpen && performance.now(), 120, 'the thanks box');
  await page.keyboard.press('Enter');
  const firstFrame = await s.until(page, () => Module.pavoltaFrameTimes && Module.pavoltaFrameTimes[0], 120,
                                   'the title\'s first frame');
  const kept = await s.until(page, () => window.pavoltaOffline && pavoltaOffline.kept, 120, 'the site kept');
  await page.close();
  return { firstFrame, box, kept, bytes, wall: Date.now() - opened };
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

(async () => {
  const browser = await s.launch();
  // The same site served as it is built (with its .br and .gz copies) and as a host that
  // ignores them would serve it.
  const plain = fs.mkdtempSync(path.join(require('os').tmpdir(), 'pavolta-start-'));
  for (const name of fs.readdirSync(s.SITE))
    if (!/\.(br|gz)$/.test(name)) fs.copyFileSync(path.join(s.SITE, name), path.join(plain, name));
  const sites = [['compressed', s.SITE], ['uncompressed', plain]];
  console.log(`== start-up on 12 Mbit/s, 40 ms (median of ${RUNS}; thanks box and title, ms from opening)`);
  const results = {};
  for (const [name, site] of sites) {
    const server = await s.serve(site);
    const address = `http://127.0.0.1:${server.address().port}/`;
    const first = [], second = [];
    for (let run = 0; run < RUNS; ++run) {
      const context = await browser.createBrowserContext();
      first.push(await visit(context, address));
      second.push(await visit(context, address));
      await context.close();
    }
    server.close();
    results[name] = { first, second };
    for (const [label, runs] of [['first visit ', first], ['second visit', second]]) {
      console.log(`   ${name.padEnd(12)} ${label}: thanks box ${median(runs.map((r) => r.box)).toFixed(0)} ms, ` +
                  `title ${median(runs.map((r) => r.firstFrame)).toFixed(0)} ms, ` +
                  `downloaded ${(median(runs.map((r) => r.bytes)) / 1e6).toFixed(2)} MB`);
    }
  }
  const ratio = median(results.uncompressed.first.map((r) => r.firstFrame)) /
                median(results.compressed.first.map((r) => r.firstFrame));
  console.log(`   ratio uncompressed / compressed, first visit's title: ${ratio.toFixed(2)}` +
              ' (goals: first visit under 2500 ms, second under 1000 ms)');
  fs.rmSync(plain, { recursive: true, force: true });
  await browser.close();
})().catch((error) => { console.error(error); process.exit(1); });
