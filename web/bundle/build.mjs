// Builds the page as one HTML file that opens from the disk (file://), from the built site: its
// styles and icons inline, its modules bundled by esbuild into one classic script, and the worker
// with the core's loader into another, which the page starts from a Blob. The core's WebAssembly
// goes gzipped, in base64, into the worker's script. A Content-Security-Policy admits exactly
// these two scripts and this style by their hashes.
//   node build.mjs SITE_DIR OUTPUT_FILE
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { constants, gzipSync } from 'node:zlib';

const [siteDir, outputFile] = process.argv.slice(2);
if (!siteDir || !outputFile) {
  console.error('usage: node build.mjs SITE_DIR OUTPUT_FILE');
  process.exit(2);
}

const siteFile = (name, encoding) => readFileSync(join(siteDir, name), encoding);

// One classic script of `entry` and all it imports. Module code is strict, so the script is too;
// it has no address of its own, so import.meta.url is left undefined.
async function bundle(entry, define = {}) {
  const result = await build({
    entryPoints: [join(siteDir, entry)],
    bundle: true,
    write: false,
    format: 'iife',
    minify: true,
    legalComments: 'none',
    banner: { js: '"use strict";' },
    define: { 'import.meta.url': 'undefined', ...define },
    logLevel: 'silent',
  });
  if (result.warnings.length) {
    throw new Error(`esbuild warns about ${entry}: ${result.warnings.map((w) => w.text).join('; ')}`);
  }
  const text = result.outputFiles[0].text;
  // Text that would end or change the element it is put in (esbuild escapes it in strings).
  if (/<\/script|<!--/i.test(text)) {
    throw new Error(`${entry} bundles to text that cannot stand in a script element`);
  }
  return text;
}

const hashSource = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// Replaces the one match of `pattern` in `text`; a page that no longer has it, or has it twice,
// stops the build instead of giving a page that fetches what a file cannot.
function replaceOnce(text, pattern, replacement) {
  const count = text.match(new RegExp(pattern.source, 'g'))?.length ?? 0;
  if (count !== 1) throw new Error(`index.html has ${count} matches of ${pattern}, not one`);
  return text.replace(pattern, () => replacement);
}

const wasm = gzipSync(siteFile('tilvrane_core.wasm'), { level: constants.Z_BEST_COMPRESSION });
const workerScript = await bundle('js/worker.js', { EMBEDDED_CORE_WASM: JSON.stringify(wasm.toString('base64')) });
const pageScript = await bundle('js/main.js');
const styles = siteFile('styles.css', 'utf8');
if (/url\((?!\s*["']?data:)|@import/.test(styles)) {
  throw new Error('styles.css refers to another file, which the one file cannot carry');
}

const policy = [
  "default-src 'none'",
  `script-src ${hashSource(pageScript)} 'wasm-unsafe-eval'`,
  'worker-src blob:',
  'img-src data:',
  `style-src ${hashSource(styles)}`,
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

let page = siteFile('index.html', 'utf8');
page = replaceOnce(page, /<meta http-equiv="Content-Security-Policy"[^>]*>/,
  `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
// A file is not installed as an app.
page = replaceOnce(page, /\n *<link rel="manifest"[^>]*>/, '');
page = replaceOnce(page, /<link rel="stylesheet" href="styles.css">/, `<style>${styles}</style>`);
page = replaceOnce(page, /\n *<script type="module" src="js\/main.js"><\/script>/, '');
page = page.replace(/(src|href)="(icons\/[^"]+\.png)"/g,
  (_, attribute, icon) => `${attribute}="data:image/png;base64,${siteFile(icon).toString('base64')}"`);
// The page's script runs where a module would: once the document is parsed.
page = replaceOnce(page, /<\/body>/,
  `<script type="text/plain" id="worker-script">${workerScript}</script>\n` +
  `<script>${pageScript}</script>\n</body>`);
const leftOver = page.match(/(src|href)="(?!data:)[^"]*"/);
if (leftOver) throw new Error(`the one file still refers to a file: ${leftOver[0]}`);

writeFileSync(outputFile, page);
