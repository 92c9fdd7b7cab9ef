// The pair table in Chromium and Firefox ESR: 100,000 pairs go in and are kept (served and as the
// one file), the grid is one Tab stop worked with the keys, two tabs see each other's edits and
// lose none, and the rows fit the window on a laptop and on a phone. "What matches" is reached by
// keyboard in all three engines.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { Engines, inEngine, Modes } from './engines.mjs';
import { tempDir, writeLists } from './support.mjs';

const TableEngines = Engines.filter((engine) => engine !== 'webkit');
const BigCount = 100_000;

const bigDir = tempDir();
const bigLists = writeLists(bigDir,
  Array.from({ length: BigCount }, (_, i) => String(1000 + i)),
  Array.from({ length: BigCount }, (_, i) => String((i * 2654435761) % 16777216)));
writeFileSync(join(bigDir, 'ListName.txt'), Array.from({ length: BigCount }, (_, i) => `pair ${i + 1}\r\n`).join(''));
bigLists.push(join(bigDir, 'ListName.txt'));

// The pairs the table holds: those the grid tells, or, for a table that makes every row, its rows.
function pairCount() {
  const table = document.getElementById('pairs');
  const told = table.getAttribute('aria-rowcount');
  return told === null ? table.tBodies[0].rows.length : Number(told) - 1;
}

function holdsPairs(count) {
  const table = document.getElementById('pairs');
  const told = table.getAttribute('aria-rowcount');
  return (told === null ? table.tBodies[0].rows.length : Number(told) - 1) === count;
}

const rowCount = (page) => page.evaluate(pairCount);
const waitForRows = (page, count) => page.waitFor(holdsPairs, count);

// Where the focus is: the pair's number and the column's index in the grid, or the id of what
// outside the grid holds it.
function focusAt() {
  const element = document.activeElement;
  const row = element.closest('#pairs tbody tr');
  if (!row) return element.id || element.tagName;
  const cell = element.closest('td, th');
  return `${row.cells[0].textContent}:${[...row.cells].indexOf(cell)}${element.matches('input:not([type=color])') ? ' editing' : ''}`;
}

const cellValue = (page, pair, list) => page.evaluate(([n, l]) => {
  const row = [...document.querySelectorAll('#pairs tbody tr')].find((r) => r.cells[0].textContent === String(n));
  return row?.querySelector(`.cell-${l}`).value;
}, [pair, list]);

async function addPair(page, item, color) {
  await page.evaluate(([i, c]) => {
    document.getElementById('add-item').value = i;
    document.getElementById('add-color').value = c;
    document.getElementById('add').click();
  }, [item, color]);
}

for (const engine of TableEngines) {
  for (const mode of Modes) {
    inEngine('big lists', engine, mode, (opened) => {
      test('100,000 pairs go in, only the rows in sight are made, and the next visit has them all', async () => {
        const page = opened();
        await page.importLists(bigLists);
        assert.equal(await rowCount(page), BigCount);
        assert.ok(await page.evaluate(() => document.querySelectorAll('#pairs tbody tr').length) < 100);
        await page.evaluate(() => document.querySelector('#pairs tbody td').focus());
        await page.press('End', ['Control']);
        await page.waitFor((n) => document.activeElement.closest('tr')?.cells[0].textContent === String(n), BigCount);
        assert.equal(await cellValue(page, BigCount, 'items'), String(1000 + BigCount - 1));
        assert.equal(await cellValue(page, BigCount, 'names'), `pair ${BigCount}`);

        await page.open();
        await waitForRows(page, BigCount);
        assert.equal(await cellValue(page, 1, 'items'), '1000');
        assert.ok((await page.downloadOf('#export-items')).bytes.equals(readFileSync(bigLists[0])));
        assert.ok((await page.downloadOf('#export-colors')).bytes.equals(readFileSync(bigLists[1])));
        assert.ok((await page.downloadOf('#export-names')).bytes.equals(readFileSync(bigLists[2])));
      });
    });
  }

  inEngine('keyboard', engine, 'served', (opened) => {
    test('the grid is one Tab stop; arrows, Home, End and the page keys move, Enter and F2 edit, Escape drops, Delete deletes', async () => {
      const page = opened();
      await page.importLists(writeLists(tempDir(), ['1', '2', '3'], ['255', '65280', '16711680']));
      await page.evaluate(() => document.getElementById('add').focus());
      await page.press('Tab');
      assert.equal(await page.evaluate(focusAt), '1:1');
      await page.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.closest('#pairs')), null);
      await page.press('Tab', ['Shift']);
      assert.equal(await page.evaluate(focusAt), '1:1');

      await page.press('ArrowDown');
      await page.press('ArrowRight');
      await page.press('ArrowRight');
      assert.equal(await page.evaluate(focusAt), '2:3');
      await page.press('Enter');
      assert.equal(await page.evaluate(focusAt), '2:3 editing');
      await page.type('4080');
      await page.press('Enter');
      assert.equal(await page.evaluate(focusAt), '2:3');
      // The colour 4080 (0xFF0, red in the low byte) is taken once the row shows its RGB.
      await page.waitFor(() => document.querySelectorAll('#pairs tbody .rgb')[1].textContent === '#F00F00');
      await page.press('F2');
      await page.type('junk');
      await page.press('Escape');
      assert.equal(await page.evaluate(focusAt), '2:3');
      assert.equal(await cellValue(page, 2, 'colors'), '4080');

      await page.press('End');
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Delete pair 2');
      await page.press('Home');
      assert.equal(await page.evaluate(focusAt), '2:0');
      await page.press('PageDown');
      assert.equal(await page.evaluate(focusAt), '3:0');
      await page.press('ArrowUp');
      await page.press('Delete');
      await waitForRows(page, 2);
      assert.equal(await page.evaluate(focusAt), '2:0');
      assert.equal(await cellValue(page, 2, 'items'), '3');
      assert.equal(await page.evaluate(() => document.querySelectorAll('#pairs [tabindex="0"]').length), 1);
    });
  });

  inEngine('two tabs', engine, 'served', (opened) => {
    test('each tab sees the other\'s edits at once, and no edit is lost', async () => {
      const first = opened();
      await first.importLists(writeLists(tempDir(), ['1'], ['255']));
      const second = await first.newTab();
      try {
        await waitForRows(second, 1);
        await addPair(first, '2', '65280');
        await waitForRows(second, 2);
        assert.equal(await cellValue(second, 2, 'items'), '2');
        await addPair(second, '3', '16711680');
        await waitForRows(first, 3);
        // Edits at once in both tabs: each lands on the table the other left.
        await Promise.all([addPair(first, '4', '1'), addPair(second, '5', '2')]);
        await waitForRows(first, 5);
        await waitForRows(second, 5);
        await first.open();
        await waitForRows(first, 5);
        const items = await first.evaluate(() => [...document.querySelectorAll('#pairs tbody .cell-items')].map((i) => i.value));
        assert.deepEqual(items.slice(0, 3), ['1', '2', '3']);
        assert.deepEqual(items.slice(3).sort(), ['4', '5']);
        assert.deepEqual(await second.scriptErrors(), []);
      } finally {
        await second.close();
      }
    });
  });

  for (const viewport of [{ width: 1366, height: 768 }, { width: 390, height: 844 }]) {
    inEngine(`layout at ${viewport.width} x ${viewport.height}`, engine, 'served', (opened) => {
      test('the page does not scroll sideways and every row\'s Delete is in sight, whole', async () => {
        const page = opened();
        const dir = tempDir();
        const lists = writeLists(dir, ['4608', 'four', '123456789'], ['13369395', '0xFF', '16777215']);
        writeFileSync(join(dir, 'ListName.txt'), 'a name much longer than the column that shows it\r\n');
        await page.importLists([...lists, join(dir, 'ListName.txt')]);
        const fits = await page.evaluate(() => {
          // Whether the control's text lies inside it, not cut off by its edges.
          const textFits = (control) => {
            const range = document.createRange();
            range.selectNodeContents(control);
            const text = range.getBoundingClientRect();
            const box = control.getBoundingClientRect();
            return text.left >= box.left && text.right <= box.right;
          };
          const root = document.documentElement;
          const frameElement = document.getElementById('pairs').closest('.table-frame');
          const frame = frameElement.getBoundingClientRect();
          const deletes = [...document.querySelectorAll('#pairs tbody button[aria-label^=Delete]')].map((b) => {
            b.scrollIntoView({ block: 'nearest' });
            const box = b.getBoundingClientRect();
            const cell = b.closest('td').getBoundingClientRect();
            return box.left >= Math.max(0, frame.left, cell.left) && box.width > 0
              && box.right <= Math.min(window.innerWidth, frame.right, cell.right) && textFits(b);
          });
          return { overflow: root.scrollWidth - root.clientWidth, deletes, frameScrolls: frameElement.scrollWidth - frameElement.clientWidth };
        });
        assert.deepEqual(fits, { overflow: 0, deletes: [true, true, true], frameScrolls: 0 });
      });
    }, viewport);
  }
}

for (const engine of Engines) {
  inEngine('tabs', engine, 'served', (opened) => {
    test('"What matches" is reached by keyboard: the arrow keys choose it and Tab goes into its panel', async () => {
      const page = opened();
      await page.evaluate(() => document.getElementById('tab-pairs').focus());
      await page.press('ArrowRight');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'tab-colours');
      assert.equal(await page.evaluate(() => document.getElementById('panel-colours').hidden), false);
      await page.press('Tab');
      assert.equal(await page.evaluate(() => !!document.activeElement.closest('#panel-colours')), true);
      await page.press('Tab', ['Shift']);
      await page.press('ArrowLeft');
      assert.equal(await page.evaluate(() => document.getElementById('panel-pairs').hidden), false);
    });
  });
}
