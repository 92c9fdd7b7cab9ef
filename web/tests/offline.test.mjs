// The page asks nothing of any other host, and after its first visit it opens and converts with
// the network off.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { GoldenDir, importLists, loadPicture, openPage, saveFile, start } from './support.mjs';

let browser;
before(async () => { browser = await openPage(); });
after(async () => { await browser.close(); });

test('after the first visit the page works offline and never asked another host', async () => {
  const { page, context } = browser;
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('body[data-ready=true]');
  const dir = join(GoldenDir, 'order_2x2');
  await importLists(page, [join(dir, 'listId.txt'), join(dir, 'ListColor.txt')]);
  await loadPicture(page, join(dir, 'picture.bmp'));
  assert.equal(await start(page), null);
  assert.ok((await saveFile(page)).bytes.equals(readFileSync(join(dir, 'expected.xml'))));
  assert.deepEqual(browser.outside, []);
  assert.deepEqual(browser.errors, []);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.name, 'Tilvrane');
});
