// What the browser checks share: a static server for the built site on 127.0.0.1, headless
// Chromium or Firefox driven by puppeteer-core, and polling with generous bounds instead of fixed
// sleeps.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.PAVOLTA_WEB_SITE || path.join(ROOT, 'build-web', 'site');
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.pavrec': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// Serves the site (or another copy of it), and the kept recordings under /recordings/.
function serve(site = SITE) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = decodeURIComponent(url.pathname);
    if (file === '/') file = '/index.html';
    // Files a test made, by their address.
    if (server.extra && server.extra[file]) {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store' });
      fs.createReadStream(server.extra[file]).pipe(response);
      return;
    }
    const base = file.startsWith('/recordings/') ? path.join(ROOT, 'tests') : site;
    const full = path.normalize(path.join(base, file));
    if (!full.startsWith(base) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    // As a static host serves the build's compressed copies to a browser that takes them.
    const accepted = String(request.headers['accept-encoding'] || '');
    const encoding = [['br', '.br'], ['gzip', '.gz']].find(([name, suffix]) =>
      accepted.includes(name) && fs.existsSync(full + suffix));
    const headers = { 'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream',
                      'Cache-Control': 'no-store', Vary: 'Accept-Encoding' };
    if (encoding) headers['Content-Encoding'] = encoding[0];
    response.writeHead(200, headers);
    fs.createReadStream(encoding ? full + encoding[1] : full).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The browser the checks run in: Chromium (the default) or Firefox ESR, driven by the same tests;
// Chromium over the DevTools protocol, Firefox over WebDriver BiDi.
const BROWSER = process.env.PAVOLTA_BROWSER || 'chromium';
const FIREFOX = BROWSER === 'firefox';

async function launch() {
  if (FIREFOX) {
    return puppeteer.launch({
      browser: 'firefox', executablePath: process.env.PAVOLTA_FIREFOX || '/usr/bin/firefox-esr', headless: true,
      protocolTimeout: 600000, args: ['--width=1100', '--height=900'],
      extraPrefsFirefox: {
        // Sound without a click first, as Chromium's --autoplay-policy flag gives.
        'media.autoplay.default': 0, 'media.autoplay.block-webaudio': false,
        // A background tab keeps its timers running, as Chromium's background flags give.
        'dom.min_background_timeout_value': 4, 'dom.timeout.enable_budget_timer_throttling': false,
      },
    });
  }
  const args = ['--headless=new', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
                '--window-size=1100,900', '--disable-background-timer-throttling',
                '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.PAVOLTA_CHROMIUM || '/usr/bin/chromium', args,
                            headless: true, protocolTimeout: 600000 });
}

// Waits for `probe` (run in the page) to give a true value; fails after `seconds`.
async function until(page, probe, seconds, what, ...args) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(probe, ...args).catch(() => undefined);
    if (value) return value;
    if (Date.now() > deadline) throw new Error('gave up waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// A page with its console and uncaught errors gathered.
async function open(browser, address) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const problems = [];
  const lines = [];
  page.on('console', (message) => {
    lines.push(message.type() + ': ' + message.text());
    if (message.type() === 'error') problems.push('console error: ' + message.text());
  });
  page.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
  page.on('requestfailed', (request) => problems.push('request failed: ' + request.url()));
  await page.goto(address);
  return { page, problems, lines };
}

// The canvas's pixels as the game drew them, 0x00RRGGBB-comparable RGBA bytes. They come back as
// one base64 string: as an array, every byte is a value of its own to the browser's protocol,
// which takes Firefox seconds for one picture.
async function canvasPixels(page) {
  const { width, height, base64 } = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    const pieces = [];
    for (let at = 0; at < data.length; at += 0x8000)
      pieces.push(String.fromCharCode.apply(null, data.subarray(at, at + 0x8000)));
    return { width: copy.width, height: copy.height, base64: btoa(pieces.join('')) };
  });
  return { width, height, rgba: Buffer.from(base64, 'base64') };
}

const REPLAY_BOUND_S = 1200;

// Replays the recording at `address` (on the test server) in the page's checking mode, as fast as
// it can: the figures the page gives, how the game ended, and the console's problems.
// With `every`, the page also reports every such frame's digest, as pavolta-replay --frames does.
async function replayInPage(browser, server, address, every) {
  const { page, problems } = await open(browser, `http://127.0.0.1:${server.address().port}/?replay=${address}&check` +
                                        (every ? `&frames=${every}` : ''));
  // A replay's own boxes go by themselves: a box that waits for OK is a refused replay.
  await until(page, () => window.Module && (Module.pavoltaEnded || Module.pavoltaBoxOpen), REPLAY_BOUND_S,
           'the replay to end');
  const refusal = await page.evaluate(() => (Module.pavoltaBoxOpen ? document.getElementById('box').innerText : false));
  if (refusal !== false) throw new Error('the page refused the recording: ' + refusal);
  const ended = await page.evaluate(() => Module.pavoltaEnded);
  const figures = await page.evaluate(() => Module.pavoltaFigures || '');
  await page.close();
  return { ended, problems, lines: figures.split('\n').filter((line) => line.length > 0) };
}

// A fresh page in a browser profile of its own (storage included), with its uncaught errors,
// console errors and alert() texts gathered.
async function freshPage(browser, address, setUp) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1100, height: 900 });
  const problems = [];
  const alerts = [];
  page.on('pageerror', (error) => problems.push('uncaught: ' + error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  page.on('dialog', (dialog) => { alerts.push(dialog.message()); dialog.accept(); });
  if (setUp) await setUp(page);
  await page.goto(address);
  return { context, page, problems, alerts };
}

// The game's box once it is open: its title and text.
async function gameBox(page, seconds) {
  await until(page, () => window.Module && Module.pavoltaBoxOpen, seconds || 120, 'a box');
  return page.evaluate(() => ({ title: document.querySelector('#box .box-title').textContent,
                                text: document.querySelector('#box .box-text').textContent }));
}

// The thanks box closed, and the browser's storage read: the game is on its title screen.
async function pastThanksBox(page) {
  const box = await gameBox(page);
  if (box.title !== 'yeeeeeha !') throw new Error('the first box is ' + JSON.stringify(box));
  await page.keyboard.press('Enter');
  await until(page, () => !Module.pavoltaBoxOpen && Module.pavoltaStorage !== 'pending', 30, 'the box to close');
}

// Files dropped on the page, as a player drags them from the desktop. Their bytes go to the page
// as base64, one string each (see canvasPixels).
async function dropFiles(page, files) {
  const sent = files.map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]);
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const [name, base64] of files)
      transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, sent);
}

// The game's keys are read once a frame: held about as long as a player's tap.
async function tap(page, key) {
  await page.keyboard.down(key);
  await new Promise((resolve) => setTimeout(resolve, 150));
  await page.keyboard.up(key);
}

// A level compiled by the desktop's level tool from its text form.
function compiledLevel(text) {
  const { execFileSync } = require('child_process');
  const os = require('os');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-level-'));
  try {
    fs.writeFileSync(path.join(scratch, 'nivo.txt'), text);
    const tool = path.join(process.env.PAVOLTA_DESKTOP_BUILD || path.join(ROOT, 'build'), 'game', 'pavolta-levels');
    execFileSync(tool, ['compile', path.join(scratch, 'nivo.txt'), path.join(scratch, 'nivo.zor')]);
    return Array.from(fs.readFileSync(path.join(scratch, 'nivo.zor')));
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

module.exports = { ROOT, SITE, BROWSER, FIREFOX, serve, launch, until, open, canvasPixels, replayInPage, freshPage,
                   gameBox, pastThanksBox, dropFiles, tap, compiledLevel };
