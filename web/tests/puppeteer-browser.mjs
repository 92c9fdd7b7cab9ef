// Debian's Firefox ESR over WebDriver BiDi, driven through puppeteer-core. Every request to a host
// other than `allowedOrigin` is refused and recorded, as are the page's script and console errors.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { PageBrowser } from './page-browser.mjs';

export class PuppeteerBrowser extends PageBrowser {
  static async launch(engine, { allowedOrigin, viewport }) {
    if (engine !== 'firefox') throw new Error(`no puppeteer-core set up for ${engine}`);
    const profile = mkdtempSync(join(tmpdir(), 'tilvrane-firefox-'));
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, userDataDir: profile,
      defaultViewport: viewport,
    });
    const page = (await browser.pages())[0] || await browser.newPage();
    const driver = new PuppeteerBrowser(browser, page, profile);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (url.origin === allowedOrigin || ['blob:', 'data:', 'file:'].includes(url.protocol)) {
        request.continue();
      } else {
        driver.outside.push(url.href);
        request.abort();
      }
    });
    return driver;
  }

  constructor(browser, page, profile) {
    super(page, profile, () => browser.close());
    this.browser = browser;
  }

  async version() {
    return this.browser.version();
  }

  // Runs `fn(...args)` in the page and gives its (awaited) result.
  async evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
}
