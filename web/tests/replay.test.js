// Every kept recording replayed in the page gives the same report, line for line (per level the
// frames shown, balls lost and last frame's digest, every 500th frame's digest, the boxes, the
// sounds and how it ended), as the desktop's replay tool prints for it, and so does one cut
// short; and a scripted game through the first three levels, recorded on the desktop, replays in
// the page with no error or uncaught exception in its console.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFile, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const s = require('./support.js');

const DESKTOP = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
const GAME = path.join(DESKTOP, 'game');
const RECORDINGS = path.join(s.ROOT, 'tests', 'recordings');

// Every line of the desktop replay tool's report.
function desktopFigures(file, every) {
  const options = every ? ['--frames', String(every)] : [];
  const report = execFileSync(path.join(GAME, 'pavolta-replay'), [file, '--dir', GAME, ...options],
                              { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return report.split('\n').filter((line) => line.length > 0);
}

// Lines of each kind the tool prints: the page's report must hold them too.
function kinds(lines) {
  return ['title', 'level', 'frame', 'box', 'sounds', 'end'].filter((kind) => lines.some((line) => line.startsWith(kind)));
}

let browser, server, scratch, threeLevels;
test.before(async () => {
  server = await s.serve();
  browser = await s.launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pavolta-web-'));
  // The scripted game takes the desktop a while to play: recorded while the kept recordings replay.
  const file = path.join(scratch, 'three-levels.pavrec');
  threeLevels = new Promise((resolve, reject) => {
    execFile(path.join(DESKTOP, 'tests', 'replay', 'record_games'), [GAME, file, '3'], (error) =>
      (error ? reject(error) : resolve(file)));
  });
  threeLevels.catch(() => {});  // said by the test that waits for it
});
test.after(async () => {
  await browser.close();
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Every kept recording, its frames' digests every 500 frames too.
for (const name of fs.readdirSync(RECORDINGS).filter((file) => file.endsWith('.pavrec')).sort()) {
  test(`${name} replays in the page with the desktop's report, line for line`, async () => {
    const expected = desktopFigures(path.join(RECORDINGS, name), 500);
    assert.deepStrictEqual(kinds(expected), ['title', 'level', 'frame', 'box', 'sounds', 'end']);
    const replayed = await s.replayInPage(browser, server, `recordings/${name}`, 500);
    assert.deepStrictEqual(replayed.problems, []);
    assert.strictEqual(replayed.ended.status, 0);
    assert.deepStrictEqual(replayed.lines, expected);
  });
}

test('a scripted game of the first three levels plays in the page without a console error', async () => {
  const file = await threeLevels;
  server.extra = { '/scratch/three-levels.pavrec': file };
  const expected = desktopFigures(file);
  assert.ok(expected.some((line) => line.startsWith('level 4 ')), 'the scripted game reaches level 4');
  const replayed = await s.replayInPage(browser, server, 'scratch/three-levels.pavrec');
  assert.deepStrictEqual(replayed.problems, []);
  assert.strictEqual(replayed.ended.status, 0);
  assert.deepStrictEqual(replayed.lines, expected);
});

// A recording cut short ends the replay early, between records or in the middle of one: the
// page's report says how, as the tool's does.
for (const share of [40, 90]) {
  test(`a recording cut at ${share}% ends in the page as in the desktop's replay tool`, async () => {
    const whole = fs.readFileSync(path.join(RECORDINGS, 'nivo1-lost-ball.pavrec'));
    const file = path.join(scratch, `cut-${share}.pavrec`);
    fs.writeFileSync(file, whole.subarray(0, Math.floor(whole.length * share / 100)));
    server.extra = { [`/scratch/cut-${share}.pavrec`]: file };
    const expected = desktopFigures(file);
    assert.match(expected[expected.length - 1], /^end: end of the recording after \d+ frames/);
    const replayed = await s.replayInPage(browser, server, `scratch/cut-${share}.pavrec`);
    assert.deepStrictEqual(replayed.problems, []);
    assert.deepStrictEqual(replayed.lines, expected);
  });
}
