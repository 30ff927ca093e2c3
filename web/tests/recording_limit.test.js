// A recording of a few hundred kilobytes whose two files unpack to 256 MiB each is refused in the
// page with the game's box, as the desktop refuses it, before anything is unpacked: the page's
// memory stays near what it starts with instead of growing past a gigabyte.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const s = require('./support.js');

const DESKTOP = process.env.PAVOLTA_DESKTOP_BUILD || path.join(s.ROOT, 'build');
const GAME = path.join(DESKTOP, 'game');
const PADDED = 256 * 1024 * 1024;  // the most the game reads of one file

function readVarint(bytes, at) {
  let value = 0n, shift = 0n;
  for (;;) {
    const byte = bytes[at++];
    value |= BigInt(byte & 0x7f) << shift;
    shift += 7n;
    if (!(byte & 0x80)) return [value, at];
  }
}
function signedOf(raw) { return Number(raw & 1n ? -(raw >> 1n) - 1n : raw >> 1n); }
function signedBytes(value) {
  let raw = value < 0 ? (BigInt(-(value + 1)) << 1n) | 1n : BigInt(value) << 1n;
  const out = [];
  for (; raw >= 0x80n; raw >>= 7n) out.push(Number((raw & 0x7fn) | 0x80n));
  out.push(Number(raw));
  return Buffer.from(out);
}

// Where each record of the stream begins and ends, with the fields of a carried file's record.
function records(bytes) {
  let at = 8 + 2;
  at += 1 + bytes[at] + 4;  // version, seed
  const list = [];
  while (at < bytes.length) {
    const start = at, tag = bytes[at++];
    let file = null;
    const name = () => { const length = bytes[at]; const text = bytes.subarray(at + 1, at + 1 + length); at += 1 + length; return text; };
    const varint = () => { let raw; [raw, at] = readVarint(bytes, at); return raw; };
    if (tag === 0x01 || tag === 0x20 || tag === 0x60) {
    } else if (tag === 0x02) {
      at += 1 + bytes[at];
    } else if ((tag & ~7) === 0x10) {
      if (tag & 1) varint();
      if (tag & 2) varint();
    } else if (tag === 0x30) {
      varint();
    } else if (tag === 0x41) {
      const fileName = name(), size = signedOf(varint());
      if (size >= 0) {
        const stored = signedOf(varint()), packed = signedOf(varint());
        file = { name: fileName, data: zlib.inflateSync(bytes.subarray(at, at + packed)) };
        assert.strictEqual(file.data.length, stored);
        at += packed;
      }
    } else if (tag === 0x51) {
      name(); at += 1; name();
    } else if (tag === 0x70) {
      name(); at += 1;
    } else if (tag === 0x71) {
      at += 1;
    } else if (tag === 0x72) {
      const length = signedOf(varint());
      at += length;
    } else {
      throw new Error('unknown record ' + tag + ' at ' + start);
    }
    list.push({ start, end: at, file });
  }
  return list;
}

// The recording with its first two carried files padded with zeros to PADDED bytes.
function bomb(recording) {
  const parts = [];
  let copied = 0, padded = 0;
  for (const record of records(recording)) {
    if (!record.file || padded === 2) continue;
    const data = Buffer.alloc(PADDED);
    record.file.data.copy(data);
    const packed = zlib.deflateSync(data, { level: 9 });
    parts.push(recording.subarray(copied, record.start), Buffer.from([0x41, record.file.name.length]), record.file.name,
               signedBytes(PADDED), signedBytes(PADDED), signedBytes(packed.length), packed);
    copied = record.end;
    padded += 1;
  }
  assert.strictEqual(padded, 2, 'the recording carries a level and its backdrop');
  parts.push(recording.subarray(copied));
  return Buffer.concat(parts);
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

test('a recording whose files unpack past the limit is refused with a box, in bounded memory', async () => {
  const plain = path.join(scratch, 'plain.pavrec'), spoilt = path.join(scratch, 'bomb.pavrec');
  execFileSync(path.join(DESKTOP, 'tests', 'replay', 'record_games'), [GAME, plain, '1'], { encoding: 'utf8' });
  fs.writeFileSync(spoilt, bomb(fs.readFileSync(plain)));
  assert.ok(fs.statSync(spoilt).size < 2 * 1024 * 1024, 'a small file');
  server.extra = { '/scratch/bomb.pavrec': spoilt };

  const { page } = await s.open(browser, `http://127.0.0.1:${server.address().port}/?replay=scratch/bomb.pavrec&check`);
  await s.until(page, () => window.Module && Module.pavoltaBoxOpen, 120, 'the refusal box');
  const text = await page.evaluate(() => document.getElementById('box').innerText);
  assert.match(text, /Les fichiers de cette partie enregistree depassent 64 Mo/);
  const memory = await page.evaluate(() => Module.HEAP8.buffer.byteLength);
  // The game starts with 64 MiB; one file unpacked alone would take 256 MiB more.
  assert.ok(memory < 160 * 1024 * 1024, `the page's memory grew to ${memory} bytes`);
  await page.close();
});
