// "Nearest colours within": Start converts as tilvrane-cli's --nearest does, byte for byte, the
// holes view counts what stays unmatched under it, and the setting outlives a reload.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  bmp24, cli, colorValue, importLists, loadPicture, sharedPage, saveFile, start, tempDir, writeLists,
} from './support.mjs';

const browser = sharedPage();

// One row: a table colour, colours 5, 5 (a tie with the second table colour), 6 and 173 away
// from it, and the second table colour.
const row = [[100, 100, 100], [103, 104, 100], [105, 100, 100], [100, 100, 106], [0, 0, 0], [110, 100, 100]];
const dir = tempDir();
const picture = join(dir, 'nearly.bmp');
writeFileSync(picture, bmp24(6, 1, (x) => row[x]));
const lists = writeLists(dir, ['10', '20'], [String(colorValue(row[0])), String(colorValue(row[5]))]);

async function setNearest(page, value) {
  await page.fill('#nearest', value);
  await page.dispatchEvent('#nearest', 'change');
}

async function holesCount(page) {
  await page.waitForFunction(() => /unmatched pixels$/.test(document.getElementById('holes-count').textContent));
  return page.locator('#holes-count').textContent();
}

test('Start converts the colours within the distance as tilvrane-cli does', async () => {
  const { page } = browser;
  await importLists(page, lists);
  await loadPicture(page, picture);
  for (const distance of ['0', '5', '6']) {
    await setNearest(page, distance);
    assert.equal(await start(page), null);
    const saved = await saveFile(page);
    const expected = cli('convert', picture, '--items', lists[0], '--colors', lists[1], '--nearest', distance, '-o', '-');
    assert.equal(expected.status, 0, expected.err);
    assert.ok(saved.bytes.equals(expected.out), `distance ${distance} differs`);
  }
});

test('the holes view shows what stays unmatched under the distance, which outlives a reload', async () => {
  const { page } = browser;
  await importLists(page, lists);
  await loadPicture(page, picture);
  await setNearest(page, '0');
  await page.check('#show-holes');
  assert.equal(await holesCount(page), '4 unmatched pixels');
  await setNearest(page, '5');
  await page.waitForFunction(() => document.getElementById('holes-count').textContent === '2 unmatched pixels');

  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.equal(await page.inputValue('#nearest'), '5');
  await setNearest(page, '0');
});
