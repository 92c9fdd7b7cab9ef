// The picture: the readouts name the pixel drawn under the pointer at every zoom and scale, a
// pick takes its colour into the table, a dropped file loads, and the holes show on the picture.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { bmp24, colorValue, importLists, loadPicture, openPage, tempDir, writeLists } from './support.mjs';

const opened = [];
after(async () => {
  for (const browser of opened) {
    assert.deepEqual(browser.errors, []);
    assert.deepEqual(browser.outside, []);
    await browser.close();
  }
});

// A 5 x 3 picture whose every pixel has a colour of its own.
const colourAt = (x, y) => [x * 50, y * 100, 7];
const dir = tempDir();
const picture = join(dir, 'five by three.bmp');
writeFileSync(picture, bmp24(5, 3, colourAt));

async function pictureOpen(options) {
  const browser = await openPage(options);
  opened.push(browser);
  await loadPicture(browser.page, picture);
  return browser;
}

// Where the view draws the picture: its corner and the size of a picture pixel, in page pixels,
// from the zoom buttons' rules (fit centres the whole picture, 1:1 centres it at one to one).
async function geometry(page, mode) {
  const box = await page.locator('#picture-canvas').boundingBox();
  if (mode === 'fit') {
    const zoom = Math.min(64, Math.min(box.width / 5, box.height / 3));
    return { x: box.x + (box.width - 5 * zoom) / 2, y: box.y + (box.height - 3 * zoom) / 2, zoom };
  }
  return { x: box.x + Math.max(0, Math.round((box.width - 5) / 2)), y: box.y + Math.max(0, Math.round((box.height - 3) / 2)), zoom: 1 };
}

async function readout(page) {
  return page.evaluate(() => ({
    x: document.getElementById('read-x').textContent,
    y: document.getElementById('read-y').textContent,
    value: document.getElementById('read-value').textContent,
    rgb: document.getElementById('read-rgb').textContent,
  }));
}

async function pointAt(page, view, x, y, within = 0.5) {
  await page.mouse.move(view.x + (x + within) * view.zoom, view.y + (y + within) * view.zoom);
  await page.waitForFunction(([px, py]) => document.getElementById('read-x').textContent === String(px + 1)
    && document.getElementById('read-y').textContent === String(py + 1), [x, y]);
  return readout(page);
}

const corners = [[0, 0], [4, 0], [0, 2], [4, 2], [2, 1]];

for (const scale of [1, 2]) {
  test(`the readouts name the pixel under the pointer at its corners, fitted and 1:1, at scale ${scale}`, async () => {
    const { page } = await pictureOpen({ deviceScaleFactor: scale });
    for (const mode of ['fit', 'one']) {
      if (mode === 'one') await page.getByRole('button', { name: '1:1' }).click();
      const view = await geometry(page, mode);
      for (const [x, y] of corners) {
        // The pointer near each edge of the pixel, not only at its middle.
        for (const within of mode === 'fit' ? [0.05, 0.5, 0.95] : [0.5]) {
          const shown = await pointAt(page, view, x, y, within);
          assert.equal(shown.value, String(colorValue(colourAt(x, y))), `${mode} ${x},${y} at ${within}`);
        }
      }
    }
    const shown = await readout(page);
    assert.match(shown.rgb, /^#[0-9A-F]{6}$/);
    const cells = await page.locator('#zoom-grid [role=gridcell]').count();
    assert.equal(cells, 25);
  });
}

test('the arrow keys move the inspected pixel and a pick sets the row\'s colour', async () => {
  const { page } = await pictureOpen();
  await importLists(page, writeLists(tempDir(), ['1', '2'], ['255', '65280']));
  await page.getByRole('button', { name: 'Pick the colour of pair 2 from the picture' }).click();
  const view = await geometry(page, 'fit');
  await page.mouse.click(view.x + 3.5 * view.zoom, view.y + 1.5 * view.zoom);
  await page.waitForFunction((value) => document.querySelector('#pairs tbody tr:nth-child(2) .cell-colors').value === value,
    String(colorValue(colourAt(3, 1))));
  await page.keyboard.press('ArrowRight');
  await page.waitForFunction(() => document.getElementById('read-x').textContent === '5');
  assert.equal((await readout(page)).value, String(colorValue(colourAt(4, 1))));
  assert.equal(await page.inputValue('#pairs tbody tr:nth-child(1) .cell-colors'), '255');
});

test('a picture dropped on the page loads, and the unmatched pixels show over it', async () => {
  const { page } = await pictureOpen();
  const dropped = bmp24(4, 2, (x) => (x < 3 ? [51, 0, 204] : [1, 2, 3]));
  await importLists(page, writeLists(tempDir(), ['4608'], ['13369395']));
  const transfer = await page.evaluateHandle((bytes) => {
    const data = new DataTransfer();
    data.items.add(new File([new Uint8Array(bytes)], 'dropped.bmp', { type: 'image/bmp' }));
    return data;
  }, [...dropped]);
  await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
  await page.waitForFunction(() => document.getElementById('read-width').textContent === '4');
  assert.match(await page.textContent('#status'), /dropped\.bmp: 4 × 2/);

  await page.getByLabel('Show unmatched pixels (U)').check();
  await page.waitForFunction(() => document.getElementById('holes-count').textContent !== '');
  assert.equal(await page.textContent('#holes-count'), '2 unmatched pixels');
  // The right column, unmatched, is drawn magenta; the rest faded.
  const box = await page.locator('#picture-canvas').boundingBox();
  const zoom = Math.min(64, Math.min(box.width / 4, box.height / 2));
  const drawn = await page.evaluate(([x, y]) => {
    const canvas = document.getElementById('picture-canvas');
    const ratio = canvas.width / canvas.clientWidth;
    return [...canvas.getContext('2d').getImageData(Math.floor(x * ratio), Math.floor(y * ratio), 1, 1).data];
  }, [(box.width - 4 * zoom) / 2 + 3.5 * zoom, (box.height - 2 * zoom) / 2 + 0.5 * zoom]);
  assert.deepEqual(drawn, [255, 0, 255, 255]);
});

// As in the window, the readouts keep the last pixel when the pointer leaves the picture, and W
// and H keep the last size when a file holds no picture at all.
test('the readouts keep the last pixel once the pointer leaves the picture', async () => {
  const { page } = await pictureOpen();
  const view = await geometry(page, 'fit');
  const shown = await pointAt(page, view, 3, 2);
  const box = await page.locator('#picture-canvas').boundingBox();
  for (const [x, y] of [[box.x + 2, box.y + 2], [box.x + box.width / 2, box.y + box.height + 40]]) {
    await page.mouse.move(x, y);
    assert.deepEqual(await readout(page), shown);
  }
  assert.equal(shown.value, String(colorValue(colourAt(3, 2))));
});

test('a file of no bytes keeps W and H at the last picture\'s size', async () => {
  const { page } = await pictureOpen();
  const empty = join(tempDir(), 'empty.bmp');
  writeFileSync(empty, Buffer.alloc(0));
  await loadPicture(page, empty);
  assert.match(await page.textContent('#status'), /^empty\.bmp: /);
  assert.equal(await page.textContent('#read-width'), '5');
  assert.equal(await page.textContent('#read-height'), '3');
  assert.equal(await page.isDisabled('#save-picture'), true, 'no PNG holds a picture of no pixels');
});
