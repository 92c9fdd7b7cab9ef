// What the page's tests share: the site served on 127.0.0.1, Debian's Chromium driven through
// playwright-core for the tests of Chromium alone, pictures and list files made here, and
// tilvrane-cli to compare with.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';
import { deflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serveSite } from '../serve.mjs';
import { downloadAt, downloadCount, installHooks, takeMessage } from './page-hooks.mjs';

export const Site = process.env.TILVRANE_SITE;
export const Cli = process.env.TILVRANE_CLI;
export const SourceDir = new URL('../..', import.meta.url).pathname;
export const GoldenDir = join(SourceDir, 'tests/golden');

// Chromium's sandbox cannot start as root; a normal user keeps it.
export const ChromiumArgs = [
  ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-sync',
  '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
];

// A fresh browser on the served site (or the copy of it in `site`). Every request to another host
// is refused and recorded, as is every script error, so that each test can say there were none.
export async function openPage({ viewport = { width: 1280, height: 800 }, deviceScaleFactor = 1, site = Site } = {}) {
  if (!Site || !Cli) throw new Error('TILVRANE_SITE and TILVRANE_CLI must name the site and tilvrane-cli');
  const server = await serveSite(site);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = mkdtempSync(join(tmpdir(), 'tilvrane-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', args: ChromiumArgs, headless: true,
    acceptDownloads: true, viewport, deviceScaleFactor,
  });
  const outside = [];
  const errors = [];
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin === origin || url.protocol === 'blob:' || url.protocol === 'data:') return route.continue();
    outside.push(url.href);
    return route.abort();
  });
  const watch = (page) => {
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(`console: ${message.text()}`); });
  };
  context.on('page', watch);
  const page = context.pages()[0] || await context.newPage();
  watch(page);
  await page.goto(`${origin}/`);
  await page.waitForSelector('body[data-ready=true]');
  return {
    page, context, origin, outside, errors, profile,
    async close() {
      await context.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One browser for the tests of a file: opened before the first; after the last, there must have
// been no script error and no request to another host. Its fields are those of openPage's answer
// once the first test runs.
export function sharedPage() {
  const shared = {};
  before(async () => { Object.assign(shared, await openPage()); });
  after(async () => {
    assert.deepEqual(shared.errors, []);
    assert.deepEqual(shared.outside, []);
    await shared.close();
  });
  return shared;
}

export function tempDir() {
  return mkdtempSync(join(tmpdir(), 'tilvrane-page-'));
}

// Puts list files (or a palette, `input` '#import-palette') into the table, answering Replace when
// the page asks before replacing the table, and waits for the status that names `files[0]`.
export async function importLists(page, files, input = '#import-lists') {
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await page.setInputFiles(input, files);
  const name = files[0].split('/').pop();
  const imported = (shown) => document.getElementById('status').textContent.includes(shown);
  await page.waitForFunction((shown) => document.getElementById('replace-box')?.open
    || document.getElementById('status').textContent.includes(shown), name);
  if (await page.evaluate(() => document.getElementById('replace-box')?.open)) {
    await page.click('#replace-box button[value=replace]');
  }
  await page.waitForFunction(imported, name);
}

export async function loadPicture(page, file) {
  await page.setInputFiles('#load-input', file);
  await page.waitForFunction(() => !document.body.classList.contains('busy'));
}

// Presses Start and waits for the run to end; gives the message box's text if one opened.
export async function start(page) {
  await page.getByRole('button', { name: /^Start/ }).click();
  await page.waitForFunction(() => !document.body.classList.contains('busy') || document.getElementById('message-box').open);
  return messageShown(page);
}

export async function messageShown(page) {
  return page.evaluate(takeMessage);
}

// Presses Save File with the browser's download path and gives the download's name, address and
// bytes.
export async function saveFile(page) {
  await page.evaluate(() => { delete window.showSaveFilePicker; });
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save File' }).click(),
  ]);
  return { name: download.suggestedFilename(), url: download.url(), bytes: readFileSync(await download.path()) };
}

// Presses the button named `buttonName` and gives the name and bytes of the file it offers, caught
// at its link's click in the page: playwright-core 1.61 loses some of Chromium 156's downloads
// that follow one another.
export async function downloadOf(page, buttonName) {
  await page.evaluate(installHooks);
  const before = await page.evaluate(downloadCount);
  await page.getByRole('button', { name: buttonName }).click();
  await page.waitForFunction((count) => window.tilvraneHooks.downloads.length > count, before);
  const { name, base64 } = await page.evaluate(downloadAt, before);
  return { name, bytes: Buffer.from(base64, 'base64') };
}

// Runs tilvrane-cli; gives its status, output and error output.
export function cli(...args) {
  const run = spawnSync(Cli, args, { encoding: 'buffer', maxBuffer: 1 << 30 });
  return { status: run.status, out: run.stdout, err: run.stderr.toString() };
}

// --- pictures -----------------------------------------------------------------------------------

// A 24-bit bottom-up BMP of `width` x `height` pixels; pixel(x, y) gives [r, g, b].
export function bmp24(width, height, pixel) {
  const rowBytes = Math.ceil((width * 3) / 4) * 4;
  const size = 54 + rowBytes * height;
  const bytes = Buffer.alloc(size);
  bytes.write('BM', 0, 'latin1');
  bytes.writeUInt32LE(size, 2);
  bytes.writeUInt32LE(54, 10);
  bytes.writeUInt32LE(40, 14);
  bytes.writeInt32LE(width, 18);
  bytes.writeInt32LE(height, 22);
  bytes.writeUInt16LE(1, 26);
  bytes.writeUInt16LE(24, 28);
  bytes.writeUInt32LE(rowBytes * height, 34);
  for (let y = 0; y < height; ++y) {
    const row = 54 + (height - 1 - y) * rowBytes;
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = pixel(x, y);
      bytes[row + x * 3] = b;
      bytes[row + x * 3 + 1] = g;
      bytes[row + x * 3 + 2] = r;
    }
  }
  return bytes;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// A PNG of colour type `colorType` (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA) and
// `bitDepth`, its rows given as sample values: rows[y][i] is the i-th sample of row y.
export function png({ width, height, colorType, bitDepth, rows, palette }) {
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[colorType];
  const rowBytes = Math.ceil((width * channels * bitDepth) / 8);
  const raw = Buffer.alloc((rowBytes + 1) * height);
  for (let y = 0; y < height; ++y) {
    const start = y * (rowBytes + 1) + 1;
    rows[y].forEach((sample, i) => {
      const bit = i * bitDepth;
      raw[start + (bit >> 3)] |= sample << (8 - bitDepth - (bit & 7));
    });
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = bitDepth;
  header[9] = colorType;
  const parts = [Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header)];
  if (palette) parts.push(chunk('PLTE', Buffer.from(palette.flat())));
  parts.push(chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0)));
  return Buffer.concat(parts);
}

// Writes list files of the given lines (CR LF after each) into `dir`; gives their paths.
export function writeLists(dir, items, colors) {
  const join_ = (lines) => lines.map((l) => `${l}\r\n`).join('');
  writeFileSync(join(dir, 'listId.txt'), join_(items), 'latin1');
  writeFileSync(join(dir, 'ListColor.txt'), join_(colors), 'latin1');
  return [join(dir, 'listId.txt'), join(dir, 'ListColor.txt')];
}

// List files that fight back: LF, CR LF and CR line ends, spaces, an empty line, a Latin-1 line
// without an end, colours in every notation, names beyond Latin-1. Gives their paths and the
// item list as the window writes it back.
export function writeOddLists(dir) {
  const items = join(dir, 'listId.txt');
  const colors = join(dir, 'ListColor.txt');
  const names = join(dir, 'ListName.txt');
  writeFileSync(items, Buffer.from(' 12 \n-3\r\n\r+5\n\xe9t\xe9', 'latin1'));
  writeFileSync(colors, '$FF\r\nx10\r\n0x0000ff\r\n255\r\n65280\r\n');
  writeFileSync(names, 'grass\r\nwater \u2248\r\n');
  return { items, colors, names, itemsWritten: Buffer.from(' 12 \r\n-3\r\n\r\n+5\r\n\xe9t\xe9\r\n', 'latin1') };
}

// The colour value of [r, g, b]: red in the low byte.
export const colorValue = ([r, g, b]) => r | (g << 8) | (b << 16);
