// The page edition's whole path against tilvrane-cli, ratios in one run: on an all-matched map,
// the page's Start (click to a ready document) and Save File (click to the file on disk) beside
// `tilvrane-cli convert P -o FILE` (command to file on disk), and the tab's peak memory for a
// 4096 x 4096 map beside the picture's pixels. Writes its section into docs/figures.md.
//
//   TILVRANE_SITE=build-web/site TILVRANE_CLI=build/bin/tilvrane-cli node bench/page_path.mjs [RUNS]
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { bmp24, Cli, importLists, loadPicture, openPage, tempDir, writeLists } from '../web/tests/support.mjs';

const runs = Number(process.argv[2] || 5);
const root = new URL('..', import.meta.url).pathname;
const work = tempDir();
const builtIn = [
  [4608, 13369395], [2767, 26112], [101, 0], [724, 10066329], [231, 10079487], [351, 3368601],
  [598, 26367], [671, 16777164], [918, 6710886], [4756, 52224], [6353, 65280],
];
const lists = writeLists(work, builtIn.map(([item]) => String(item)), builtIn.map(([, color]) => String(color)));
const rgb = builtIn.map(([, c]) => [c & 255, (c >> 8) & 255, (c >> 16) & 255]);

function picture(side) {
  const file = join(work, `map-${side}.bmp`);
  writeFileSync(file, bmp24(side, side, (x, y) => rgb[(x * 7 + y * 3) % rgb.length]));
  return file;
}

const best = (values) => Math.min(...values);
const now = () => performance.now();

function cliSeconds(file) {
  const out = join(work, 'cli.xml');
  const times = [];
  for (let i = 0; i < runs; ++i) {
    rmSync(out, { force: true });
    const begun = now();
    const run = spawnSync(Cli, ['convert', file, '--items', lists[0], '--colors', lists[1], '-o', out]);
    times.push((now() - begun) / 1000);
    if (run.status !== 0) throw new Error(run.stderr.toString());
  }
  return { seconds: best(times), bytes: statSync(out).size, document: out };
}

// The renderer processes of the browser whose profile folder is `profile` (the page, its worker
// and its service worker): their resident memory, now (VmRSS) or at its peak (VmHWM), summed.
function rendererMegabytes(profile, field) {
  let total = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let command = '';
    try { command = readFileSync(`/proc/${pid}/cmdline`, 'latin1'); } catch { continue; }
    if (!command.includes('--type=renderer') || !command.includes(profile)) continue;
    const status = readFileSync(`/proc/${pid}/status`, 'latin1');
    total += Number(new RegExp(`${field}:\\s+(\\d+)`).exec(status)[1]) / 1024;
  }
  return total;
}

// Save File into a file chosen in the picker, which a file of the page's private storage stands
// in for; the time goes from the click to the file closed.
async function saveIntoPickedFile(page, size) {
  const { seconds, bytes } = await page.evaluate(async () => {
    const folder = await navigator.storage.getDirectory();
    const handle = await folder.getFileHandle('picked.xml', { create: true });
    window.showSaveFilePicker = async () => handle;
    document.getElementById('status').textContent = '';
    const begun = performance.now();
    document.getElementById('save').click();
    await new Promise((resolve) => {
      const check = () => (document.getElementById('status').textContent.startsWith('Saved') ? resolve() : setTimeout(check, 2));
      check();
    });
    const seconds = (performance.now() - begun) / 1000;
    const bytes = (await handle.getFile()).size;
    await folder.removeEntry('picked.xml');
    return { seconds, bytes };
  });
  if (bytes !== size) throw new Error('the page saved another size into the picked file');
  return seconds;
}

async function pageSeconds(file, expected) {
  const browser = await openPage();
  const { page } = browser;
  await importLists(page, lists);
  await loadPicture(page, file);
  const starts = [];
  const saves = [];
  const written = [];
  const picked = [];
  for (let i = 0; i < runs; ++i) {
    let begun = now();
    await page.getByRole('button', { name: /^Start/ }).click();
    await page.waitForFunction(() => !document.getElementById('save').disabled);
    starts.push((now() - begun) / 1000);
    await page.evaluate(() => { delete window.showSaveFilePicker; });
    begun = now();
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Save File' }).click()]);
    const path = await download.path();
    saves.push((now() - begun) / 1000);
    written.push(Number(await page.evaluate(() => document.body.dataset.lastSaveSeconds)));
    if (!readFileSync(path).equals(readFileSync(expected))) throw new Error('the page saved other bytes than tilvrane-cli');
    await download.delete();
    picked.push(await saveIntoPickedFile(page, statSync(expected).size));
  }
  await browser.close();
  return { start: best(starts), save: best(saves), written: best(written), picked: best(picked) };
}

async function pageMemory(file, side) {
  const browser = await openPage();
  const { page } = browser;
  const { profile } = browser;
  const atRest = rendererMegabytes(profile, 'VmRSS');
  await importLists(page, lists);
  await loadPicture(page, file);
  await page.getByRole('button', { name: /^Start/ }).click();
  await page.waitForFunction(() => !document.getElementById('save').disabled, null, { timeout: 120000 });
  await page.evaluate(() => { delete window.showSaveFilePicker; });
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 300000 }), page.getByRole('button', { name: 'Save File' }).click()]);
  await download.path();
  const bytes = statSync(await download.path()).size;
  await download.delete();
  const peak = rendererMegabytes(profile, 'VmHWM');
  await browser.close();
  return { atRest, peak, pixelsMegabytes: (side * side * 4) / (1 << 20), documentBytes: bytes };
}

const commit = execFileSync('git', ['-C', root, 'rev-parse', '--short', 'HEAD']).toString().trim();
const load = readFileSync('/proc/loadavg', 'latin1').split(' ').slice(0, 3).join(' ');
const side = 2048;
const file2048 = picture(side);
const cli2048 = cliSeconds(file2048);
const page2048 = await pageSeconds(file2048, cli2048.document);
const file4096 = picture(4096);
const memory = await pageMemory(file4096, 4096);

const mb = (bytes) => (bytes / 1e6).toFixed(0);
const section = `## The page edition: the user's whole path in Chromium

\`bench/page_path.mjs\` at ${commit}, load average ${load} at start; best of ${runs} runs each, in one run of the script. The page runs in Debian's headless Chromium driven by playwright-core; its times go from the click to the result (the document ready in the view; the saved file complete on disk), the converter's from the command to its file on disk. The page writes the document into its private storage and the browser copies that file out: into the picked file (a file of the private storage stands in for the picker, which a headless browser cannot answer), or through its download manager. The picture is all matched by the eleven built-in pairs.

| ${side} x ${side} map (${mb(cli2048.bytes)} MB of XML) | seconds | ratio to the converter | target |
|---|---:|---:|---:|
| \`tilvrane-cli convert P -o FILE\` | ${cli2048.seconds.toFixed(3)} | 1.00 | |
| Page: Start to a ready document | ${page2048.start.toFixed(3)} | ${(page2048.start / cli2048.seconds).toFixed(2)} | 3 |
| Page: Save File as a download, to the file on disk | ${page2048.save.toFixed(3)} | ${(page2048.save / cli2048.seconds).toFixed(2)} | 3 |
| of which the page writes the document into its private storage | ${page2048.written.toFixed(3)} | ${(page2048.written / cli2048.seconds).toFixed(2)} | |
| Page: Save File into a file chosen in the picker, to the file closed | ${page2048.picked.toFixed(3)} | ${(page2048.picked / cli2048.seconds).toFixed(2)} | 3 |

| 4096 x 4096 map (${mb(memory.documentBytes)} MB of XML) | MB |
|---|---:|
| The picture's pixels (4 bytes each) | ${memory.pixelsMegabytes.toFixed(0)} |
| The tab (its renderer processes, resident) at rest, the page open and its table loaded | ${memory.atRest.toFixed(0)} |
| The tab's peak through load, Start and Save File | ${memory.peak.toFixed(0)} |
| The peak above rest | ${(memory.peak - memory.atRest).toFixed(0)} |
| Target: the pixels twice plus 100 MB | ${(memory.pixelsMegabytes * 2 + 100).toFixed(0)} |
`;

const figures = join(root, 'docs/figures.md');
const text = readFileSync(figures, 'utf8');
const start = text.indexOf('## The page edition');
const next = start < 0 ? -1 : text.indexOf('\n## ', start + 1);
const updated = start < 0
  ? `${text.trimEnd()}\n\n${section}`
  : `${text.slice(0, start)}${section}${next < 0 ? '' : text.slice(next + 1)}`;
writeFileSync(figures, updated.endsWith('\n') ? updated : `${updated}\n`);
process.stdout.write(section);
rmSync(work, { recursive: true, force: true });
