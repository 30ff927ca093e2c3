// What the page keeps for the player in the browser's storage: every setting the game keeps on
// the desktop, however the game writes it, across a reload; a dropped recording of any size that
// fits, or a clear refusal; dropped levels checked by the game's loader at the drop, listed with
// the recordings and removable; and a kept level refused later, which says why the game ended.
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

// Every write to the browser's storage done and none under way.
function storageSettled(page) {
  return s.until(page, async () => {
    const before = Module.pavoltaSyncs;
    await new Promise((resolve) => setTimeout(resolve, 500));
    return Module.pavoltaSyncs === before && before > 0;
  }, 60, 'the storage to settle');
}

test('every setting the game keeps is kept across a reload, however the game writes it', async () => {
  const { context, page, problems, alerts } = await s.freshPage(browser, address);
  await s.pastThanksBox(page);
  assert.strictEqual(await page.evaluate(() => Module.pavoltaStorage), 'kept');
  await s.dropFiles(page, [['nivo1.zor', s.compiledLevel(NOTHING_TO_CLEAR)]]);
  await s.until(page, (folder) => { try { Module.FS.stat(folder + '/nivo1.zor'); return true; } catch (e) { return false; } },
                30, 'the dropped level', GAME);
  // The record: level 2 reached, written to a temporary file renamed over reprise.txt.
  await page.keyboard.press(' ');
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
  await storageSettled(page);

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

// A recording over the few megabytes a session's storage holds: a game through three levels with
// nothing to clear, each with a backdrop of noise that no compression shrinks, which the
// recording carries. The launch clears all three at once, and the game ends after the last.
function largeRecording(scratch) {
  const { execFileSync } = require('child_process');
  const crypto = require('crypto');
  const fs = require('fs');
  const path = require('path');
  const folder = path.join(scratch, 'levels');
  fs.mkdirSync(folder);
  const width = 800, height = 600, row = width * 3;
  for (let n = 1; n <= 3; ++n) {
    const header = Buffer.alloc(54);
    header.write('BM', 0, 'latin1');
    header.writeUInt32LE(54 + row * height, 2);
    header.writeUInt32LE(54, 10);
    header.writeUInt32LE(40, 14);
    header.writeInt32LE(width, 18);
    header.writeInt32LE(height, 22);
    header.writeUInt16LE(1, 26);
    header.writeUInt16LE(24, 28);
    fs.writeFileSync(path.join(folder, `fond${n}.bmp`), Buffer.concat([header, crypto.randomBytes(row * height)]));
    fs.writeFileSync(path.join(folder, `nivo${n}.zor`),
                     Buffer.from(s.compiledLevel(NOTHING_TO_CLEAR.replace('backdrop\n', `backdrop fond${n}.bmp\n`))));
  }
  const desktop = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
  const file = path.join(scratch, 'grande.pavrec');
  execFileSync(path.join(desktop, 'tests', 'replay', 'record_games'), [folder, file, '2'], { encoding: 'utf8' });
  const report = execFileSync(path.join(desktop, 'game', 'pavolta-replay'), [file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return { file, bytes: Array.from(fs.readFileSync(file)), report: report.split('\n').filter((line) => line.length > 0) };
}

test('a dropped recording too large for the session\'s storage is kept and replayed', async () => {
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-large-'));
  try {
    const large = largeRecording(scratch);
    assert.ok(large.bytes.length > 4 * 1048576, `the recording holds ${large.bytes.length} bytes`);
    assert.ok(large.report.some((line) => line.startsWith('level 1 ')), 'the recording holds play');
    assert.match(large.report[large.report.length - 1], /^end: the game ended after /);
    const { context, page, problems, alerts } = await s.freshPage(browser, address);
    await s.pastThanksBox(page);
    await s.dropFiles(page, [['grande.pavrec', large.bytes]]);
    // Replayed to its end in the page loaded again, with the desktop's figures (but the digests:
    // a replay to watch draws the texts the tool's frames never show).
    const ended = await s.until(page, () => window.Module && Module.pavoltaEnded, 180, 'the replay to end');
    assert.strictEqual(ended.status, 0);
    const withoutDigests = (lines) => lines.map((line) => line.replace(/, final frame [0-9a-f]{16}$/, ''));
    const figures = (await page.evaluate(() => Module.pavoltaFigures)).split('\n').filter((line) => line.length > 0);
    assert.deepStrictEqual(withoutDigests(figures), withoutDigests(large.report));
    // It stays in the player's list, and goes from it.
    await s.until(page, () => /Partie : grande\.pavrec \(/.test(document.getElementById('mine').innerText), 30,
                  'the recording in the list');
    assert.deepStrictEqual(alerts, []);
    assert.deepStrictEqual(problems, []);
    await context.close();
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

test('a recording the browser cannot keep is refused with a message, and the game plays on', async () => {
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-large-'));
  try {
    const large = largeRecording(scratch);
    const { context, page, problems } = await s.freshPage(browser, address, (page) =>
      page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined })));
    assert.strictEqual((await s.gameBox(page)).title, ' AIE !!');  // the speed setting cannot be kept
    await page.keyboard.press('Enter');
    await s.pastThanksBox(page);
    await page.evaluate(() => { window.notReloaded = true; });
    await s.dropFiles(page, [['grande.pavrec', large.bytes]]);
    const said = await s.until(page, () => !document.querySelector('#mine .mine-notice').hidden &&
                               document.querySelector('#mine .mine-notice').textContent, 30, 'the message');
    assert.match(said, /^La partie enregistrée grande\.pavrec \(4,\d Mo\) ne peut pas être prise : /);
    assert.strictEqual(await page.evaluate(() => window.notReloaded && Module.pavoltaEnded), undefined,
                       'the game goes on where it was');
    assert.deepStrictEqual(problems, []);
    await context.close();
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

const DAMAGED_REASON = 'le fichier nivo1.zor est refusé : la taille des briques (0 x 16) n\'est pas valable !!';
// A level whose bricks are 0 pixels wide, which the game's loader refuses.
function damagedLevel() {
  return s.compiledLevel(NOTHING_TO_CLEAR).slice(0, 15).concat([0, 16]);
}

function playerFiles(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#mine li span'), (item) => item.textContent));
}

// The list once it shows this many files: the page reads it from the browser's storage, after the
// page has loaded and again after the game has ended.
async function listedFiles(page, count) {
  await s.until(page, (count) => document.querySelectorAll('#mine li span').length === count, 30,
                `${count} files listed`, count).catch(() => {});
  return playerFiles(page);
}

test('a dropped level the game refuses is refused at the drop with its reason, and never kept', async () => {
  const { context, page, problems } = await s.freshPage(browser, address);
  await s.pastThanksBox(page);
  const bundled = await page.evaluate(() => Array.from(Module.FS.readFile('/pavolta/game/nivo1.zor')));
  await s.dropFiles(page, [['nivo1.zor', damagedLevel()]]);
  const said = await s.until(page, () => !document.querySelector('#mine .mine-notice').hidden &&
                             document.querySelector('#mine .mine-notice').textContent, 30, 'the refusal');
  assert.strictEqual(said, 'Niveau refusé, il n\'est pas gardé : ' + DAMAGED_REASON);
  assert.deepStrictEqual(await page.evaluate(() => Array.from(Module.FS.readFile('/pavolta/game/nivo1.zor'))), bundled);
  assert.deepStrictEqual(await playerFiles(page), []);
  await page.reload();
  await s.pastThanksBox(page);  // no refusal box: nothing was kept
  assert.strictEqual(await page.evaluate(() => { try { Module.FS.stat('/store/data/pavolta/nivo1.zor'); return true; }
                                                   catch (e) { return false; } }), false);
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('the player\'s dropped files are listed, and each and all of them can be removed', async () => {
  const { context, page, problems } = await s.freshPage(browser, address);
  await s.pastThanksBox(page);
  const bundled = await page.evaluate(() => Array.from(Module.FS.readFile('/pavolta/game/nivo2.zor')));
  const level = s.compiledLevel(NOTHING_TO_CLEAR);
  await s.dropFiles(page, [['nivo2.zor', level], ['nivo3.zor', level]]);
  await s.until(page, () => document.querySelectorAll('#mine li').length === 2, 30, 'the two levels listed');
  await storageSettled(page);
  await page.reload();  // kept, and listed on the next visit
  await s.pastThanksBox(page);
  assert.deepStrictEqual(await listedFiles(page, 2), ['Niveau : nivo2.zor', 'Niveau : nivo3.zor']);
  assert.deepStrictEqual(await page.evaluate(() => Module.FS.readFile('/pavolta/game/nivo2.zor').length), level.length);
  // One removed: gone from the storage, and the game's own level back in its place.
  await page.evaluate(() => document.querySelector('#mine li button').click());
  await s.until(page, () => document.querySelectorAll('#mine li').length === 1, 30, 'one level left');
  assert.deepStrictEqual(await page.evaluate(() => Array.from(Module.FS.readFile('/pavolta/game/nivo2.zor'))), bundled);
  // All removed: the list goes, and a reload finds nothing.
  await page.evaluate(() => document.querySelector('#mine .mine-all').click());
  await s.until(page, () => document.querySelector('#mine .mine-lists').hidden, 30, 'the list to go');
  await storageSettled(page);
  await page.reload();
  await s.pastThanksBox(page);
  assert.deepStrictEqual(await playerFiles(page), []);
  assert.strictEqual(await page.evaluate(() => Module.FS.readFile('/pavolta/game/nivo3.zor').length) !== level.length,
                     true, 'the game\'s own level 3 again');
  assert.deepStrictEqual(problems, []);
  await context.close();
});

test('a kept level that the game refuses later gives the game\'s box, and says why the game ended', async () => {
  const { context, page, problems } = await s.freshPage(browser, address);
  await s.pastThanksBox(page);
  // Kept as an earlier page kept every dropped level, and played from the next level loaded.
  await page.evaluate((bytes) => {
    Module.FS.writeFile('/pavolta/game/nivo1.zor', new Uint8Array(bytes));
    Module.FS.mkdirTree('/store/data/pavolta');
    Module.FS.writeFile('/store/data/pavolta/nivo1.zor', new Uint8Array(bytes));
    return new Promise((resolve) => Module.FS.syncfs(false, resolve));
  }, damagedLevel());
  // Space held to start: the box comes while it repeats, and the repeats do not close it unread.
  await page.keyboard.down(' ');
  assert.deepStrictEqual(await s.gameBox(page, 30), { title: 'ERREUR', text: DAMAGED_REASON });
  await page.keyboard.down(' ');
  await page.keyboard.down(' ');
  await page.keyboard.up(' ');
  assert.strictEqual(await page.evaluate(() => Module.pavoltaBoxOpen && !document.getElementById('box').hidden), true);
  const notice = () => page.evaluate(() => document.querySelector('#mine .mine-notice').textContent);
  for (let visit = 0; visit < 2; ++visit) {
    if (visit === 1) {
      // The next visit: the game's box again, at the start.
      await page.reload();
      assert.deepStrictEqual(await s.gameBox(page), { title: 'ERREUR', text: DAMAGED_REASON });
    }
    await page.keyboard.press('Enter');
    await s.until(page, () => Module.pavoltaEnded, 30, 'the game to end');
    assert.strictEqual(await notice(), 'Le jeu s\'est arrêté : ' + DAMAGED_REASON);
    assert.deepStrictEqual(await listedFiles(page, 1), ['Niveau : nivo1.zor']);
  }
  await page.click('#mine li button');  // above the ended game's cover
  await s.until(page, () => document.querySelector('#mine .mine-lists').hidden, 30, 'the level to go');
  assert.strictEqual(await page.evaluate(() => document.getElementById('ended').hidden), false);
  await storageSettled(page);
  await page.click('#ended');
  await s.pastThanksBox(page);  // the game's own level 1 again
  assert.deepStrictEqual(problems, []);
  await context.close();
});
