// A worker that fails is replaced: the requests it left waiting are answered with a message that
// says so, and the page converts again with the new one.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { GoldenDir, importLists, loadPicture, messageShown, openPage, saveFile, start } from './support.mjs';

const Failure = 'the test stops the worker';

test('a worker that fails while Start waits is started again, and Start is told', async () => {
  const browser = await openPage();
  const { page } = browser;
  try {
    const dir = join(GoldenDir, 'order_2x2');
    await importLists(page, [join(dir, 'listId.txt'), join(dir, 'ListColor.txt')]);
    await loadPicture(page, join(dir, 'picture.bmp'));
    const worker = page.workers().find((w) => w.url().includes('worker'));
    // The worker answers nothing more, so Start waits, until the worker fails.
    await worker.evaluate(() => { self.postMessage = () => {}; });
    await page.getByRole('button', { name: /^Start/ }).click();
    await worker.evaluate((text) => { setTimeout(() => { throw new Error(text); }); }, Failure);
    await page.waitForFunction(() => document.getElementById('message-box').open
      && !document.body.classList.contains('busy'));
    assert.match(await messageShown(page),
      new RegExp(`^The converter stopped \\(.*${Failure}\\) and was started again: load the picture again\\.$`));
    assert.equal(await page.isDisabled('#start'), true);
    assert.equal(await page.isDisabled('#save'), true);

    // The new worker has the lists again and converts.
    await loadPicture(page, join(dir, 'picture.bmp'));
    assert.equal(await start(page), null);
    assert.ok((await saveFile(page)).bytes.equals(readFileSync(join(dir, 'expected.xml'))));
    assert.deepEqual(browser.errors.filter((e) => !e.includes(Failure)), []);
    assert.deepEqual(browser.outside, []);
  } finally {
    await browser.close();
  }
});
