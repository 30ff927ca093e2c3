// Levels in links, in the page: every level that comes with the game, made into a link by the
// level tool, is taken out by the page's own reader byte for byte; the page opened at such a link
// shows the level's name and plays it as level 1 once Space starts play; a cut link is refused with
// its reason and the bundled levels are played; a level the game refuses, carried by a well-made
// link, gets the game's own box.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const s = require('./support.js');

const DESKTOP = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
const GAME = path.join(DESKTOP, 'game');
const TOOL = path.join(GAME, 'pavolta-levels');
const START_BOUND_S = 120;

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

function linkOf(file) {
  return execFileSync(TOOL, ['link', file, '--site', address], { encoding: 'utf8' }).trim();
}

function shippedLevels() {
  const files = [];
  for (const folder of [GAME, path.join(GAME, 'sets', 'eclair')])
    for (let n = 1; fs.existsSync(path.join(folder, `nivo${n}.zor`)); ++n) files.push(path.join(folder, `nivo${n}.zor`));
  return files;
}

async function opened(link) {
  const { context, page, problems } = await s.freshPage(browser, link);
  await s.until(page, () => window.Module && Module.pavoltaBoxOpen, START_BOUND_S, 'the thanks box');
  return { context, page, problems };
}

async function startPlay(page) {
  await s.pastThanksBox(page);
  await page.keyboard.press(' ');
}

const dataFolder = (page) => page.evaluate(() => Module.UTF8ToString(Module._web_data_folder()));

test('every level that comes with the game goes through a link and the page byte for byte', async () => {
  const levels = shippedLevels();
  assert.strictEqual(levels.length, 28);
  const { context, page, problems } = await opened(address);
  for (const [index, file] of levels.entries()) {
    const taken = await page.evaluate((link, folder) => {
      const texts = [link, folder].map((text) => {
        const size = Module.lengthBytesUTF8(text) + 1, pointer = Module._malloc(size);
        Module.stringToUTF8(text, pointer, size);
        return pointer;
      });
      const refusal = Module.UTF8ToString(Module._web_open_level_link(texts[0], texts[1]));
      texts.forEach((pointer) => Module._free(pointer));
      return refusal ? { refusal } : { bytes: Array.from(Module.FS.readFile(folder + '/nivo1.zor')) };
    }, linkOf(file), `/tmp/lien-${index}`);
    assert.deepStrictEqual(taken, { bytes: Array.from(fs.readFileSync(file)) }, file);
  }
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('the page opened at a link shows the level and plays it as level 1', async () => {
  const file = path.join(GAME, 'nivo3.zor');
  const { context, page, problems } = await opened(linkOf(file));
  assert.strictEqual(await page.$eval('#level-link', (p) => (p.hidden ? '' : p.textContent)),
                     'Niveau reçu par lien : nivo3');
  const taken = await page.evaluate(() => Array.from(Module.FS.readFile('/pavolta/lien/nivo1.zor')));
  assert.deepStrictEqual(taken, Array.from(fs.readFileSync(file)));
  await startPlay(page);
  await s.until(page, () => Module.UTF8ToString(Module._web_data_folder()) === '/pavolta/lien/', 30,
                'the game to play the link\'s folder');
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('a cut link is refused with its reason and the bundled levels are played', async () => {
  const link = linkOf(path.join(GAME, 'nivo2.zor'));
  const { context, page } = await opened(link.slice(0, link.length - 12));
  assert.match(await page.$eval('#level-link', (p) => p.textContent), /^Lien refusé : Ce lien est coupé ou abîmé/);
  await page.evaluate(() => { Module.pavoltaFrameTimes = []; });
  await startPlay(page);
  await s.until(page, () => Module.pavoltaFrameTimes.length > 120, 60, 'two seconds of play');
  assert.strictEqual(await dataFolder(page), '', 'the bundled levels, from the game\'s own folder');
  await context.close();
});

// A link made by hand around bytes the game refuses: the check and the size are right, the level is not.
function handMadeLink(levelBytes) {
  const size = Buffer.alloc(4);
  size.writeUInt32LE(levelBytes.length);
  const payload = Buffer.concat([size, zlib.deflateRawSync(levelBytes)]).toString('base64url');
  const check = zlib.crc32(levelBytes).toString(16).padStart(8, '0');
  return `${address}#nom=casse&niveau=1.${payload}.${check}`;
}

// The level is the first one the game loads, at start-up: its box comes before any other.
test('a level the game refuses, in a well-made link, gets the game\'s own box', async () => {
  const { context, page } = await opened(handMadeLink(Buffer.from('ZORVA\r\n0\r\n0\r\n')));
  const box = await page.evaluate(() => ({
    title: document.querySelector('#box .box-title').textContent,
    text: document.querySelector('#box .box-text').textContent,
  }));
  assert.strictEqual(box.title, 'ERREUR');
  assert.match(box.text, /nivo1\.zor/);
  await context.close();
});
