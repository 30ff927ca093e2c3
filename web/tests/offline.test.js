// The site kept by the browser: after one visit the page starts and plays level 1 with its
// server gone; a new build put on the server is fetched whole in the background and, at the
// next start, replaces the old one: the page then runs the new files only, and only the new
// build's copy is kept. Each check serves a copy of the built site of its own.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support.js');

let browser;
test.before(async () => { browser = await s.launch(); });
test.after(async () => { await browser.close(); });

function siteCopy() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-site-'));
  fs.cpSync(s.SITE, scratch, { recursive: true });
  return scratch;
}

// The server stops answering at all: no new connection, and the open ones cut.
function cut(server) {
  server.close();
  server.closeAllConnections();
}

// Level 1's bricks lit on the canvas after Space.
async function playsLevel1(page) {
  await page.keyboard.press(' ');
  await s.until(page, () => {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    const data = context.getImageData(210, 148, 370, 24).data;
    let lit = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] > 150) lit += 1;
    return lit > 0.8 * 370 * 24;
  }, 60, 'level 1 to be shown');
}

const kept = (page) => s.until(page, () => window.pavoltaOffline && pavoltaOffline.kept && pavoltaOffline.version,
                               120, 'the site to be kept');

test('after one visit the page starts and plays with the network off', async () => {
  const site = siteCopy();
  const server = await s.serve(site);
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await kept(page);
    cut(server);
    await page.reload();
    await s.pastThanksBox(page);
    await playsLevel1(page);
    assert.strictEqual(await page.evaluate(() => Module.pavoltaEnded), undefined);
  } finally {
    await context.close();
    cut(server);
    fs.rmSync(site, { recursive: true, force: true });
  }
});

test('a new build on the server replaces the old one whole at the next start', async () => {
  const site = siteCopy();
  const server = await s.serve(site);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.createBrowserContext();
  // What a page was given: its own page and style, and what the browser keeps.
  const seen = (page) => page.evaluate(async () => ({
    page: document.documentElement.outerHTML.includes('nouvelle version'),
    style: (await (await fetch('page.css')).text()).includes('nouvelle version'),
    caches: await caches.keys(),
  }));
  try {
    let page = await context.newPage();
    await page.goto(address);
    const old = await kept(page);
    await page.close();

    // The new build: another page and style, the worker versioned anew as the build does it.
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', '<!-- nouvelle version -->\n</body>'));
    fs.appendFileSync(path.join(site, 'page.css'), '/* nouvelle version */\n');
    execFileSync('python3', [path.join(s.ROOT, 'web', 'finish_site.py'), path.join(s.ROOT, 'web', 'sw.js'), site]);

    // This visit still runs the old build, whole, while the new one is fetched behind it.
    page = await context.newPage();
    await page.goto(address);
    await kept(page);
    const before = await seen(page);
    assert.deepStrictEqual([before.page, before.style], [false, false], 'the old build runs whole');
    assert.ok(before.caches.includes('pavolta-' + old));
    await s.until(page, async () => !!(await navigator.serviceWorker.getRegistration()).waiting, 120,
                  'the new build to be fetched');
    await page.close();

    // The next start takes the new build, and nothing of the old one is left.
    page = await context.newPage();
    await page.goto(address);
    const version = await s.until(page, (old) => window.pavoltaOffline && pavoltaOffline.kept &&
                                  pavoltaOffline.version && pavoltaOffline.version !== old && pavoltaOffline.version,
                                  120, 'the new build', old);
    assert.deepStrictEqual(await seen(page), { page: true, style: true, caches: ['pavolta-' + version] });
    await s.pastThanksBox(page);
    await playsLevel1(page);
  } finally {
    await context.close();
    cut(server);
    fs.rmSync(site, { recursive: true, force: true });
  }
});
