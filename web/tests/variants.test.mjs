// A pair's variants on the page: ListVariant.txt in and out with the other list files, and Start
// giving tilvrane-cli's bytes for them.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { bmp24, cli, downloadOf, importLists, loadPicture, saveFile, sharedPage, start, tempDir, writeLists } from './support.mjs';

const browser = sharedPage();

function writeVariantLists(dir, variants) {
  const lists = writeLists(dir, ['1', '2'], ['255', '65280']);
  const file = join(dir, 'ListVariant.txt');
  writeFileSync(file, variants, 'latin1');
  return [...lists, file];
}

test('a converted picture picks the variants tilvrane-cli picks', async () => {
  const { page } = browser;
  const dir = tempDir();
  const lists = writeVariantLists(dir, '10*3 11 12*2\r\n\r\n');
  const picture = join(dir, 'grass.bmp');
  writeFileSync(picture, bmp24(40, 30, (x, y) => ((x + y) % 5 ? [255, 0, 0] : [0, 255, 0])));
  await importLists(page, lists);
  await loadPicture(page, picture);
  assert.equal(await start(page), null);
  const saved = await saveFile(page);
  const run = cli('convert', picture, '--lists', dir, '-o', '-');
  assert.equal(run.status, 0, run.err);
  assert.ok(saved.bytes.equals(run.out));
  assert.match(saved.bytes.toString(), /ground="12"/);
});

test('the variant list comes back out as it went in', async () => {
  const { page } = browser;
  const dir = tempDir();
  const lists = writeVariantLists(dir, '10*3 11\r\n');
  await importLists(page, lists);
  assert.ok((await downloadOf(page, 'Export ListVariant.txt')).bytes.equals(readFileSync(lists[2])));
});

test('a bad variant line is shown beside its pair, and a new table without variants drops them', async () => {
  const { page } = browser;
  const dir = tempDir();
  await importLists(page, writeVariantLists(dir, '\r\n5*0\r\n'));
  const note = page.locator('#pairs tbody tr:nth-child(2) .row-problem');
  assert.match(await note.textContent(), /ListVariant\.txt: '5\*0' has weight 0: a run fails/);
  await importLists(page, writeLists(tempDir(), ['1', '2'], ['255', '65280']));
  assert.equal((await downloadOf(page, 'Export ListVariant.txt')).bytes.length, 0);
});

test('undo brings back the variants a new table dropped, and deleting a pair deletes its variants', async () => {
  const { page } = browser;
  await importLists(page, writeVariantLists(tempDir(), '10*3 11\r\n20\r\n'));
  await importLists(page, writeLists(tempDir(), ['3', '4'], ['255', '65280']));
  assert.equal((await downloadOf(page, 'Export ListVariant.txt')).bytes.length, 0);
  await page.getByRole('button', { name: 'Undo' }).click();
  await page.waitForFunction(() => document.querySelector('#pairs tbody .cell-items').value === '1');
  assert.equal((await downloadOf(page, 'Export ListVariant.txt')).bytes.toString('latin1'), '10*3 11\r\n20\r\n');
  await page.getByRole('button', { name: 'Delete pair 1' }).click();
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 1);
  assert.equal((await downloadOf(page, 'Export ListVariant.txt')).bytes.toString('latin1'), '20\r\n');
});
