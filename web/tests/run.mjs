// Runs the page's test files one at a time, each failing once it has run longer than the time-out,
// reported as TAP; the exit status says whether any test failed. Node 18's own
// `node --test` has neither a concurrency nor a time-out option.
//   node web/tests/run.mjs [--timeout=SECONDS] [FILE...]   (all *.test.mjs here without FILE)
import { readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { run } from 'node:test';
import { tap } from 'node:test/reporters';

const here = new URL('.', import.meta.url).pathname;
let timeoutSeconds = 600;
const files = [];
for (const arg of process.argv.slice(2)) {
  const timeout = /^--timeout=(\d+)$/.exec(arg);
  if (timeout) timeoutSeconds = Number(timeout[1]);
  else files.push(resolve(arg));
}
if (files.length === 0) {
  files.push(...readdirSync(here).filter((name) => name.endsWith('.test.mjs')).sort().map((name) => join(here, name)));
}

let failed = false;
const tests = run({ files, concurrency: 1, timeout: timeoutSeconds * 1000 });
tests.on('test:fail', () => { failed = true; });
tests.compose(tap).pipe(process.stdout);
process.on('exit', () => { if (failed) process.exitCode = 1; });
