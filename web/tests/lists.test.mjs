// The table: the built-in pairs on a first visit, list files and palettes in and out byte for
// byte as the window and tilvrane-cli write them, edits, and the table kept between visits.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { cli, downloadOf, importLists, messageShown, sharedPage, tempDir, writeLists, writeOddLists } from './support.mjs';

const browser = sharedPage();

const crlf = (lines) => Buffer.from(lines.map((l) => `${l}\r\n`).join(''), 'latin1');
const BuiltInItems = ['4608', '2767', '101', '724', '231', '351', '598', '671', '918', '4756', '6353'];
const BuiltInColors = ['13369395', '26112', '0', '10066329', '10079487', '3368601', '26367', '16777164', '6710886', '52224', '65280'];

test('a first visit starts with the eleven built-in pairs', async () => {
  const { page } = browser;
  assert.equal(await page.locator('#pairs tbody tr').count(), 11);
  assert.ok((await downloadOf(page, 'Export listId.txt')).bytes.equals(crlf(BuiltInItems)));
  assert.ok((await downloadOf(page, 'Export ListColor.txt')).bytes.equals(crlf(BuiltInColors)));
});

test('list files come back out as the window writes them: every line, CR LF after each', async () => {
  const { page } = browser;
  const { items, colors, names, itemsWritten } = writeOddLists(tempDir());
  await importLists(page, [items, colors, names]);
  assert.ok((await downloadOf(page, 'Export listId.txt')).bytes.equals(itemsWritten));
  assert.ok((await downloadOf(page, 'Export ListColor.txt')).bytes.equals(readFileSync(colors)));
  assert.ok((await downloadOf(page, 'Export ListName.txt')).bytes.equals(readFileSync(names)));
  assert.equal(await page.inputValue('#pairs tbody tr:nth-child(2) .cell-names'), 'water \u2248');
});

test('edits, additions and deletions reach the list files, and the table is kept for the next visit', async () => {
  const { page } = browser;
  const dir = tempDir();
  await importLists(page, writeLists(dir, ['1', '2', '3'], ['255', '65280', '16711680']));
  await page.fill('#pairs tbody tr:nth-child(1) .cell-items', '10');
  await page.press('#pairs tbody tr:nth-child(1) .cell-items', 'Enter');
  await page.getByRole('button', { name: 'Delete pair 2' }).click();
  await page.fill('#add-item', '40');
  await page.fill('#add-color', '0x00FF00');
  await page.press('#add-color', 'Enter');
  // The table shows an edit once the store holds it; the import alone shows three rows too.
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 3
    && document.querySelector('#pairs tbody tr:nth-child(3) .cell-items').value === '40');
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.ok((await downloadOf(page, 'Export listId.txt')).bytes.equals(crlf(['10', '3', '40'])));
  assert.ok((await downloadOf(page, 'Export ListColor.txt')).bytes.equals(crlf(['255', '16711680', '0x00FF00'])));
});

test('palettes come out as tilvrane-cli palette export writes them', async () => {
  const { page } = browser;
  const dir = tempDir();
  const lists = writeLists(dir, ['4608', '101', '-2'], ['13369395', '0', '$FF']);
  await importLists(page, lists);
  for (const kind of ['gpl', 'act']) {
    // The page's palette is named as the converter names one written to standard output.
    const run = cli('palette', 'export', '--items', lists[0], '--colors', lists[1], '--format', kind, '-o', '-');
    assert.equal(run.status, 0, run.err);
    const saved = await downloadOf(page, `Export palette (.${kind})`);
    assert.ok(saved.bytes.equals(run.out), kind);
  }
});

test('a palette goes in as tilvrane-cli palette import takes it, and a bad one is named', async () => {
  const { page } = browser;
  const dir = tempDir();
  const palette = join(dir, 'map.gpl');
  writeFileSync(palette, 'GIMP Palette\nName: map\n#\n 51   0 204\t4608 deep water\n  0 102   0\t2767\n255 255 255\t351 snow\n');
  const items = join(dir, 'items.txt');
  const colors = join(dir, 'colors.txt');
  const run = cli('palette', 'import', palette, '--items', items, '--colors', colors);
  assert.equal(run.status, 0, run.err);
  await importLists(page, [palette], '#import-palette');
  assert.match(await page.textContent('#status'), /^Imported 3 /);
  assert.ok((await downloadOf(page, 'Export listId.txt')).bytes.equals(readFileSync(items)));
  assert.ok((await downloadOf(page, 'Export ListColor.txt')).bytes.equals(readFileSync(colors)));

  const bad = join(dir, 'bad.gpl');
  writeFileSync(bad, 'GIMP Palette\n 10 20 30\tno number here\n');
  await page.setInputFiles('#import-palette', bad);
  await page.waitForFunction(() => document.getElementById('message-box').open);
  assert.equal(await messageShown(page), "bad.gpl:2: the colour name 'no number here' does not start with an item number (1 of 1 entries have none)");
  assert.equal(await page.locator('#pairs tbody tr').count(), 3);
});

test('names travel through palettes as tilvrane-cli carries them', async () => {
  const { page } = browser;
  const dir = tempDir();
  const names = join(dir, 'ListName.txt');
  writeFileSync(names, 'grass\r\n\r\nwater \u2248\r\n');
  await importLists(page, [...writeLists(dir, ['4608', '101', '-2'], ['13369395', '0', '255']), names]);
  const run = cli('palette', 'export', '--lists', dir, '--format', 'gpl', '-o', '-');
  assert.equal(run.status, 0, run.err);
  assert.match(run.out.toString(), /\t4608 grass \(pair 1\)\n/);
  assert.ok((await downloadOf(page, 'Export palette (.gpl)')).bytes.equals(run.out));

  const palette = join(dir, 'named.gpl');
  writeFileSync(palette, 'GIMP Palette\n 51   0 204\t7 deep \u2248 water (pair 1)\n  0 102   0\t8\n');
  const back = tempDir();
  assert.equal(cli('palette', 'import', palette, '--lists', back).status, 0);
  await importLists(page, [palette], '#import-palette');
  assert.match(await page.textContent('#status'), /^Imported 2 /);
  assert.equal(await page.inputValue('#pairs tbody tr:nth-child(1) .cell-names'), 'deep \u2248 water');
  assert.ok((await downloadOf(page, 'Export ListName.txt')).bytes.equals(readFileSync(join(back, 'ListName.txt'))));
});

test('a table the page kept in localStorage before comes across into IndexedDB', async () => {
  const { page, context, origin } = browser;
  const devtools = await context.newCDPSession(page);
  await devtools.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
  await page.evaluate(() => localStorage.setItem('tilvrane.lists',
    JSON.stringify({ items: ['7', '8'], colors: ['255', '0'], names: ['old'] })));
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.ok((await downloadOf(page, 'Export listId.txt')).bytes.equals(crlf(['7', '8'])));
  assert.equal(await page.inputValue('#pairs tbody tr:nth-child(1) .cell-names'), 'old');
  assert.equal(await page.evaluate(() => localStorage.getItem('tilvrane.lists')), null);
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.ok((await downloadOf(page, 'Export ListColor.txt')).bytes.equals(crlf(['255', '0'])));
});

test('a new item and colour list clear the names, one list alone keeps them, and other files are refused', async () => {
  const { page } = browser;
  const { items, colors, names } = writeOddLists(tempDir());
  await importLists(page, [items, colors, names]);
  const [, newColors] = writeLists(tempDir(), ['1', '2'], ['0', '255']);
  await importLists(page, [newColors]);
  assert.equal(await page.inputValue('#pairs tbody tr:nth-child(2) .cell-names'), 'water \u2248');
  await importLists(page, writeLists(tempDir(), ['1', '2'], ['0', '255']));
  assert.equal(await page.inputValue('#pairs tbody tr:nth-child(2) .cell-names'), '');
  assert.ok((await downloadOf(page, 'Export ListName.txt')).bytes.equals(Buffer.alloc(0)));

  const other = join(tempDir(), 'other.txt');
  writeFileSync(other, '1\r\n');
  await page.setInputFiles('#import-lists', other);
  await page.waitForFunction(() => document.getElementById('message-box').open);
  assert.equal(await messageShown(page), '"other.txt" is not a list file: choose listId.txt, ListColor.txt, ListName.txt or ListVariant.txt.');
});

test('a colour chosen in a row\'s swatch becomes the row\'s colour value', async () => {
  const { page } = browser;
  await importLists(page, writeLists(tempDir(), ['1', '2'], ['0', '255']));
  await page.locator('#pairs tbody tr:nth-child(2) .swatch').fill('#3300cc');
  await page.waitForFunction(() => document.querySelector('#pairs tbody tr:nth-child(2) .cell-colors').value === '13369395');
  assert.equal(await page.textContent('#pairs tbody tr:nth-child(2) .rgb'), '#3300CC');
});
