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
    const driver = new PuppeteerBrowser(browser, page, profile, allowedOrigin);
    await driver.refuseOtherHosts();
    return driver;
  }

  constructor(browser, page, profile, allowedOrigin, closeBrowser = () => browser.close()) {
    super(page, profile, closeBrowser);
    this.browser = browser;
    this.allowedOrigin = allowedOrigin;
  }

  async refuseOtherHosts() {
    await this.page.setRequestInterception(true);
    this.page.on('request', (request) => {
      const url = new URL(request.url());
      if (url.origin === this.allowedOrigin || ['blob:', 'data:', 'file:'].includes(url.protocol)) {
        request.continue();
      } else {
        this.outside.push(url.href);
        request.abort();
      }
    });
  }

  // Another tab of the same browser, its requests refused as this one's are.
  async newTab() {
    const page = await this.browser.newPage();
    const tab = new PuppeteerBrowser(this.browser, page, null, this.allowedOrigin, () => page.close());
    tab.outside = this.outside;
    await tab.refuseOtherHosts();
    return tab;
  }

  async version() {
    return this.browser.version();
  }

  // Runs `fn(...args)` in the page and gives its (awaited) result.
  async evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
}
