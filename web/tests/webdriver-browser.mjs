// WebKitGTK's MiniBrowser, driven through WebKitWebDriver with plain W3C WebDriver over HTTP, in an
// Xvfb display of its own. Its requests go through a proxy that refuses and records those to other
// hosts; its script and console errors are those that page-hooks.mjs writes down in the page.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { refusingProxy } from './refusing-proxy.mjs';

const asRoot = process.getuid?.() === 0;

// The MiniBrowser that libwebkit2gtk installs under its library folder.
function miniBrowser() {
  for (const arch of readdirSync('/usr/lib')) {
    const path = join('/usr/lib', arch, 'webkit2gtk-4.1', 'MiniBrowser');
    if (existsSync(path)) return path;
  }
  throw new Error('no MiniBrowser under /usr/lib/*/webkit2gtk-4.1 (package libwebkit2gtk-4.1-0)');
}

// Each child is told to stop when the test process ends, however it ends (a time-out kills it).
// MiniBrowser goes with its display.
function start(command, args, options) {
  return spawn('setpriv', ['--pdeathsig', 'TERM', command, ...args], options);
}

// WebDriver's codes of the keys the tests press by name.
const WebDriverKeys = {
  Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Escape: '\uE00C',
  PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012',
  ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017', F2: '\uE032',
};

// An X display of its own: Xvfb picks a free number and writes it on file descriptor 3.
async function startXvfb() {
  const xvfb = start('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1600x1200x24'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let stderr = '';
  xvfb.stderr.on('data', (data) => { stderr += data; });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.on('exit', () => reject(new Error(`Xvfb stopped: ${stderr}`)));
  });
  return { xvfb, display };
}

function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Wraps `fn` for Execute Async Script: its result, or its error's text, goes to the callback.
const asyncScript = (fn) => `const done = arguments[arguments.length - 1];
  Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
    .then((value) => done({ value: value === undefined ? null : value }), (error) => done({ error: String(error && error.stack || error) }));`;

export class WebDriverBrowser {
  static async launch(engine, { allowedOrigin, viewport }) {
    if (engine !== 'webkit') throw new Error(`no WebDriver set up for ${engine}`);
    const proxy = await refusingProxy(allowedOrigin);
    const { xvfb, display } = await startXvfb();
    const port = await freePort();
    // A home of its own, whose download folder the tests read.
    const home = mkdtempSync(join(tmpdir(), 'tilvrane-webkit-'));
    const downloads = join(home, 'Downloads');
    mkdirSync(downloads);
    mkdirSync(join(home, '.config'));
    writeFileSync(join(home, '.config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
    const env = {
      ...process.env, DISPLAY: display, HOME: home, XDG_CONFIG_HOME: join(home, '.config'),
      XDG_DATA_HOME: join(home, '.local', 'share'), XDG_CACHE_HOME: join(home, '.cache'),
    };
    const driver = start('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'], env });
    const self = new WebDriverBrowser(`http://127.0.0.1:${port}`, { proxy, xvfb, driver }, home, downloads);
    await self.waitForDriver();
    const proxyAddress = `127.0.0.1:${proxy.server.address().port}`;
    const session = await self.command('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': {
            binary: miniBrowser(),
            // The web process sandbox needs user namespaces, which root does without.
            args: ['--automation', ...(asRoot ? [] : ['--enable-sandbox'])],
          },
          proxy: { proxyType: 'manual', httpProxy: proxyAddress, sslProxy: proxyAddress },
          timeouts: { script: 120_000 },
        },
      },
    });
    self.session = `/session/${session.sessionId}`;
    self.versionText = `${session.capabilities.browserName} ${session.capabilities.browserVersion}`;
    await self.command('POST', `${self.session}/window/rect`, { width: viewport.width, height: viewport.height });
    return self;
  }

  constructor(base, children, home, downloads) {
    this.base = base;
    this.children = children;
    this.home = home;
    this.downloads = downloads;
    this.errors = [];
  }

  // The name and bytes of a download the browser finished into its download folder, taken out of
  // it; null while there is none.
  takeDownload() {
    const names = readdirSync(this.downloads);
    // A download is written beside its place under another name, then moved there.
    if (names.some((name) => name.endsWith('.wkdownload'))) return null;
    const finished = names.filter((name) => !name.startsWith('.'));
    if (finished.length === 0) return null;
    const path = join(this.downloads, finished[0]);
    const bytes = readFileSync(path);
    rmSync(path);
    return { name: finished[0], bytes };
  }

  get outside() {
    return this.children.proxy.refused;
  }

  async waitForDriver() {
    for (;;) {
      if (this.children.driver.exitCode !== null) throw new Error('WebKitWebDriver stopped');
      const ready = await fetch(`${this.base}/status`).then((r) => r.json(), () => null);
      if (ready?.value?.ready) return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async command(method, path, body) {
    const response = await fetch(`${this.base}${path}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value?.error) throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
    return value;
  }

  async version() {
    return this.versionText;
  }

  async goto(url) {
    // The errors the page wrote down go with it: keep them first.
    if (this.loaded) this.errors.push(...await this.scriptErrors());
    await this.command('POST', `${this.session}/url`, { url });
    this.loaded = true;
  }

  async evaluate(fn, ...args) {
    const answer = await this.command('POST', `${this.session}/execute/async`, { script: asyncScript(fn), args });
    if (answer.error) throw new Error(answer.error);
    return answer.value;
  }

  async scriptErrors() {
    const written = await this.evaluate(() => window.tilvraneHooks?.errors ?? []);
    return [...this.errors, ...written];
  }

  async click(selector) {
    const element = await this.command('POST', `${this.session}/element`, { using: 'css selector', value: selector });
    await this.command('POST', `${this.session}/element/${Object.values(element)[0]}/click`, {});
  }

  async pointer(x, y, press) {
    const moves = [{ type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) }];
    if (press) moves.push({ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 });
    await this.command('POST', `${this.session}/actions`, {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: moves }],
    });
  }

  async clickAt(x, y) {
    await this.pointer(x, y, true);
  }

  async moveTo(x, y) {
    await this.pointer(x, y, false);
  }

  // Presses `key` with the `modifiers` held down, as PageBrowser's press does.
  async press(key, modifiers = []) {
    const code = (name) => WebDriverKeys[name] ?? name;
    const actions = [
      ...modifiers.map((m) => ({ type: 'keyDown', value: code(m) })),
      { type: 'keyDown', value: code(key) }, { type: 'keyUp', value: code(key) },
      ...[...modifiers].reverse().map((m) => ({ type: 'keyUp', value: code(m) })),
    ];
    await this.command('POST', `${this.session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async close() {
    if (this.session) await this.command('DELETE', this.session).catch(() => {});
    const { driver, xvfb, proxy } = this.children;
    for (const child of [driver, xvfb]) child.kill();
    proxy.server.close();
    // WebKit's own processes may still be writing their caches there for a moment.
    rmSync(this.home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}
