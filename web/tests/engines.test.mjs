// The page in Chromium, Firefox ESR and WebKitGTK, served and as the one file from file://: the
// golden pictures convert to tilvrane-cli's bytes, a bad picture is named, list files go in and
// come out, a pick takes a colour, and the readouts name the pixels at the corners. Each engine
// and mode asks nothing of another host and has no script error.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { Engines, inEngine, Modes } from './engines.mjs';
import { GoldenDir, bmp24, cli, colorValue, tempDir, writeLists, writeOddLists } from './support.mjs';

const goldenCases = readdirSync(GoldenDir).filter((n) => !n.includes('.'));

// A 5 x 3 picture whose every pixel has a colour of its own.
const colourAt = (x, y) => [x * 50, y * 100, 7];
const fiveByThree = join(tempDir(), 'five by three.bmp');
writeFileSync(fiveByThree, bmp24(5, 3, colourAt));

// Where the view draws a 5 x 3 picture: its corner and the size of a picture pixel, in page pixels.
async function geometry(page, mode) {
  const box = await page.evaluate(() => {
    const { x, y, width, height } = document.getElementById('picture-canvas').getBoundingClientRect();
    return { x, y, width, height };
  });
  if (mode === 'fit') {
    const zoom = Math.min(64, Math.min(box.width / 5, box.height / 3));
    return { x: box.x + (box.width - 5 * zoom) / 2, y: box.y + (box.height - 3 * zoom) / 2, zoom };
  }
  return { x: box.x + Math.max(0, Math.round((box.width - 5) / 2)), y: box.y + Math.max(0, Math.round((box.height - 3) / 2)), zoom: 1 };
}

// A whole page pixel inside picture pixel (x, y), `within` of the way across it: WebDriver's
// pointer goes to whole pixels only.
const inside = (view, x, y, within) => [
  Math.ceil(view.x + (x + within) * view.zoom), Math.ceil(view.y + (y + within) * view.zoom)];

for (const engine of Engines) {
  for (const mode of Modes) {
    inEngine('documents', engine, mode, (opened) => {
      test('the golden pictures give tilvrane-cli\'s documents, byte for byte', async () => {
        const page = opened();
        for (const name of goldenCases) {
          const dir = join(GoldenDir, name);
          const [picture, items, colors] = ['picture.bmp', 'listId.txt', 'ListColor.txt'].map((f) => join(dir, f));
          await page.importLists([items, colors]);
          await page.loadPicture(picture);
          assert.equal(await page.start(), null, name);
          const saved = await page.saveFile();
          const expected = cli('convert', picture, '--items', items, '--colors', colors, '-o', '-');
          assert.equal(expected.status, 0, expected.err);
          assert.equal(saved.name, 'picture.xml');
          assert.ok(saved.bytes.equals(expected.out), `${name} differs`);
          assert.ok(saved.bytes.equals(readFileSync(join(dir, 'expected.xml'))), `${name} differs from expected.xml`);
        }
      });

      test('a bad picture is named and the picture from before stays', async () => {
        const page = opened();
        const dir = tempDir();
        writeFileSync(join(dir, 'good.bmp'), bmp24(3, 2, () => [51, 0, 204]));
        await page.loadPicture(join(dir, 'good.bmp'));
        writeFileSync(join(dir, 'not a picture.bmp'), 'just some text, no picture at all');
        await page.loadPicture(join(dir, 'not a picture.bmp'));
        assert.equal(await page.messageShown(), 'Bitmap image is not valid.');
        assert.equal(await page.text('#read-width'), '3');
        assert.equal(await page.text('#read-height'), '2');
      });

      test('list files come back out as the window writes them', async () => {
        const page = opened();
        const { items, colors, names, itemsWritten } = writeOddLists(tempDir());
        await page.importLists([items, colors, names]);
        const out = await page.downloadOf('#export-items');
        assert.equal(out.name, 'listId.txt');
        assert.ok(out.bytes.equals(itemsWritten));
        assert.ok((await page.downloadOf('#export-colors')).bytes.equals(readFileSync(colors)));
        assert.ok((await page.downloadOf('#export-names')).bytes.equals(readFileSync(names)));
      });

    });

    inEngine('maps', engine, mode, (opened) => {
      test('maps made from the golden pictures open as tilvrane-cli render draws them, byte for byte', async () => {
        const page = opened();
        const dir = tempDir();
        for (const name of goldenCases) {
          const golden = join(GoldenDir, name);
          const [items, colors] = ['listId.txt', 'ListColor.txt'].map((f) => join(golden, f));
          const map = join(dir, `${name}.xml`);
          const converted = cli('convert', join(golden, 'picture.bmp'), '--items', items, '--colors', colors, '-o', map);
          assert.equal(converted.status, 0, converted.err);
          await page.importLists([items, colors]);
          await page.openMap(map);
          const expected = cli('render', map, '--items', items, '--colors', colors, '-o', '-');
          const told = expected.err.split('\n').filter(Boolean).map((line) => line.replace(/^tilvrane-cli: (.*?\.xml: )?/, ''));
          if (expected.status !== 0) {
            assert.deepEqual([await page.messageShown()], told, name);
            continue;
          }
          assert.equal(await page.messageShown(), null, name);
          assert.equal(await page.text('#status'), [`${name}.xml: ${await page.text('#read-width')} × ${await page.text('#read-height')}`, ...told].join('; '));
          const saved = await page.savePicture();
          assert.equal(saved.name, `${name}.png`);
          assert.ok(saved.bytes.equals(expected.out), `${name}'s picture differs`);
        }
      });

      test('a damaged map is named with its line and the picture from before stays', async () => {
        const page = opened();
        const dir = tempDir();
        writeFileSync(join(dir, 'good.bmp'), bmp24(3, 2, () => [51, 0, 204]));
        await page.loadPicture(join(dir, 'good.bmp'));
        const map = join(dir, 'damaged ≈ карта.xml');
        writeFileSync(map, "<map>\n<tile x='20' y='20' z='7' ground='1'/>\n<tile x='20'/>\n");
        await page.openMap(map);
        assert.equal(await page.messageShown(), 'The map "damaged ≈ карта.xml" cannot be read: line 3: a tile without y.');
        assert.equal(await page.text('#read-width'), '3');
        assert.equal(await page.text('#read-height'), '2');
      });
    });

    // A browser of its own: WebKit's MiniBrowser gives each download a bar of its window, and the
    // tests above leave the page little room.
    inEngine('picture', engine, mode, (opened) => {
      test('the readouts name the pixel under the pointer at its corners, fitted and 1:1', async () => {
        const page = opened();
        await page.loadPicture(fiveByThree);
        for (const zoom of ['fit', 'one']) {
          await page.click(zoom === 'fit' ? '#zoom-fit' : '#zoom-one');
          const view = await geometry(page, zoom);
          for (const [x, y] of [[0, 0], [4, 0], [0, 2], [4, 2], [2, 1]]) {
            for (const within of zoom === 'fit' ? [0.05, 0.5, 0.95] : [0]) {
              await page.moveTo(...inside(view, x, y, within));
              await page.waitFor(([px, py]) => document.getElementById('read-x').textContent === String(px + 1)
                && document.getElementById('read-y').textContent === String(py + 1), [x, y]);
              assert.equal(await page.text('#read-value'), String(colorValue(colourAt(x, y))), `${zoom} ${x},${y} at ${within}`);
            }
          }
        }
        assert.match(await page.text('#read-rgb'), /^#[0-9A-F]{6}$/);
      });

      test('a pick sets the row\'s colour from the picture', async () => {
        const page = opened();
        await page.loadPicture(fiveByThree);
        await page.click('#zoom-fit');
        await page.importLists(writeLists(tempDir(), ['1', '2'], ['255', '65280']));
        await page.click('#pairs tbody tr:nth-child(2) [aria-label="Pick the colour of pair 2 from the picture"]');
        await page.clickAt(...inside(await geometry(page, 'fit'), 3, 1, 0.5));
        await page.waitFor((value) => document.querySelector('#pairs tbody tr:nth-child(2) .cell-colors').value === value,
          String(colorValue(colourAt(3, 1))));
        assert.equal(await page.evaluate(() => document.querySelector('#pairs tbody tr:nth-child(1) .cell-colors').value), '255');
      });
    });
  }
}
