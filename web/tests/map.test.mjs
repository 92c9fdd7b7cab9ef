// Open map draws a map document as tilvrane-cli render does, with the floor and origin the page's
// fields give, over more than one piece of a large file, dropped or chosen; the drawing is the
// picture that Start converts and Save picture writes; a floor out of range and a drawing past the
// memory limit are named.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  bmp24, cli, downloadOf, importLists, loadPicture, messageShown, sharedPage, start, tempDir, writeLists,
} from './support.mjs';

const browser = sharedPage();

const mapOf = (tiles) => `<map>\n${tiles.map(([x, y, z, item]) => `<tile x="${x}" y="${y}" z="${z}" ground="${item}"/>\n`).join('')}</map>\n`;

async function setPlace(page, floor, x, y) {
  await page.fill('#map-floor', floor);
  await page.fill('#map-origin-x', x);
  await page.fill('#map-origin-y', y);
}

async function openMap(page, file) {
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.setInputFiles('#open-map-input', file);
  await page.waitForFunction(() => !document.body.classList.contains('busy')
    && (document.getElementById('status').textContent !== '' || document.getElementById('message-box').open));
}

const savePicture = (page) => page.evaluate(() => { delete window.showSaveFilePicker; }).then(() => downloadOf(page, 'Save picture'));

test('the floor and origin choose what is drawn, the status tells what is not, and Start converts the drawing', async () => {
  const { page } = browser;
  const dir = tempDir();
  const lists = writeLists(dir, ['7', '8'], ['255', '16711680']);
  const map = join(dir, 'floors.xml');
  writeFileSync(map, mapOf([[5, 6, 3, 8], [6, 6, 3, 7], [7, 7, 3, 99], [4, 6, 3, 7], [6, 6, 7, 8]]));
  await importLists(page, lists);
  await setPlace(page, '3', '5', '6');
  await openMap(page, map);
  assert.equal(await messageShown(page), null);

  const args = ['--items', lists[0], '--colors', lists[1], '--floor', '3', '--origin', '5,6'];
  const rendered = cli('render', map, ...args, '-o', join(dir, 'floors.png'));
  assert.equal(rendered.status, 0, rendered.err);
  const told = rendered.err.trim().split('\n').map((line) => line.replace(`tilvrane-cli: ${map}: `, ''));
  assert.equal(told.length, 4);
  assert.equal(await page.textContent('#status'), ['floors.xml: 3 × 2', ...told].join('; '));
  assert.ok((await savePicture(page)).bytes.equals(readFileSync(join(dir, 'floors.png'))));

  assert.equal(await start(page), null);
  const saved = await downloadOf(page, 'Save File');
  assert.equal(saved.name, 'floors.xml');
  const expected = cli('convert', join(dir, 'floors.png'), '--items', lists[0], '--colors', lists[1], '-o', '-');
  assert.ok(saved.bytes.equals(expected.out));
  await setPlace(page, '7', '20', '20');
});

test('a dropped map of several pieces is read whole and draws tilvrane-cli\'s picture', async () => {
  const { page } = browser;
  const dir = tempDir();
  const lists = writeLists(dir, ['1', '2', '3'], ['255', '65280', '16711680']);
  const tiles = [];
  for (let y = 0; y < 256; ++y) for (let x = 0; x < 256; ++x) tiles.push([20 + x, 20 + y, 7, 1 + ((x * 7 + y * 3) % 4)]);
  const text = mapOf(tiles);
  assert.ok(text.length > 2 << 20, 'a map of three pieces of 1 MiB');
  await importLists(page, lists);
  const transfer = await page.evaluateHandle((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'large.XML', { type: 'application/xml' }));
    return data;
  }, text);
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('large.XML: 256 × 256'));
  const map = join(dir, 'large.xml');
  writeFileSync(map, text);
  const expected = cli('render', map, '--items', lists[0], '--colors', lists[1], '-o', '-');
  const picture = await savePicture(page);
  assert.equal(picture.name, 'large.png');
  assert.ok(picture.bytes.equals(expected.out));
});

for (const [field, value, message] of [
  ['#map-floor', '16', 'The floor must be a whole number from 0 to 15.'],
  ['#map-origin-y', '', 'The origin\'s y must be a whole number from 0 to 65535.'],
]) {
  test(`an origin or floor of "${value}" is named and the picture from before stays`, async () => {
    const { page } = browser;
    const dir = tempDir();
    const map = join(dir, 'map.xml');
    writeFileSync(map, mapOf([[20, 20, 7, 1]]));
    writeFileSync(join(dir, 'good.bmp'), bmp24(3, 2, () => [51, 0, 204]));
    await loadPicture(page, join(dir, 'good.bmp'));
    await page.fill(field, value);
    await openMap(page, map);
    assert.equal(await messageShown(page), message);
    assert.equal(await page.textContent('#read-width'), '3');
    await setPlace(page, '7', '20', '20');
  });
}

test('a map that would draw past the picture memory limit is refused in tilvrane-cli\'s words', async () => {
  const { page } = browser;
  const map = join(tempDir(), 'far.xml');
  writeFileSync(map, mapOf([[20, 20, 7, 1], [65535, 65535, 7, 1]]));
  await openMap(page, map);
  const expected = cli('render', map, '-o', join(tempDir(), 'far.png'));
  assert.equal(expected.status, 1);
  assert.equal(await messageShown(page), expected.err.replace('tilvrane-cli: ', '').trim());
});
