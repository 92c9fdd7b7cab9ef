// The service worker keeps the site as one set of files for each version: a new version is taken
// whole or not at all, and takes the old one's place.
import assert from 'node:assert/strict';
import { cpSync, readdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { test } from 'node:test';
import { openPage, Site, tempDir } from './support.mjs';

// The files of the built site, as the service worker asks for them; sw.js is the worker itself.
function siteFiles(dir) {
  const files = [];
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) walk(path);
      else files.push(`/${relative(dir, path)}`);
    }
  };
  walk(dir);
  return ['/', ...files.filter((path) => path !== '/sw.js')].sort();
}

// Each cache of the page's origin, with the paths it holds.
const cachedSets = (page) => page.evaluate(async () => {
  const sets = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    sets[name] = (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
  }
  return sets;
});

// Has the service worker look for a new version; gives what became of it, or null for none.
const update = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing;
  if (!worker) return null;
  return new Promise((resolve) => worker.addEventListener('statechange', () => {
    if (worker.state === 'activated' || worker.state === 'redundant') resolve(worker.state);
  }));
});

const fetched = (page, path) => page.evaluate((file) => fetch(file).then((r) => r.text()), path);

test('a new version of the site is kept whole or not at all, and replaces the old set', async () => {
  const site = join(tempDir(), 'site');
  cpSync(Site, site, { recursive: true });
  const browser = await openPage({ site });
  const { page } = browser;
  try {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const first = await cachedSets(page);
    const [firstName] = Object.keys(first);
    assert.equal(Object.keys(first).length, 1);
    assert.match(firstName, /^tilvrane-site-[0-9a-f]{16}$/);
    assert.deepEqual(first[firstName], siteFiles(site));

    // A new version whose .wasm cannot be had: nothing of it is kept, and the old set serves on.
    const oldText = readFileSync(join(site, 'js/text.js'), 'utf8');
    const newText = `${oldText}// another version\n`;
    writeFileSync(join(site, 'js/text.js'), newText);
    const worker = readFileSync(join(site, 'sw.js'), 'utf8');
    writeFileSync(join(site, 'sw.js'), worker.replace(firstName.slice('tilvrane-site-'.length), '0123456789abcdef'));
    renameSync(join(site, 'tilvrane_core.wasm'), join(site, 'kept.wasm'));
    assert.equal(await update(page), 'redundant');
    assert.deepEqual(await cachedSets(page), first);
    await page.reload();
    await page.waitForSelector('body[data-ready=true]');
    assert.equal(await fetched(page, 'js/text.js'), oldText);

    // Once the whole set can be had, it takes the old one's place.
    renameSync(join(site, 'kept.wasm'), join(site, 'tilvrane_core.wasm'));
    assert.equal(await update(page), 'activated');
    assert.deepEqual(await cachedSets(page), { 'tilvrane-site-0123456789abcdef': siteFiles(site) });
    await page.reload();
    await page.waitForSelector('body[data-ready=true]');
    assert.equal(await fetched(page, 'js/text.js'), newText);
    assert.deepEqual(browser.outside, []);
  } finally {
    await browser.close();
  }
});
