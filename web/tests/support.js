// What the browser checks share: a static server for the built site on 127.0.0.1, headless
// Chromium driven by puppeteer-core, and polling with generous bounds instead of fixed sleeps.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.PAVOLTA_WEB_SITE || path.join(ROOT, 'build-web', 'site');
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.pavrec': 'application/octet-stream' };

// Serves the site, and the kept recordings under /recordings/.
function serve() {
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
    const base = file.startsWith('/recordings/') ? path.join(ROOT, 'tests') : SITE;
    const full = path.normalize(path.join(base, file));
    if (!full.startsWith(base) || !fs.existsSync(full) || !fs.statSync(full).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    fs.createReadStream(full).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch() {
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

// The canvas's pixels as the game drew them, 0x00RRGGBB-comparable RGBA bytes.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(0, 0, copy.width, copy.height).data;
    return { width: copy.width, height: copy.height, rgba: Array.from(data) };
  });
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

// Files dropped on the page, as a player drags them from the desktop.
async function dropFiles(page, files) {
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const [name, bytes] of files) transfer.items.add(new File([new Uint8Array(bytes)], name));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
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

module.exports = { ROOT, SITE, serve, launch, until, open, canvasPixels, freshPage, gameBox, pastThanksBox,
                   dropFiles, tap, compiledLevel };
