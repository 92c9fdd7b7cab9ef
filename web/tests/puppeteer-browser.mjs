// Debian's Chromium (over the DevTools protocol) and Firefox ESR (over WebDriver BiDi), driven
// through puppeteer-core. Every request to a host other than `allowedOrigin` is refused and
// recorded, as are the page's script and console errors.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const asRoot = process.getuid?.() === 0;

const Launch = {
  chromium: () => ({
    browser: 'chrome',
    executablePath: '/usr/bin/chromium',
    // Chromium's sandbox cannot start as root; a normal user keeps it.
    args: [...(asRoot ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-sync', '--disable-background-networking', '--disable-component-update', '--disable-default-apps'],
  }),
  firefox: () => ({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr' }),
};

export class PuppeteerBrowser {
  static async launch(engine, { allowedOrigin, viewport }) {
    const profile = mkdtempSync(join(tmpdir(), `tilvrane-${engine}-`));
    const browser = await puppeteer.launch({
      ...Launch[engine](), headless: true, userDataDir: profile, defaultViewport: viewport,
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
    page.on('pageerror', (error) => driver.errors.push(`page error: ${error.message}`));
    page.on('console', (message) => { if (message.type() === 'error') driver.errors.push(`console: ${message.text()}`); });
    return driver;
  }

  constructor(browser, page, profile) {
    this.browser = browser;
    this.page = page;
    this.profile = profile;
    this.outside = [];
    this.errors = [];
  }

  async version() {
    return this.browser.version();
  }

  async goto(url) {
    await this.page.goto(url);
  }

  // Runs `fn(...args)` in the page and gives its (awaited) result.
  async evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  async scriptErrors() {
    return this.errors;
  }

  async click(selector) {
    await this.page.click(selector);
  }

  async clickAt(x, y) {
    await this.page.mouse.click(x, y);
  }

  async moveTo(x, y) {
    await this.page.mouse.move(x, y);
  }

  async close() {
    await this.browser.close();
    rmSync(this.profile, { recursive: true, force: true });
  }
}
