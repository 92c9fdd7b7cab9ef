// Where the page puts the map, and floors from more pictures: the same bytes as tilvrane-cli's
// --origin, --floor, --map-size and --layer, the settings kept between visits, the limits refused
// with the converter's words.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { bmp24, cli, loadPicture, saveFile, sharedPage, start, tempDir } from './support.mjs';

const browser = sharedPage();
const dir = tempDir();
// Colours of built-in pairs (items 4608, 101, 2767 and 724) and one that no pair holds.
const [blue, black, green, grey, red] = [[51, 0, 204], [0, 0, 0], [0, 102, 0], [153, 153, 153], [255, 0, 0]];
const wide = join(dir, 'wide.bmp');
writeFileSync(wide, bmp24(2, 1, (x) => (x === 0 ? blue : red)));
const tall = join(dir, 'tall.bmp');
writeFileSync(tall, bmp24(1, 2, (x, y) => (y === 0 ? green : grey)));
const other = join(dir, 'other.bmp');
writeFileSync(other, bmp24(3, 1, () => black));

const SettingIds = ['place-origin-x', 'place-origin-y', 'place-floor', 'place-map-width', 'place-map-height'];

async function setSettings(page, values) {
  for (const [index, value] of values.entries()) {
    await page.fill(`#${SettingIds[index]}`, String(value));
    await page.dispatchEvent(`#${SettingIds[index]}`, 'change');
  }
}

function settingsShown(page) {
  return page.evaluate((ids) => ids.map((id) => document.getElementById(id).value), SettingIds);
}

function cliDocument(...args) {
  const run = cli('convert', ...args, '-o', '-');
  assert.equal(run.status, 0, run.err);
  return run.out;
}

test('the default settings give tilvrane-cli\'s document without options', async () => {
  const { page } = browser;
  assert.deepEqual(await settingsShown(page), ['20', '20', '7', '9000', '9000']);
  await loadPicture(page, wide);
  assert.equal(await start(page), null);
  assert.ok((await saveFile(page)).bytes.equals(cliDocument(wide)));
});

test('the origin, the floor and the map size place the tiles and are kept for the next visit', async () => {
  const { page } = browser;
  await setSettings(page, [0, 65534, 15, 0, 65535]);
  await loadPicture(page, tall);
  assert.equal(await start(page), null);
  const expected = cliDocument(tall, '--origin', '0,65534', '--floor', '15', '--map-size', '0,65535');
  assert.ok((await saveFile(page)).bytes.equals(expected));

  await page.reload();
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  assert.deepEqual(await settingsShown(page), ['0', '65534', '15', '0', '65535']);
  await setSettings(page, [20, 20, 7, 9000, 9000]);
});

test('added floors follow the loaded picture, each on its floor, under one origin', async () => {
  const { page } = browser;
  await setSettings(page, [5, 6, 3, 100, 200]);
  await loadPicture(page, wide);
  await page.setInputFiles('#add-floor-input', [tall, other]);
  assert.equal(await page.getByRole('spinbutton', { name: 'Floor of tall.bmp' }).inputValue(), '4');
  assert.equal(await page.getByRole('spinbutton', { name: 'Floor of other.bmp' }).inputValue(), '5');
  await page.getByRole('spinbutton', { name: 'Floor of other.bmp' }).fill('0');
  await page.getByRole('spinbutton', { name: 'Floor of other.bmp' }).dispatchEvent('change');
  assert.equal(await start(page), null);
  const expected = cliDocument('--layer', `3=${wide}`, '--layer', `4=${tall}`, '--layer', `0=${other}`,
    '--origin', '5,6', '--map-size', '100,200');
  assert.ok((await saveFile(page)).bytes.equals(expected));

  await page.getByRole('button', { name: 'Remove the floor of tall.bmp' }).click();
  assert.equal(await start(page), null);
  const without = cliDocument('--layer', `3=${wide}`, '--layer', `0=${other}`, '--origin', '5,6', '--map-size', '100,200');
  assert.ok((await saveFile(page)).bytes.equals(without));
  await page.getByRole('button', { name: 'Remove the floor of other.bmp' }).click();
  await setSettings(page, [20, 20, 7, 9000, 9000]);
});

test('settings outside the limits are refused with the converter\'s words', async () => {
  const { page } = browser;
  await loadPicture(page, wide);
  const cases = [
    [[65535, 20, 7, 9000, 9000], 'A picture of 2 x 1 pixels at the origin 65535,20 reaches the tile 65536,20, past the largest x and y, 65535'],
    [[20, 20, 16, 9000, 9000], 'The floor must be a whole number from 0 to 15'],
    [[20, 20, 7, 65536, 9000], 'The map width must be a whole number from 0 to 65535'],
    [[20, '', 7, 9000, 9000], 'The origin\'s y must be a whole number from 0 to 65535'],
  ];
  for (const [values, message] of cases) {
    await setSettings(page, values);
    assert.match(await start(page), new RegExp(message.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')));
  }
  await page.setInputFiles('#add-floor-input', [tall]);
  await setSettings(page, [20, 65535, 7, 9000, 9000]);
  assert.match(await start(page), /A picture of 1 x 2 pixels at the origin 20,65535/);
  await page.getByRole('button', { name: 'Remove the floor of tall.bmp' }).click();
  await setSettings(page, [20, 20, 7, 9000, 9000]);
});
