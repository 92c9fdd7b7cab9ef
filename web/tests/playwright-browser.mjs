// Debian's Chromium over the DevTools protocol, driven through playwright-core, whose routing sees
// the requests of the page's workers too. Every request to a host other than `allowedOrigin` is
// refused and recorded, as are the page's script and console errors.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { PageBrowser } from './page-browser.mjs';
import { ChromiumArgs } from './support.mjs';

export class PlaywrightBrowser extends PageBrowser {
  static async launch(engine, { allowedOrigin, viewport }) {
    if (engine !== 'chromium') throw new Error(`no playwright-core set up for ${engine}`);
    const profile = mkdtempSync(join(tmpdir(), 'tilvrane-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: '/usr/bin/chromium', args: ChromiumArgs, headless: true, viewport,
    });
    const page = context.pages()[0] || await context.newPage();
    const driver = new PlaywrightBrowser(context, page, profile);
    await context.route('**/*', (route) => {
      const url = new URL(route.request().url());
      if (url.origin === allowedOrigin || ['blob:', 'data:', 'file:'].includes(url.protocol)) return route.continue();
      driver.outside.push(url.href);
      return route.abort();
    });
    return driver;
  }

  constructor(context, page, profile, closeBrowser = () => context.close()) {
    super(page, profile, closeBrowser);
    this.context = context;
  }

  // Another tab of the same browser, its requests refused as this one's are.
  async newTab() {
    const page = await this.context.newPage();
    const tab = new PlaywrightBrowser(this.context, page, null, () => page.close());
    tab.outside = this.outside;
    return tab;
  }

  async version() {
    return `Chromium ${this.context.browser()?.version() ?? ''}`.trim();
  }

  // Runs `fn(...args)` in the page and gives its (awaited) result. playwright-core passes a
  // function one argument, so the call travels as an expression.
  async evaluate(fn, ...args) {
    return this.page.evaluate(`(${fn}).apply(null, ${JSON.stringify(args)})`);
  }
}
