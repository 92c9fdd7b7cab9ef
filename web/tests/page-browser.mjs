// What the drivers of playwright-core and puppeteer-core have alike: a page with a mouse and a
// keyboard, the errors their events told, and a profile folder removed at the end (a second tab
// has none of its own).
import { rmSync } from 'node:fs';

export class PageBrowser {
  constructor(page, profile, closeBrowser) {
    this.page = page;
    this.profile = profile;
    this.closeBrowser = closeBrowser;
    this.outside = [];
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(`page error: ${error.message}`));
    page.on('console', (message) => { if (message.type() === 'error') this.errors.push(`console: ${message.text()}`); });
  }

  async goto(url) {
    await this.page.goto(url);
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

  // Presses `key` (a name such as 'ArrowDown' or 'a') with the `modifiers` ('Control', 'Shift')
  // held down.
  async press(key, modifiers = []) {
    for (const modifier of modifiers) await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    for (const modifier of [...modifiers].reverse()) await this.page.keyboard.up(modifier);
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  async close() {
    await this.closeBrowser();
    if (this.profile) rmSync(this.profile, { recursive: true, force: true });
  }
}
