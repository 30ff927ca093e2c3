// What the page keeps for the player in the browser's storage: every setting the game keeps on
// the desktop, however the game writes it, across a reload.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const s = require('./support.js');

const GAME = '/pavolta/game';
// No brick to clear: the level ends as soon as the ball is launched, and the next one is a record.
const NOTHING_TO_CLEAR = 'field 800 600\nbricks 32 16\nbackdrop\norigin 16 32\ngrid\n.\nend\n';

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

// The game's folder's files of these names, as text with each byte a character (null for a
// missing one): the speed file holds a byte, not a line.
function gameFiles(page, names) {
  return page.evaluate((folder, names) => names.map((name) => {
    try { return String.fromCharCode.apply(null, Module.FS.readFile(folder + '/' + name)); } catch (e) { return null; }
  }), GAME, names);
}

async function untilFile(page, name, probe, what, ...args) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const [text] = await gameFiles(page, [name]);
    if (probe(text, ...args)) return text;
    if (Date.now() > deadline) throw new Error('gave up waiting for ' + what + ' (' + JSON.stringify(text) + ')');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test('every setting the game keeps is kept across a reload, however the game writes it', async () => {
  const { context, page, problems, alerts } = await s.freshPage(browser, address);
  await s.pastThanksBox(page);
  assert.strictEqual(await page.evaluate(() => Module.pavoltaStorage), 'kept');
  await s.dropFiles(page, [['nivo1.zor', s.compiledLevel(NOTHING_TO_CLEAR)]]);
  await s.until(page, (folder) => { try { Module.FS.stat(folder + '/nivo1.zor'); return true; } catch (e) { return false; } },
                30, 'the dropped level', GAME);
  // The record: level 2 reached, written to a temporary file renamed over reprise.txt.
  await page.keyboard.press('Space');
  const deadline = Date.now() + 90000;
  while ((await gameFiles(page, ['reprise.txt']))[0] === null) {
    assert.ok(Date.now() < deadline, 'the launch reaches level 2');
    await page.mouse.click(550, 500);
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
  // The sound switch, written the same way; the speed, written in place.
  await s.tap(page, 'm');
  await untilFile(page, 'son.txt', (text) => text === '0\n', 'the sound to be switched off');
  const [speedBefore] = await gameFiles(page, ['vitesse.txt']);
  await page.keyboard.down('PageDown');
  await untilFile(page, 'vitesse.txt', (text, before) => text !== null && text !== before, 'the speed to change',
                  speedBefore);
  await page.keyboard.up('PageDown');
  // A level set's record, written as the game writes every record (a temporary file, renamed).
  await page.evaluate((folder) => {
    Module.FS.writeFile(folder + '/reprise-eclair-0123abcd.txt.7.new', '5\n');
    Module.FS.rename(folder + '/reprise-eclair-0123abcd.txt.7.new', folder + '/reprise-eclair-0123abcd.txt');
  }, GAME);
  const names = ['reprise.txt', 'son.txt', 'vitesse.txt', 'reprise-eclair-0123abcd.txt'];
  const written = await gameFiles(page, names);
  assert.deepStrictEqual(written.slice(0, 2), ['2\n', '0\n']);
  assert.deepStrictEqual(written[3], '5\n');
  // Written to the browser's storage: every write done, none under way.
  await s.until(page, async () => {
    const before = Module.pavoltaSyncs;
    await new Promise((resolve) => setTimeout(resolve, 500));
    return Module.pavoltaSyncs === before && before > 0;
  }, 60, 'the storage to settle');

  await page.reload();
  await s.pastThanksBox(page);
  assert.deepStrictEqual(await gameFiles(page, names), written, 'the reload finds every setting again');
  // No temporary file was kept in their place.
  const kept = await page.evaluate(() => Module.FS.readdir('/store/config/pavolta').filter((name) => name[0] !== '.'));
  assert.deepStrictEqual(kept.sort(), names.slice().sort());
  assert.deepStrictEqual(alerts, []);
  assert.deepStrictEqual(problems, []);
  await context.close();
});
