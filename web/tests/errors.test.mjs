// Bad pictures and bad list lines are named in the window's words, and nothing is lost: the
// picture and the document from before stay.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { bmp24, cli, importLists, loadPicture, messageShown, sharedPage, png, start, tempDir, writeLists } from './support.mjs';

const browser = sharedPage();

const good = bmp24(3, 2, () => [51, 0, 204]);

function withSides(bytes, width, height) {
  const copy = Buffer.from(bytes);
  copy.writeInt32LE(width, 18);
  copy.writeInt32LE(height, 22);
  return copy;
}

function brokenPng() {
  const bytes = png({ width: 2, height: 2, colorType: 0, bitDepth: 8, rows: [[1, 2], [3, 4]] });
  return bytes.subarray(0, bytes.length - 20); // the pixel data cut short
}

const badPictures = [
  { name: 'not a picture.bmp', bytes: Buffer.from('just some text, no picture at all'), message: 'Bitmap image is not valid.' },
  { name: 'cut short.bmp', bytes: good.subarray(0, good.length - 5), message: 'Stream read error.' },
  { name: 'bad bits.bmp', bytes: (() => { const b = Buffer.from(good); b.writeUInt16LE(7, 28); return b; })(), message: 'Bitmap image is not valid.' },
  { name: 'too large.bmp', bytes: withSides(good.subarray(0, 54), 16384, 16385), message: 'System Error.  Code: 12.\nCannot allocate memory.' },
  { name: 'broken.png', bytes: brokenPng(), message: null },
];

for (const bad of badPictures) {
  test(`loading ${bad.name} names what is wrong and keeps the picture from before`, async () => {
    const { page } = browser;
    const dir = tempDir();
    writeFileSync(join(dir, 'good.bmp'), good);
    await loadPicture(page, join(dir, 'good.bmp'));
    const file = join(dir, bad.name);
    writeFileSync(file, bad.bytes);
    await loadPicture(page, file);
    const shown = await messageShown(page);
    // The converter's message without the picture's name, as the window's box shows it.
    const expected = bad.message ?? cli('convert', file, '-o', '-').err.replace(`tilvrane-cli: ${file}: `, '').trim();
    assert.equal(shown, expected);
    assert.equal(await page.textContent('#read-width'), '3');
    assert.equal(await page.textContent('#read-height'), '2');
  });
}

test('a list line that is no number stops Start with the line named, and check\'s warnings stand beside their rows', async () => {
  const { page } = browser;
  const dir = tempDir();
  writeFileSync(join(dir, 'good.bmp'), good);
  await importLists(page, writeLists(dir, ['4608', 'four', '12'], ['13369395', '255', '0xFF']));
  await loadPicture(page, join(dir, 'good.bmp'));
  assert.equal(await start(page), "listId.txt:2: 'four' is not a valid integer value.");
  const rows = page.locator('#pairs tbody tr');
  assert.match(await rows.nth(1).locator('.row-problem').textContent(), /listId\.txt: .*four/);
  assert.match(await rows.nth(2).locator('.row-problem').textContent(), /hexadecimal/i);
  assert.equal(await rows.nth(0).locator('.row-problem').count(), 0);
});

test('lists of different lengths and more pairs than the table holds are named', async () => {
  const { page } = browser;
  const dir = tempDir();
  await importLists(page, writeLists(dir, ['1', '2'], ['255']));
  assert.match(await page.textContent('#table-problems'), /List index out of bounds \(1\)/);
  const many = Array.from({ length: 1001 }, (_, i) => String(i));
  await importLists(page, writeLists(dir, many, many));
  assert.match(await page.textContent('#table-problems'), /1000/);
});

// Sends the worker a request of its own, past the page, and gives the worker's answer.
function askWorker(page, op, args) {
  const worker = page.workers().find((w) => w.url().includes('worker'));
  return worker.evaluate(([name, values]) => new Promise((resolve) => {
    const post = self.postMessage;
    self.postMessage = (message, transfer) => {
      if (message.id !== 'test') return post.call(self, message, transfer);
      self.postMessage = post;
      resolve(message.result);
    };
    self.onmessage({ data: { id: 'test', op: name, args: values } });
  }), [op, args]);
}

test('a core that runs out of memory in a call says so in words, not as a number', async () => {
  const { page } = browser;
  // More lines than 4 GiB can list: the core's room for them cannot be had.
  const answer = await askWorker(page, 'setLists', [{ length: 357913941 }, []]);
  assert.deepEqual(answer, { error: 'Out of memory.' });
  // The worker still answers.
  assert.deepEqual(await askWorker(page, 'errorReportText', ['Done']), { text: 'Done.' });
});
