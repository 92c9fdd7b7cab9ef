// What the tests put into a loaded page, the same in every engine: the page's downloads are
// caught at their link's click (the Blob behind each address is kept when the address is made, so
// it is read without a fetch, which the one-file page's rules forbid) or, for those the service
// worker answers, at their frame's address, which is fetched here through the service worker
// instead; and script errors and console errors are written down.

// Runs in the page; a second call on the same document changes nothing.
export function installHooks() {
  if (window.tilvraneHooks) return;
  const hooks = { downloads: [], errors: [], blobs: new Map() };
  window.tilvraneHooks = hooks;
  const createObjectURL = URL.createObjectURL;
  URL.createObjectURL = function keepBlob(blob) {
    const url = createObjectURL.call(URL, blob);
    hooks.blobs.set(url, blob);
    return url;
  };
  document.addEventListener('click', (event) => {
    const link = event.target.closest?.('a[download]');
    if (!link || !hooks.blobs.has(link.href)) return;
    event.preventDefault();
    hooks.downloads.push({ name: link.download, blob: hooks.blobs.get(link.href) });
  }, true);
  const frameSource = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'src');
  Object.defineProperty(HTMLIFrameElement.prototype, 'src', {
    configurable: true,
    get() {
      return frameSource.get.call(this);
    },
    set(value) {
      const url = new URL(value, location.href);
      if (!url.pathname.includes('/downloads/')) {
        frameSource.set.call(this, value);
        return;
      }
      fetch(url).then(async (response) => {
        const named = /filename\*=UTF-8''([^;]+)/.exec(response.headers.get('Content-Disposition') || '');
        const blob = await response.blob();
        hooks.downloads.push({ name: named ? decodeURIComponent(named[1]) : '', blob });
      }).catch((failure) => hooks.errors.push(`download of ${url.pathname}: ${failure}`));
    },
  });
  window.addEventListener('error', (event) => hooks.errors.push(`page error: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => hooks.errors.push(`page error: ${event.reason}`));
  const consoleError = console.error;
  console.error = (...args) => {
    hooks.errors.push(`console: ${args.join(' ')}`);
    consoleError.apply(console, args);
  };
}

// Runs in the page: the number of downloads caught so far.
export function downloadCount() {
  return window.tilvraneHooks.downloads.length;
}

// Runs in the page: the name and bytes (base64) of download number `index`.
export async function downloadAt(index) {
  const { name, blob } = window.tilvraneHooks.downloads[index];
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return { name, base64: btoa(text) };
}

// Runs in the page: puts files {name, base64} into the file input `selector` and tells the page.
export function setFiles(selector, files) {
  const transfer = new DataTransfer();
  for (const { name, base64 } of files) {
    const text = atob(base64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    transfer.items.add(new File([bytes], name));
  }
  const input = document.querySelector(selector);
  input.files = transfer.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
}

// Runs in the page: the message box's text, the box closed; null when no box is open.
export function takeMessage() {
  const box = document.getElementById('message-box');
  if (!box.open) return null;
  const text = document.getElementById('message-text').textContent;
  box.close();
  return text;
}
