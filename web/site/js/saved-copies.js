// The copies of saved documents in the page's private storage, which the browser copies out to
// the file chosen or to the download. A copy that a download still reads is held under a Web Lock
// of its name by the service worker, which removes it once read; every other copy is removed at
// the next save and at the next visit.
const CopyPrefix = 'document-';

// The name of a new copy, unlike any other.
export function newCopyName() {
  return `${CopyPrefix}${Date.now()}-${Math.random().toString(36).slice(2)}.xml`;
}

// Removes from `folder` (the private storage's) every copy that no download holds.
export async function removeSavedCopies(folder) {
  const copies = [];
  for await (const name of folder.keys()) {
    if (name.startsWith(CopyPrefix)) copies.push(name);
  }
  for (const name of copies) {
    const remove = () => folder.removeEntry(name).catch(() => {});
    if (!navigator.locks) {
      await remove();
      continue;
    }
    await navigator.locks.request(name, { ifAvailable: true }, (lock) => (lock ? remove() : null));
  }
}
