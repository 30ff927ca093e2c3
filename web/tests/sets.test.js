// The level sets in the page: the list offers the bundled levels and Éclair with their names,
// authors and level counts; Éclair chosen there is what the next start plays. A set packed with
// the level tool and dropped on the page is listed, played once chosen and kept across a reload;
// a damaged archive is refused with the reason the level tool's unpack gives.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support.js');

const DESKTOP = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
const TOOL = path.join(DESKTOP, 'game', 'pavolta-levels');

let browser, server, address;
test.before(async () => {
  server = await s.serve();
  browser = await s.launch();
  address = `http://127.0.0.1:${server.address().port}/`;
});
test.after(async () => {
  await browser.close();
  server.close();
});

async function started(page) {
  await s.pastThanksBox(page);
  return s.until(page, () => window.pavoltaSets && pavoltaSets.list, 30, 'the list of sets');
}

// Picks the set of this title in the page's list, as a player clicks it; the page starts again.
async function choose(page, title) {
  // A held pointer is given back first, as the browser does for a player's Esc.
  await page.evaluate(() => document.exitPointerLock());
  await s.until(page, () => !document.pointerLockElement, 10, 'the pointer to be free');
  await page.click('#sets-open');
  await s.until(page, () => !document.getElementById('sets').hidden, 10, 'the list');
  const clicked = await page.evaluate((title) => {
    const pick = Array.from(document.querySelectorAll('#sets .set-pick')).find((b) => b.textContent.startsWith(`« ${title} »`));
    if (!pick) return false;
    pick.click();
    return true;
  }, title);
  assert.ok(clicked, `${title} is in the list`);
  await s.until(page, () => window.Module && Module.pavoltaBoxOpen, 120, 'the thanks box after the choice');
}

// Lit pixels of the canvas in a band, as a share.
async function lit(page, x0, y0, x1, y1) {
  const p = await s.canvasPixels(page);
  let count = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const at = (y * p.width + x) * 4;
      if (p.rgba[at] + p.rgba[at + 1] + p.rgba[at + 2] > 150) count += 1;
    }
  return count / ((x1 - x0) * (y1 - y0));
}

test('the page lists the bundled levels and Éclair, and plays Éclair once chosen', async () => {
  const { context, page } = await s.freshPage(browser, address);
  const sets = await started(page);
  assert.deepStrictEqual(sets.map((set) => [set.title, set.author, set.levels]),
                         [['Pavolta', '', 16], ['Éclair', 'Les développeurs de Pavolta', 12]]);
  await choose(page, 'Éclair');
  assert.deepStrictEqual(await page.evaluate(() => Module.arguments), ['--levels', 'eclair']);
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  await page.keyboard.press(' ');
  // Éclair's levels are 640 x 480: the game's picture (with its status line, 640 x 464) takes that size.
  await s.until(page, () => canvas.width === 640 && canvas.height === 464, 60, 'Éclair\'s first level');
  await s.until(page, () => document.querySelector('#sets-open span').textContent === 'Éclair', 30,
                'the page to name the set played');
  await context.close();
});

test('a dropped set is checked as unpack checks it, played once chosen, and kept', async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-set-'));
  const folder = path.join(scratch, 'essai');
  fs.mkdirSync(folder);
  // One brick low in the field: the band where the bundled level 1's bricks lie stays dark.
  fs.writeFileSync(path.join(folder, 'nivo1.txt'),
                   'field 800 600\nbricks 32 16\nbackdrop\norigin 16 32\ngrid\n.\nend\nbrick 3 384 400\n');
  fs.writeFileSync(path.join(folder, 'set.txt'), 'Essai\nUn testeur\nUn seul niveau\n');
  execFileSync(TOOL, ['compile', path.join(folder, 'nivo1.txt'), path.join(folder, 'nivo1.zor')]);
  const archive = path.join(scratch, 'essai.zip');
  execFileSync(TOOL, ['pack', folder, archive]);
  const good = Array.from(fs.readFileSync(archive));
  // Damaged: its entries' headers garbled and its end cut off.
  const damaged = good.slice(0, good.length - 10);
  for (let i = 0; i < 8; ++i) damaged[i + 30] ^= 0xff;
  const damagedFile = path.join(scratch, 'abime.zip');
  fs.writeFileSync(damagedFile, Buffer.from(damaged));
  // The page has the tool's words as they are written (it carries no catalogue): the tool is asked for them too.
  const tool = spawnSync(TOOL, ['unpack', damagedFile, path.join(scratch, 'out')],
                         { encoding: 'utf8', env: { ...process.env, LANGUAGE: 'en', LC_ALL: 'en_US.UTF-8' } });
  assert.notStrictEqual(tool.status, 0, 'the level tool refuses the damaged archive');
  const reason = tool.stderr.trim().slice(damagedFile.length + 2);
  fs.rmSync(scratch, { recursive: true, force: true });

  const { context, page } = await s.freshPage(browser, address);
  const before = await started(page);
  await s.until(page, () => Module.pavoltaStorage === 'kept', 30, 'the storage');
  const drop = (name, bytes) => s.dropFiles(page, [[name, bytes]]);

  await drop('abime.zip', damaged);
  const refused = await s.until(page, () => window.pavoltaSets.refused, 30, 'the refusal');
  assert.deepStrictEqual(refused, { file: 'abime.zip', reason });
  assert.match(await page.evaluate(() => document.querySelector('#sets .sets-status').textContent),
               /^Jeu de niveaux refusé \(abime\.zip\) : /);
  assert.strictEqual(await page.evaluate(() => pavoltaSets.list.length), before.length, 'nothing added');

  await drop('essai.zip', good);
  const listed = await s.until(page, () => window.pavoltaSets.list.length > 2 && !pavoltaSets.refused && pavoltaSets.list, 30,
                               'the dropped set in the list');
  assert.deepStrictEqual(listed.slice(before.length).map((set) => [set.title, set.author, set.levels, set.dropped]),
                         [['Essai', 'Un testeur', 1, true]]);
  await s.until(page, () => Module.pavoltaSyncs > 0, 30, 'the set to be kept');
  await page.keyboard.press('Escape');  // the list closes
  await choose(page, 'Essai');
  await page.keyboard.press('Enter');
  await s.until(page, () => !Module.pavoltaBoxOpen, 30, 'the box to close');
  await page.keyboard.press(' ');
  const deadline = Date.now() + 60000;
  while (!((await lit(page, 384, 402, 410, 414)) > 0.6 && (await lit(page, 210, 148, 580, 172)) < 0.2)) {
    assert.ok(Date.now() < deadline, 'the dropped set\'s level 1 is played');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await context.close();
});
