// The page edition's pair table with big list files, in Chromium and Firefox ESR, served: the time
// from handing the page listId.txt, ListColor.txt and ListName.txt of PAIRS lines each to the
// table imported, shown and kept; the longest frame on the way (the longest gap between two
// animation frames, as a frozen tab shows it); and a later visit, from the navigation to the kept
// table shown, with its longest frame where the browser reports long tasks. Prints a table.
//
//   TILVRANE_SITE=build-web/site TILVRANE_CLI=build/bin/tilvrane-cli node bench/page_pairs.mjs [PAIRS] [RUNS]
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Engines, openEngine } from '../web/tests/engines.mjs';
import { tempDir } from '../web/tests/support.mjs';

const pairs = Number(process.argv[2] || 100_000);
const runs = Number(process.argv[3] || 3);
const engines = Engines.filter((engine) => engine !== 'webkit');

const dir = tempDir();
const lines = (line) => Array.from({ length: pairs }, (_, i) => `${line(i)}\r\n`).join('');
const files = [
  ['listId.txt', lines((i) => String(1000 + i))],
  ['ListColor.txt', lines((i) => String((i * 2654435761) % 16777216))],
  ['ListName.txt', lines((i) => `pair number ${i + 1}`)],
].map(([name, text]) => {
  writeFileSync(join(dir, name), text, 'latin1');
  return { name, base64: Buffer.from(text, 'latin1').toString('base64') };
});

// Runs in the page: makes the Files before the clock starts.
function stageFiles(staged) {
  const transfer = new DataTransfer();
  for (const { name, base64 } of staged) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    transfer.items.add(new File([bytes], name));
  }
  window.stagedLists = transfer.files;
}

// Runs in the page: whether the table shows `count` pairs (a grid tells its rows; a table of every
// row, as the page once made, has them all).
function tableShows(count) {
  const table = document.getElementById('pairs');
  const rows = table.getAttribute('aria-rowcount') ?? String(table.tBodies[0].rows.length + 1);
  return table.querySelector('tbody tr th')?.textContent === '1' && rows === String(count + 1);
}

// Runs in the page: imports the staged files, answering the question before the table is
// replaced, and gives the milliseconds to the table shown and the longest frame on the way.
function importStaged(count) {
  return new Promise((resolve) => {
    const status = document.getElementById('status');
    status.textContent = '';
    const input = document.getElementById('import-lists');
    const begun = performance.now();
    let last = begun;
    let longest = 0;
    const frame = (now) => {
      longest = Math.max(longest, now - last);
      last = now;
      const box = document.getElementById('replace-box');
      if (box?.open) box.querySelector('button[value=replace]').click();
      const table = document.getElementById('pairs');
      const rows = table.getAttribute('aria-rowcount') ?? String(table.tBodies[0].rows.length + 1);
      const shown = table.querySelector('tbody tr th')?.textContent === '1' && rows === String(count + 1);
      if (status.textContent.startsWith('Imported') && shown) {
        resolve({ milliseconds: performance.now() - begun, longest: Math.max(longest, performance.now() - last) });
      } else {
        requestAnimationFrame(frame);
      }
    };
    requestAnimationFrame(frame);
    input.files = window.stagedLists;
    input.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

// Runs in the page, after a reload: when the kept table was shown and the longest task before.
// Long tasks are those over 50 ms; none reported gives 0.
async function visitFigures() {
  const milliseconds = Number(document.body.dataset.readyMilliseconds);
  if (!PerformanceObserver.supportedEntryTypes?.includes('longtask')) return { milliseconds, longest: null };
  const longest = await new Promise((resolve) => {
    const observer = new PerformanceObserver((list) => {
      observer.disconnect();
      resolve(Math.max(0, ...list.getEntries().map((task) => task.duration)));
    });
    observer.observe({ type: 'longtask', buffered: true });
    setTimeout(() => resolve(0), 500);
  });
  return { milliseconds, longest };
}

const best = (values) => Math.min(...values);
const worst = (values) => Math.max(...values);
const rows = [];
for (const engine of engines) {
  const imports = [];
  const frames = [];
  const visits = [];
  const visitTasks = [];
  for (let run = 0; run < runs; ++run) {
    const page = await openEngine(engine, 'served');
    await page.evaluate(stageFiles, files);
    const imported = await page.evaluate(importStaged, pairs);
    imports.push(imported.milliseconds);
    frames.push(imported.longest);
    console.log(`# ${engine}: import ${Math.round(imported.milliseconds)} ms, longest frame ${Math.round(imported.longest)} ms`);
    const reloaded = performance.now();
    await page.open();
    await page.waitFor(tableShows, pairs);
    const visit = await page.evaluate(visitFigures);
    // A page that does not tell when it was ready is timed from here, polls and all.
    visits.push(Number.isNaN(visit.milliseconds) ? performance.now() - reloaded : visit.milliseconds);
    if (visit.longest !== null) visitTasks.push(visit.longest);
    const errors = await page.scriptErrors();
    await page.close();
    if (errors.length) throw new Error(`${engine}: ${errors.join('; ')}`);
  }
  rows.push([`${engine} ${await versionOf(engine)}`, best(imports), worst(frames), best(visits),
    visitTasks.length ? worst(visitTasks) : null]);
}

async function versionOf(engine) {
  const page = await openEngine(engine, 'served');
  const version = await page.browser.version();
  await page.close();
  return version.replace(/^\D+/, '');
}

const ms = (value) => (value === null || Number.isNaN(value) ? 'not reported' : `${Math.round(value)} ms`);
console.log(`${pairs} pairs (listId.txt, ListColor.txt, ListName.txt), best of ${runs} runs, longest frames the worst seen`);
console.log('| Engine | Import to table shown and kept | Longest frame during import | Later visit to table shown | Longest task of the visit |');
console.log('|---|---|---|---|---|');
for (const [engine, imported, frame, visit, task] of rows) {
  console.log(`| ${engine} | ${ms(imported)} | ${ms(frame)} | ${ms(visit)} | ${ms(task)} |`);
}
