// The page in each of Debian's three browser engines, served from 127.0.0.1 or opened as the one
// file from file://, behind one small driver: open, evaluate in the page, click, move the pointer,
// close. The page's own steps (files in, Start, downloads out) are written once on top of it.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { after, before, describe } from 'node:test';
import { pathToFileURL } from 'node:url';
import { serveSite } from '../serve.mjs';
import { downloadAt, downloadCount, installHooks, setFiles, takeMessage } from './page-hooks.mjs';
import { PlaywrightBrowser } from './playwright-browser.mjs';
import { PuppeteerBrowser } from './puppeteer-browser.mjs';
import { Site } from './support.mjs';
import { WebDriverBrowser } from './webdriver-browser.mjs';

const WaitMilliseconds = 60_000;

const Drivers = { chromium: PlaywrightBrowser, firefox: PuppeteerBrowser, webkit: WebDriverBrowser };

const listed = (variable, all) => (process.env[variable] ? process.env[variable].split(',') : all);

// The engines and modes to run: all unless TILVRANE_ENGINES or TILVRANE_MODES names some.
export const Engines = listed('TILVRANE_ENGINES', Object.keys(Drivers));
export const Modes = listed('TILVRANE_MODES', ['served', 'file']);

// The one-file page: TILVRANE_HTML, or the one the web build tree made beside its site.
export const OneFile = process.env.TILVRANE_HTML || (Site && join(dirname(Site), 'tilvrane.html'));

// Opens the page in `engine`, in `mode` 'served' or 'file', ready to use. Its `outside` lists the
// requests to other hosts it refused; scriptErrors() gives the page's script errors.
export async function openEngine(engine, mode, viewport = { width: 1280, height: 800 }) {
  let server = null;
  let url;
  if (mode === 'served') {
    if (!Site) throw new Error('TILVRANE_SITE must name the site');
    server = await serveSite(Site);
    url = `http://127.0.0.1:${server.address().port}/`;
  } else {
    if (!OneFile || !existsSync(OneFile)) throw new Error(`no one-file page at ${OneFile} (TILVRANE_HTML)`);
    url = pathToFileURL(OneFile).href;
  }
  const allowedOrigin = server ? new URL(url).origin : null;
  const browser = await Drivers[engine].launch(engine, { allowedOrigin, viewport });
  const opened = new EnginePage(browser, url, server);
  await opened.open();
  return opened;
}

// A browser of `engine` in `mode` (with `viewport`, if given) for the tests that `body(opened)`
// adds, which find the page as opened(); they must leave no script error and no request to
// another host behind.
export function inEngine(title, engine, mode, body, viewport = undefined) {
  describe(`${engine}, ${mode}: ${title}`, () => {
    let page = null;
    before(async () => {
      // Node 18 reports a hook's failure as its tests' cancellation only: say why.
      page = await openEngine(engine, mode, viewport).catch((failure) => { console.log(`# ${failure.stack}`); throw failure; });
      console.log(`# ${engine} ${mode}: ${await page.browser.version()}`);
    });
    after(async () => {
      if (!page) return;
      try {
        assert.deepEqual(await page.scriptErrors(), []);
        assert.deepEqual(page.outside, []);
      } finally {
        await page.close();
      }
    });
    body(() => page);
  });
}

const toFile = (path) => ({ name: basename(path), base64: readFileSync(path).toString('base64') });

export class EnginePage {
  constructor(browser, url, server) {
    this.browser = browser;
    this.url = url;
    this.server = server;
  }

  get outside() {
    return this.browser.outside;
  }

  scriptErrors() {
    return this.browser.scriptErrors();
  }

  // (Re)opens the page and waits until it is ready.
  async open() {
    await this.browser.goto(this.url);
    try {
      await this.waitFor(() => document.body?.dataset.ready === 'true');
    } catch (failure) {
      const shown = await this.evaluate(() => [location.href, document.getElementById('message-text')?.textContent]);
      throw new Error(`${failure.message} (page ${shown.join(': ')}; errors ${await this.scriptErrors()})`);
    }
    await this.browser.evaluate(installHooks);
  }

  evaluate(fn, ...args) {
    return this.browser.evaluate(fn, ...args);
  }

  // The page in another tab of the same browser, ready to use (Chromium and Firefox).
  async newTab() {
    const tab = new EnginePage(await this.browser.newTab(), this.url, null);
    await tab.open();
    return tab;
  }

  press(key, modifiers = []) {
    return this.browser.press(key, modifiers);
  }

  type(text) {
    return this.browser.type(text);
  }

  // Waits until `condition(...args)` holds in the page, asking again every few milliseconds (the
  // page's rules allow no code made from text, so the asking cannot move into the page); fails
  // naming the condition after a minute.
  async waitFor(condition, ...args) {
    const deadline = Date.now() + WaitMilliseconds;
    while (!await this.browser.evaluate(condition, ...args)) {
      if (Date.now() > deadline) throw new Error(`still not so after ${WaitMilliseconds} ms: ${condition}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  text(selector) {
    return this.evaluate((s) => document.querySelector(s).textContent, selector);
  }

  click(selector) {
    return this.browser.click(selector);
  }

  clickAt(x, y) {
    return this.browser.clickAt(x, y);
  }

  moveTo(x, y) {
    return this.browser.moveTo(x, y);
  }

  setFiles(selector, paths) {
    return this.evaluate(setFiles, selector, paths.map(toFile));
  }

  // Puts list files into the table, answering Replace when the page asks before replacing it.
  async importLists(paths) {
    await this.evaluate(() => { document.getElementById('status').textContent = ''; });
    await this.setFiles('#import-lists', paths);
    const name = basename(paths[0]);
    await this.waitFor((shown) => document.getElementById('replace-box')?.open
      || document.getElementById('status').textContent.includes(shown), name);
    if (await this.evaluate(() => document.getElementById('replace-box')?.open)) {
      await this.click('#replace-box button[value=replace]');
    }
    await this.waitFor((shown) => document.getElementById('status').textContent.includes(shown), name);
  }

  // Puts the file at `path` into the file input `selector` and waits until the page shows the
  // picture it gives or names what is wrong: the page is not busy yet when the file goes in.
  async pictureFrom(selector, path) {
    await this.evaluate(() => { document.getElementById('status').textContent = ''; });
    await this.setFiles(selector, [path]);
    await this.waitFor((name) => !document.body.classList.contains('busy')
      && (document.getElementById('status').textContent.startsWith(`${name}: `) || document.getElementById('message-box').open),
    basename(path));
  }

  loadPicture(path) {
    return this.pictureFrom('#load-input', path);
  }

  // Opens the map document at `path`, drawn as the picture.
  openMap(path) {
    return this.pictureFrom('#open-map-input', path);
  }

  // Presses Start and waits for the run to end; gives the message box's text if one opened.
  async start() {
    await this.click('#start');
    await this.waitFor(() => !document.body.classList.contains('busy') || document.getElementById('message-box').open);
    return this.messageShown();
  }

  messageShown() {
    return this.evaluate(takeMessage);
  }

  // Clicks `selector` and gives the name and bytes of the download it starts: one the page's link
  // offered, or one the browser wrote into its download folder (WebKit's, streamed by the service
  // worker where the page has no private storage).
  async downloadOf(selector) {
    const before = await this.evaluate(downloadCount);
    await this.click(selector);
    for (const deadline = Date.now() + WaitMilliseconds; Date.now() < deadline;) {
      if (await this.evaluate(downloadCount) > before) {
        const { name, base64 } = await this.evaluate(downloadAt, before);
        return { name, bytes: Buffer.from(base64, 'base64') };
      }
      const written = this.browser.takeDownload?.();
      if (written) return written;
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    throw new Error(`${selector} started no download in ${WaitMilliseconds} ms`);
  }

  // Presses Save File as a download (no file picker).
  async saveFile() {
    await this.evaluate(() => { delete window.showSaveFilePicker; });
    return this.downloadOf('#save');
  }

  // Presses Save picture as a download (no file picker).
  async savePicture() {
    await this.evaluate(() => { delete window.showSaveFilePicker; });
    return this.downloadOf('#save-picture');
  }

  async close() {
    await this.browser.close();
    this.server?.close();
  }
}
