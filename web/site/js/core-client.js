// The page's side of the worker: each request is a promise; long requests report progress on the
// way. A worker that stops is replaced by a new one.

// The one-file page carries its worker's script in itself, as a page opened from the disk may start
// no worker from a file; the site's worker is the module beside this one.
function startWorker() {
  const embedded = document.getElementById('worker-script');
  if (!embedded) return new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
  return new Worker(URL.createObjectURL(new Blob([embedded.textContent], { type: 'text/javascript' })));
}

export class CoreClient {
  // `onRestart(message)` is told when the worker has stopped and a new one, which holds no
  // picture, lists or document, has taken its place.
  constructor({ onRestart } = {}) {
    this.onRestart = onRestart;
    this.nextId = 1;
    this.pending = new Map();
    this.begin();
  }

  begin() {
    const worker = startWorker();
    let started = false;
    this.worker = worker;
    this.ready = new Promise((resolve, reject) => {
      worker.addEventListener('error', (event) => {
        event.preventDefault();
        const reason = event.message || 'The converter could not start';
        if (started) this.stopped(worker, reason);
        else reject(new Error(reason));
      });
      worker.addEventListener('message', ({ data }) => {
        if (data.ready) {
          started = true;
          this.readsFiles = data.readsFiles;
          resolve();
          return;
        }
        if (data.failed !== undefined) {
          reject(new Error(data.failed));
          return;
        }
        if (data.died !== undefined) {
          this.stopped(worker, data.died);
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

  // The worker failed, and what it held is lost: a new one starts, and every request still waiting
  // is answered with an error that says so.
  stopped(worker, reason) {
    if (worker !== this.worker) return;
    worker.terminate();
    const message = `The converter stopped (${reason}) and was started again: load the picture again.`;
    const waiting = [...this.pending.values()];
    this.pending.clear();
    this.begin();
    for (const request of waiting) request.resolve({ error: message });
    this.onRestart?.(message);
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
