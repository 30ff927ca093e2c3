// Every kept recording replayed in the page gives the same per-level figures (frames shown,
// balls lost, last frame's digest) as the desktop's replay tool prints for it; and a scripted
// game through the first three levels, recorded on the desktop, replays in the page with no error
// or uncaught exception in its console.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support.js');

const DESKTOP = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
const GAME = path.join(DESKTOP, 'game');
const RECORDINGS = path.join(s.ROOT, 'tests', 'recordings');

// The per-level lines of the desktop replay tool's report.
function desktopFigures(file) {
  const report = execFileSync(path.join(GAME, 'pavolta-replay'), [file, '--dir', GAME],
                              { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return report.split('\n').filter((line) => /^(title|level \d+)/.test(line));
}

let browser, server, scratch;
test.before(async () => {
  server = await s.serve();
  browser = await s.launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-'));
});
test.after(async () => {
  await browser.close();
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

for (const name of fs.readdirSync(RECORDINGS).filter((file) => file.endsWith('.pavrec')).sort()) {
  test(`${name} replays in the page with the desktop's figures`, async () => {
    const expected = desktopFigures(path.join(RECORDINGS, name));
    assert.ok(expected.length >= 2, 'the desktop replay shows the title and a level');
    const replayed = await s.replayInPage(browser, server, `recordings/${name}`);
    assert.deepStrictEqual(replayed.problems, []);
    assert.strictEqual(replayed.ended.status, 0);
    assert.deepStrictEqual(replayed.lines, expected);
  });
}

test('a scripted game of the first three levels plays in the page without a console error', async () => {
  const file = path.join(scratch, 'three-levels.pavrec');
  execFileSync(path.join(DESKTOP, 'tests', 'replay', 'record_games'), [GAME, file, '3'], { encoding: 'utf8' });
  server.extra = { '/scratch/three-levels.pavrec': file };
  const expected = desktopFigures(file);
  assert.ok(expected.some((line) => line.startsWith('level 4 ')), 'the scripted game reaches level 4');
  const replayed = await s.replayInPage(browser, server, 'scratch/three-levels.pavrec');
  assert.deepStrictEqual(replayed.problems, []);
  assert.strictEqual(replayed.ended.status, 0);
  assert.deepStrictEqual(replayed.lines, expected);
});
