// The page converts as tilvrane-cli does, byte for byte: the golden cases, a larger picture of
// many colours, every PNG kind, saved as a download or through the File System Access API.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  GoldenDir, bmp24, cli, colorValue, importLists, loadPicture, sharedPage, png, saveFile, start,
  tempDir, writeLists,
} from './support.mjs';

const browser = sharedPage();

async function convert(picture, lists) {
  const { page } = browser;
  await importLists(page, lists);
  await loadPicture(page, picture);
  assert.equal(await start(page), null);
  return saveFile(page);
}

for (const name of readdirSync(GoldenDir).filter((n) => !n.includes('.'))) {
  test(`golden case ${name} saves the expected document`, async () => {
    const dir = join(GoldenDir, name);
    const saved = await convert(join(dir, 'picture.bmp'), [join(dir, 'listId.txt'), join(dir, 'ListColor.txt')]);
    assert.equal(saved.name, 'picture.xml');
    assert.ok(saved.bytes.equals(readFileSync(join(dir, 'expected.xml'))), `${name} differs`);
  });
}

test('a picture of many colours and a table of many pairs gives tilvrane-cli\'s bytes', async () => {
  const dir = tempDir();
  let seed = 7;
  const random = () => { seed = (seed * 1103515245 + 12345) & 0x7fffffff; return seed; };
  const palette = Array.from({ length: 40 }, () => [random() & 255, random() & 255, random() & 255]);
  const picture = join(dir, 'many colours.bmp');
  writeFileSync(picture, bmp24(301, 97, () => palette[random() % palette.length]));
  // Every other colour in the table, with a repeated colour whose later pair decides.
  const used = palette.filter((_, i) => i % 2 === 0);
  const items = used.map((_, i) => String(1000 + i)).concat(['-7']);
  const colors = used.map((c) => String(colorValue(c))).concat([String(colorValue(used[0]))]);
  const lists = writeLists(dir, items, colors);
  const saved = await convert(picture, lists);
  const expected = cli('convert', picture, '--items', lists[0], '--colors', lists[1], '-o', '-');
  assert.equal(expected.status, 0, expected.err);
  assert.equal(saved.name, 'many colours.xml');
  assert.ok(saved.bytes.equals(expected.out));
});

// Each kind of PNG with every colour of the picture in the table: equal documents mean equal
// pixels.
const pngKinds = [
  { name: 'grey 1 bit', colorType: 0, bitDepth: 1, samples: 1, max: 1 },
  { name: 'grey 2 bits', colorType: 0, bitDepth: 2, samples: 1, max: 3 },
  { name: 'grey 4 bits', colorType: 0, bitDepth: 4, samples: 1, max: 15 },
  { name: 'grey 8 bits', colorType: 0, bitDepth: 8, samples: 1, max: 255 },
  { name: 'RGB', colorType: 2, bitDepth: 8, samples: 3, max: 255 },
  { name: 'palette 1 bit', colorType: 3, bitDepth: 1, samples: 1, max: 1 },
  { name: 'palette 4 bits', colorType: 3, bitDepth: 4, samples: 1, max: 15 },
  { name: 'palette 8 bits', colorType: 3, bitDepth: 8, samples: 1, max: 255 },
  { name: 'grey and alpha', colorType: 4, bitDepth: 8, samples: 2, max: 255 },
  { name: 'RGBA', colorType: 6, bitDepth: 8, samples: 4, max: 255 },
];

for (const kind of pngKinds) {
  test(`a PNG of ${kind.name} reads as tilvrane-cli reads it`, async () => {
    const dir = tempDir();
    const width = 13;
    const height = 5;
    const rows = Array.from({ length: height }, (_, y) =>
      Array.from({ length: width * kind.samples }, (_, i) => (y * 31 + i * 7) % (kind.max + 1)));
    const palette = kind.colorType === 3
      ? Array.from({ length: kind.max + 1 }, (_, i) => [(i * 53) & 255, (i * 101) & 255, (i * 197) & 255])
      : undefined;
    const picture = join(dir, 'kind.png');
    writeFileSync(picture, png({ width, height, colorType: kind.colorType, bitDepth: kind.bitDepth, rows, palette }));
    // The table: every colour a pixel of this kind can have is too many for grey and RGB, so the
    // colours come from tilvrane-cli's own reading, each with an item of its own.
    const colours = JSON.parse(cli('colors', picture, '--json').out.toString());
    const lists = writeLists(dir, colours.map((_, i) => String(i + 1)), colours.map((c) => String(c.color)));
    const saved = await convert(picture, lists);
    const expected = cli('convert', picture, '--items', lists[0], '--colors', lists[1], '-o', '-');
    assert.equal(expected.status, 0, expected.err);
    assert.ok(saved.bytes.equals(expected.out));
    assert.equal(saved.bytes.toString().split('\r\n').length, width * height + 3);
  });
}

// The names of the files in the page's private storage.
const privateFiles = (page) => page.evaluate(async () => {
  const names = [];
  for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
  return names.sort();
});

test('the summary counts the run\'s tiles, and What matches gives distances as tilvrane-cli colors does', async () => {
  const { page } = browser;
  const dir = tempDir();
  const picture = join(dir, 'two colours.bmp');
  writeFileSync(picture, bmp24(4, 2, (x) => (x < 3 ? [51, 0, 204] : [1, 2, 3])));
  await importLists(page, writeLists(dir, ['4608'], ['13369395']));
  await loadPicture(page, picture);
  assert.equal(await start(page), null);
  assert.match(await page.textContent('#document-summary'), /^6 tiles, 9 lines, made in /);

  const run = cli('colors', picture, '--lists', dir);
  assert.equal(run.status, 0, run.err);
  const [, distance] = run.out.toString().match(/ at (\S+)\n/);
  await page.click('#tab-colours');
  await page.waitForFunction(() => document.querySelectorAll('#colours tbody tr').length === 2);
  assert.equal(await page.textContent('#colours tbody tr.unmatched td:last-child'),
    `no tile; nearest 13369395 #3300CC (item 4608) at ${distance}`);
  await page.click('#tab-pairs');
});

test('Save File through the File System Access API writes the same bytes and leaves no copy behind', async () => {
  const { page } = browser;
  const dir = join(GoldenDir, 'order_2x2');
  await importLists(page, [join(dir, 'listId.txt'), join(dir, 'ListColor.txt')]);
  await loadPicture(page, join(dir, 'picture.bmp'));
  assert.equal(await start(page), null);
  // The picker answers with a file of the page's private storage, which is a real file handle.
  const written = await page.evaluate(async () => {
    const folder = await navigator.storage.getDirectory();
    for await (const name of folder.keys()) await folder.removeEntry(name);
    const handle = await folder.getFileHandle('saved.xml', { create: true });
    let suggested = '';
    window.showSaveFilePicker = async ({ suggestedName }) => {
      suggested = suggestedName;
      return handle;
    };
    document.getElementById('status').textContent = '';
    document.getElementById('save').click();
    await new Promise((resolve) => {
      const check = () => (document.getElementById('status').textContent.startsWith('Saved') ? resolve() : setTimeout(check, 20));
      check();
    });
    delete window.showSaveFilePicker;
    return { suggested, bytes: Array.from(new Uint8Array(await (await handle.getFile()).arrayBuffer())) };
  });
  assert.equal(written.suggested, 'picture.xml');
  assert.ok(Buffer.from(written.bytes).equals(readFileSync(join(dir, 'expected.xml'))));
  assert.deepEqual(await privateFiles(page), ['saved.xml']);
});

// Presses Save File three times over a converted picture, each time checking the bytes and where
// the download came from, and `afterEach(page)`.
async function saveThrice(page, dir, url, afterEach) {
  for (let n = 0; n < 3; ++n) {
    const saved = await saveFile(page);
    assert.ok(saved.bytes.equals(readFileSync(join(dir, 'expected.xml'))));
    assert.match(saved.url, url);
    await afterEach(page);
  }
}

async function convertGolden(page, name) {
  const dir = join(GoldenDir, name);
  await importLists(page, [join(dir, 'listId.txt'), join(dir, 'ListColor.txt')]);
  await loadPicture(page, join(dir, 'picture.bmp'));
  assert.equal(await start(page), null);
  return dir;
}

const clearPrivateFiles = (page) => page.evaluate(async () => {
  const folder = await navigator.storage.getDirectory();
  for await (const entry of folder.keys()) await folder.removeEntry(entry);
});

test('a download read out by the service worker leaves no copy in private storage', async () => {
  const { page } = browser;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  const dir = await convertGolden(page, 'order_2x2');
  await clearPrivateFiles(page);
  await saveThrice(page, dir, /\/downloads\//, () => page.waitForFunction(async () => {
    for await (const _ of (await navigator.storage.getDirectory()).keys()) return false;
    return true;
  }, null, { polling: 50 }));
});

test('without the service worker, a download\'s copy stays only until the next save or visit, unless a download holds it', async () => {
  const { page } = browser;
  const dir = await convertGolden(page, 'order_2x2');
  await clearPrivateFiles(page);
  // A copy that another download is reading, under the lock of its name.
  const held = 'document-1-held.xml';
  await page.evaluate(async (name) => {
    await (await navigator.storage.getDirectory()).getFileHandle(name, { create: true });
    await new Promise((locked) => navigator.locks.request(name, () => {
      locked();
      return new Promise((release) => { window.releaseHeldCopy = release; });
    }));
    Object.defineProperty(navigator.serviceWorker, 'controller', { get: () => null, configurable: true });
  }, held);
  const copies = [];
  await saveThrice(page, dir, /^blob:/, async () => {
    const names = await privateFiles(page);
    assert.equal(names.length, 2);
    assert.ok(names.includes(held));
    copies.push(names.find((name) => name !== held));
  });
  assert.equal(new Set(copies).size, 3);
  await page.evaluate(() => {
    window.releaseHeldCopy();
    delete navigator.serviceWorker.controller;
  });
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  assert.deepEqual(await privateFiles(page), []);
});

// Runs `body` with the page's private storage hidden, as in a private window, and, when
// `withoutServiceWorker`, before the service worker controls the page.
async function withoutPrivateStorage(page, withoutServiceWorker, body) {
  await page.evaluate((hideWorker) => {
    window.keptGetDirectory = StorageManager.prototype.getDirectory;
    delete StorageManager.prototype.getDirectory;
    if (hideWorker) Object.defineProperty(navigator.serviceWorker, 'controller', { get: () => null, configurable: true });
  }, withoutServiceWorker);
  try {
    return await body();
  } finally {
    await page.evaluate(() => {
      StorageManager.prototype.getDirectory = window.keptGetDirectory;
      delete navigator.serviceWorker.controller;
    });
  }
}

for (const [how, withoutServiceWorker, url] of [
  ['streams it through the service worker', false, /\/downloads\//],
  ['before the service worker runs, downloads Blob parts', true, /^blob:/],
]) {
  test(`without private storage, Save File ${how}`, async () => {
    const { page } = browser;
    const dir = join(GoldenDir, 'duplicates');
    await importLists(page, [join(dir, 'listId.txt'), join(dir, 'ListColor.txt')]);
    await loadPicture(page, join(dir, 'picture.bmp'));
    assert.equal(await start(page), null);
    const saved = await withoutPrivateStorage(page, withoutServiceWorker, () => saveFile(page));
    assert.ok(saved.bytes.equals(readFileSync(join(dir, 'expected.xml'))));
    assert.match(saved.url, url);
  });
}

test('a run can be cancelled and leaves no document to save', async () => {
  const { page } = browser;
  const dir = tempDir();
  const picture = join(dir, 'large.bmp');
  writeFileSync(picture, bmp24(2048, 2048, (x, y) => [x & 255, y & 255, 51]));
  await loadPicture(page, picture);
  // Cancel at once: the worker takes it between the run's first two pieces.
  await page.evaluate(() => {
    document.getElementById('start').click();
    document.getElementById('cancel').click();
  });
  await page.waitForFunction(() => !document.body.classList.contains('busy'));
  assert.equal(await page.textContent('#status'), 'Conversion cancelled.');
  assert.equal(await page.isDisabled('#save'), true);
  // The page still converts afterwards.
  assert.equal(await start(page), null);
  assert.equal(await page.isDisabled('#save'), false);
});
