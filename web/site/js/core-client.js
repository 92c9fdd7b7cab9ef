// The page's side of the worker: each request is a promise; long requests report progress on the
// way.

// The one-file page carries its worker's script in itself, as a page opened from the disk may start
// no worker from a file; the site's worker is the module beside this one.
function startWorker() {
  const embedded = document.getElementById('worker-script');
  if (!embedded) return new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
  return new Worker(URL.createObjectURL(new Blob([embedded.textContent], { type: 'text/javascript' })));
}

export class CoreClient {
  constructor() {
    this.worker = startWorker();
    this.nextId = 1;
    this.pending = new Map();
    this.ready = new Promise((resolve, reject) => {
      this.worker.addEventListener('error', (event) => reject(new Error(event.message || 'The converter could not start')));
      this.worker.addEventListener('message', ({ data }) => {
        if (data.ready) {
          this.readsFiles = data.readsFiles;
          resolve();
          return;
        }
        if (data.failed !== undefined) {
          reject(new Error(data.failed));
          return;
        }
        const request = this.pending.get(data.id);
        if (!request) return;
        if (data.progress !== undefined) {
          request.onProgress?.(data.progress);
        } else {
          this.pending.delete(data.id);
          request.resolve(data.result);
        }
      });
    });
  }

  // Runs `op` in the worker with `args`; `handlers` may take onProgress(fraction).
  // Transferables in `transfer` move to the worker.
  async call(op, args = [], handlers = {}, transfer = []) {
    await this.ready;
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.pending.set(id, { resolve, ...handlers });
      this.worker.postMessage({ id, op, args }, transfer);
    });
  }

  // Asks a running Start to stop at its next piece. It waits as a request does, so that it
  // reaches the worker after a Start asked for just before.
  async cancel() {
    await this.ready;
    this.worker.postMessage({ cancel: true });
  }
}
