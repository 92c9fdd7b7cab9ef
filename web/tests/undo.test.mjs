// The table's way back: the page asks before an import or the built-in pairs replace the table,
// and every edit is undone and redone with the keys and the buttons, the table kept as it stands.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { downloadOf, importLists, sharedPage, tempDir, writeLists } from './support.mjs';

const browser = sharedPage();

const crlf = (lines) => Buffer.from(lines.map((l) => `${l}\r\n`).join(''), 'latin1');
const rows = (page) => page.locator('#pairs tbody tr').count();
const items = async (page) => (await downloadOf(page, 'Export listId.txt')).bytes;

async function answer(page, button) {
  await page.waitForFunction(() => document.getElementById('replace-box').open);
  assert.match(await page.textContent('#replace-text'), /replace the 3 pairs of the table/);
  await page.click(`#replace-box button[value=${button}]`);
}

test('the built-in pairs and an import ask first: Keep leaves the table, Replace replaces it', async () => {
  const { page } = browser;
  const dir = tempDir();
  await importLists(page, writeLists(dir, ['1', '2', '3'], ['255', '65280', '16711680']));
  await page.getByRole('button', { name: 'Built-in pairs' }).click();
  await answer(page, 'keep');
  assert.equal(await rows(page), 3);
  await page.setInputFiles('#import-lists', writeLists(tempDir(), ['7'], ['0']));
  await answer(page, 'keep');
  assert.ok((await items(page)).equals(crlf(['1', '2', '3'])));

  await page.getByRole('button', { name: 'Built-in pairs' }).click();
  await answer(page, 'replace');
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 11);
});

test('Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and the buttons undo and redo each edit, and the table is kept as it stands', async () => {
  const { page } = browser;
  await importLists(page, writeLists(tempDir(), ['1', '2', '3'], ['255', '65280', '16711680']));
  await page.fill('#pairs tbody tr:nth-child(1) .cell-items', '10');
  await page.press('#pairs tbody tr:nth-child(1) .cell-items', 'Enter');
  await page.getByRole('button', { name: 'Delete pair 2' }).click();
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 2);
  assert.ok((await items(page)).equals(crlf(['10', '3'])));

  await page.keyboard.press('Control+z');
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 3);
  await page.getByRole('button', { name: 'Undo' }).click();
  await page.waitForFunction(() => document.querySelector('#pairs tbody .cell-items').value === '1');
  assert.ok((await items(page)).equals(crlf(['1', '2', '3'])));
  // Undoing the import brings back the table from before it.
  await page.keyboard.press('Control+z');
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 11);

  await page.keyboard.press('Control+y');
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 3);
  await page.keyboard.press('Control+Shift+z');
  await page.waitForFunction(() => document.querySelector('#pairs tbody .cell-items').value === '10');
  await page.getByRole('button', { name: 'Redo' }).click();
  await page.waitForFunction(() => document.querySelectorAll('#pairs tbody tr').length === 2);
  assert.equal(await page.getByRole('button', { name: 'Redo' }).isDisabled(), true);

  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.ok((await items(page)).equals(crlf(['10', '3'])));
});

test('Ctrl+Z in a text field undoes the typing, not the table', async () => {
  const { page } = browser;
  await importLists(page, writeLists(tempDir(), ['1', '2'], ['255', '65280']));
  await page.click('#add-item');
  await page.keyboard.type('42');
  await page.keyboard.press('Control+z');
  assert.equal(await rows(page), 2);
  assert.equal(await page.inputValue('#add-item'), '');
});
