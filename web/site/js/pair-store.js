// The table's three lists kept in the browser between visits and shared by the page's tabs: in
// IndexedDB where the browser offers it, else in localStorage (a page opened from the disk in some
// browsers), else for this visit only. Every write raises a revision number and tells the other
// tabs, which read the table again. An edit is a function of the lists that is applied to the
// latest stored table and written back in one step, so that no tab's edit overwrites another's.

const DatabaseName = 'tilvrane';
const StoreName = 'lists';
const RecordKey = 'table';
// localStorage's key, which also holds the table of pages before IndexedDB: a JSON of arrays.
const StorageKey = 'tilvrane.lists';
const ChannelName = 'tilvrane.lists';
// A browser that neither opens nor refuses the database within this time keeps no IndexedDB.
const OpenMilliseconds = 3000;

// A list as one text, each line followed by a line feed: one string is stored and cloned in a
// fraction of the time 100,000 strings take. No list line holds a line feed.
export function packLines(lines) {
  return lines.length ? `${lines.join('\n')}\n` : '';
}

export function unpackLines(text) {
  if (!text) return [];
  const lines = text.split('\n');
  lines.pop();
  return lines;
}

const recordOf = (lists, revision) => ({
  revision, items: packLines(lists.items), colors: packLines(lists.colors), names: packLines(lists.names),
  variants: packLines(lists.variants ?? []),
});

// The lists of a stored record, in the form of today or in the older one of three arrays.
function listsOf(record) {
  if (typeof record.items === 'string') {
    return {
      items: unpackLines(record.items), colors: unpackLines(record.colors), names: unpackLines(record.names),
      variants: typeof record.variants === 'string' ? unpackLines(record.variants) : [],
    };
  }
  if (Array.isArray(record.items) && Array.isArray(record.colors)) {
    return {
      items: record.items, colors: record.colors, names: Array.isArray(record.names) ? record.names : [], variants: [],
    };
  }
  return null;
}

function revisionOf(json) {
  try {
    return JSON.parse(json)?.revision ?? 0;
  } catch {
    return 0;
  }
}

function readLocal() {
  try {
    return JSON.parse(localStorage.getItem(StorageKey));
  } catch {
    return null;
  }
}

// Storage over one IndexedDB record; `update` reads and writes in one transaction, which the
// browser runs after any other tab's.
function databaseShelf(database) {
  return {
    read() {
      return new Promise((resolve, reject) => {
        const request = database.transaction(StoreName).objectStore(StoreName).get(RecordKey);
        request.onsuccess = () => resolve(request.result ?? null);
        request.onerror = () => reject(request.error);
      });
    },
    update(change) {
      return new Promise((resolve, reject) => {
        const transaction = database.transaction(StoreName, 'readwrite');
        const store = transaction.objectStore(StoreName);
        let written = null;
        const request = store.get(RecordKey);
        request.onsuccess = () => {
          written = change(request.result ?? null);
          if (written) store.put(written, RecordKey);
        };
        transaction.oncomplete = () => resolve(written);
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error || new Error('the browser refused to keep the table'));
      });
    },
  };
}

function localShelf() {
  return {
    read: async () => readLocal(),
    async update(change) {
      const written = change(readLocal());
      if (written) localStorage.setItem(StorageKey, JSON.stringify(written));
      return written;
    },
  };
}

function memoryShelf() {
  let record = null;
  return {
    read: async () => record,
    async update(change) {
      const written = change(record);
      if (written) record = written;
      return written;
    },
  };
}

function openDatabase() {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), OpenMilliseconds);
    const done = (database) => {
      clearTimeout(timer);
      resolve(database);
    };
    try {
      const request = indexedDB.open(DatabaseName, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(StoreName);
      request.onsuccess = () => done(request.result);
      request.onerror = () => done(null);
    } catch {
      done(null);
    }
  });
}

function localStorageWorks() {
  try {
    localStorage.getItem(StorageKey);
    return true;
  } catch {
    return false;
  }
}

export class PairStore {
  // The store the browser offers; `onExternal(lists)` hears of tables other tabs wrote.
  static async open(onExternal) {
    const database = typeof indexedDB === 'undefined' ? null : await openDatabase();
    const kind = database ? 'database' : localStorageWorks() ? 'local' : 'memory';
    const shelf = database ? databaseShelf(database) : kind === 'local' ? localShelf() : memoryShelf();
    return new PairStore(shelf, kind, onExternal);
  }

  constructor(shelf, kind, onExternal) {
    this.shelf = shelf;
    this.kind = kind;
    this.onExternal = onExternal;
    this.lists = null;
    this.revision = 0;
    this.channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(ChannelName);
    if (this.channel) this.channel.onmessage = ({ data }) => this.heard(data.revision);
    if (kind === 'local') {
      window.addEventListener('storage', (event) => {
        if (event.key === StorageKey) this.heard(revisionOf(event.newValue));
      });
    }
  }

  // The stored lists, or null on a first visit. The table a page of before IndexedDB left in
  // localStorage moves into the database.
  async load() {
    let record = await this.shelf.read();
    if (!record && this.kind === 'database') {
      const older = readLocal();
      const lists = older && listsOf(older);
      if (lists) {
        record = await this.shelf.update((current) => (current ? null : recordOf(lists, 1))) ?? await this.shelf.read();
        try {
          localStorage.removeItem(StorageKey);
        } catch {
          // A browser that refuses localStorage now keeps the old copy: it is read no more.
        }
      }
    }
    const lists = record && listsOf(record);
    this.revision = lists ? record.revision ?? 0 : 0;
    this.lists = lists;
    return lists;
  }

  // Applies `change(lists)` (the latest stored lists, null on a first visit) and keeps its answer,
  // new lists or null for no change: {before, after}, both the same when nothing changed. When the
  // browser refuses to keep the table (its storage full), the change still holds for this visit.
  async update(change) {
    let before = this.lists;
    let after = before;
    let kept = true;
    try {
      const written = await this.shelf.update((record) => {
        if (record && (record.revision ?? 0) !== this.revision) {
          before = listsOf(record);
          this.revision = record.revision ?? 0;
        } else if (!record) {
          before = null;
        }
        after = change(before) ?? before;
        return after === before ? null : recordOf(after, this.revision + 1);
      });
      if (written) this.revision = written.revision;
    } catch {
      kept = false;
      after = change(before) ?? before;
    }
    this.lists = after;
    if (after !== before && kept) this.channel?.postMessage({ revision: this.revision });
    return { before, after };
  }

  async heard(revision) {
    if (revision <= this.revision) return;
    const record = await this.shelf.read().catch(() => null);
    const lists = record && listsOf(record);
    if (!lists || (record.revision ?? 0) <= this.revision) return;
    this.revision = record.revision ?? 0;
    this.lists = lists;
    this.onExternal(lists);
  }
}
