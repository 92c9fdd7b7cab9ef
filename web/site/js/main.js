// The page: loads pictures or draws map documents as pictures, shows them with the pixel under the pointer, edits the pairs, runs
// Start in the worker and saves the document. Every rule lives in the core the worker runs.
import { CoreClient } from './core-client.js';
import { DocumentView } from './document-view.js';
import { MapSettings } from './map-settings.js';
import { NearestSetting } from './nearest-setting.js';
import { PairTable } from './pair-table.js';
import { PictureView } from './picture-view.js';
import { chooseTarget, documentName, download, downloadCopy, fallbackTarget, hasPrivateStorage, pngName } from './save.js';
import { removeSavedCopies } from './saved-copies.js';

const $ = (id) => document.getElementById(id);
const core = new CoreClient({ onRestart: (message) => converterRestarted(message) });

const state = {
  pictureName: '',
  hasPicture: false,
  hasPixels: false, // a file of no bytes is a picture of no pixels, which no PNG can hold
  busy: false,
  documentReady: false,
  pickRow: null, // the row a pick sets, 'new' for the add form, null when not picking
  holesShown: false,
  holesStale: true,
};

// --- messages ---------------------------------------------------------------------------------

function showMessage(text) {
  $('message-text').textContent = text;
  const box = $('message-box');
  if (!box.open) box.showModal();
}

function setStatus(text) {
  $('status').textContent = text;
}

function setBusy(busy) {
  state.busy = busy;
  document.body.classList.toggle('busy', busy);
  $('progress').hidden = !busy;
  $('progress').value = 0;
  updateCommands();
}

// A new worker holds no picture, lists or document: the page shows none and hands it the lists.
function converterRestarted(message) {
  state.hasPicture = false;
  state.hasPixels = false;
  state.documentReady = false;
  state.holesStale = true;
  pictureView.setPicture(null);
  documentView.setLineCount(0);
  $('document-summary').textContent = 'No document yet: start the conversion.';
  $('drop-hint').hidden = false;
  $('cancel').hidden = true;
  setBusy(false);
  setStatus('');
  showMessage(message);
  pairTable.changed().catch((failure) => showMessage(`The converter could not start: ${failure.message}`));
}

function updateCommands() {
  $('start').disabled = state.busy || !state.hasPicture;
  $('save').disabled = state.busy || !state.documentReady;
  $('save-picture').disabled = state.busy || !state.hasPixels;
  $('load-input').disabled = state.busy;
  $('open-map-input').disabled = state.busy;
  $('add-floor-input').disabled = state.busy;
  $('jump-start').disabled = !state.documentReady;
  $('jump-end').disabled = !state.documentReady;
}

// --- the picture -------------------------------------------------------------------------------

const zoomGrid = $('zoom-grid');
const zoomCells = [];
for (let row = 0; row < 5; ++row) {
  const line = document.createElement('div');
  line.setAttribute('role', 'row');
  for (let column = 0; column < 5; ++column) {
    const cell = document.createElement('div');
    cell.setAttribute('role', 'gridcell');
    cell.className = row === 2 && column === 2 ? 'cell centre' : 'cell';
    zoomCells.push(cell);
    line.append(cell);
  }
  zoomGrid.append(line);
}

const pictureView = new PictureView($('picture-canvas'), {
  onInspect: (pixel) => inspect(pixel),
  onPick: (pixel) => pick(pixel),
  onZoom: (zoom) => {
    $('zoom-level').textContent = `${zoom >= 1 ? Math.round(zoom * 100) / 100 : `1/${Math.round(1 / zoom * 100) / 100}`}×`;
  },
});

// The readouts name the last pixel under the pointer, as the window's do, also once it has left
// the picture.
let inspectTicket = 0;
async function inspect(pixel) {
  if (!pixel) return;
  const ticket = ++inspectTicket;
  const answer = await core.call('neighbourhood', [pixel.x, pixel.y]);
  if (ticket !== inspectTicket || answer.error) return;
  const { colors, item, rgb, rgbs } = answer;
  const color = colors[12];
  $('read-value').textContent = String(color);
  $('read-rgb').textContent = rgb;
  $('read-x').textContent = String(pixel.x + 1);
  $('read-y').textContent = String(pixel.y + 1);
  $('read-item').textContent = item === undefined ? 'the table has an error' : item === null ? 'no tile' : `item ${item}`;
  colors.forEach((value, i) => {
    const cell = zoomCells[i];
    cell.style.background = rgbs[i];
    const dx = (i % 5) - 2;
    const dy = Math.floor(i / 5) - 2;
    cell.setAttribute('aria-label', `${rgbs[i]} (${value}) at ${dx >= 0 ? '+' : ''}${dx}, ${dy >= 0 ? '+' : ''}${dy}`);
  });
}

// Shows the picture the worker holds now, loaded from or drawn for the file `name`; `notes` follow
// its size in the status.
async function showPicture(name, result, notes = []) {
  state.pictureName = name;
  state.hasPicture = true;
  state.hasPixels = result.width > 0;
  state.documentReady = false;
  state.holesStale = true;
  documentView.setLineCount(0);
  $('document-summary').textContent = 'No document yet: start the conversion.';
  $('drop-hint').hidden = result.width > 0;
  // A file of no bytes is a picture of no pixels; as in the window, the size shown stays.
  if (result.width > 0) {
    $('read-width').textContent = String(result.width);
    $('read-height').textContent = String(result.height);
  }
  pictureView.setPicture(result.bitmap);
  setStatus([`${name}: ${result.width} × ${result.height}`, ...notes].join('; '));
  updateCommands();
  await refreshAnalysis();
}

// Hands `file` to the worker's `op` before `args`: the File itself, or its bytes where the worker
// may read no File.
async function callWithFile(op, file, args = []) {
  await core.ready;
  const bytes = core.readsFiles ? null : await fileBytes(file);
  return core.call(op, [bytes || file, ...args], {}, bytes ? [bytes.buffer] : []);
}

async function loadPicture(file) {
  if (state.busy) return;
  setBusy(true);
  setStatus(`Loading ${file.name}…`);
  const result = await callWithFile('loadPicture', file);
  setBusy(false);
  if (result.error) {
    setStatus('');
    showMessage(result.error);
    return;
  }
  await showPicture(file.name, result);
}

// Draws the map document in `file` as the picture, with the floor and origin of the fields beside
// Open map; what the drawing could not show follows the size in the status.
async function openMap(file) {
  if (state.busy) return;
  setBusy(true);
  setStatus(`Opening ${file.name}…`);
  const place = ['map-floor', 'map-origin-x', 'map-origin-y'].map((id) => $(id).valueAsNumber);
  const result = await callWithFile('openMap', file, [file.name, ...place]);
  setBusy(false);
  if (result.error) {
    setStatus('');
    showMessage(result.error);
    return;
  }
  await showPicture(file.name, result, result.lines);
}

const isMap = (file) => /\.xml$/i.test(file.name);

$('load-input').addEventListener('change', () => {
  const [file] = $('load-input').files;
  $('load-input').value = '';
  if (file) loadPicture(file);
});

$('open-map-input').addEventListener('change', () => {
  const [file] = $('open-map-input').files;
  $('open-map-input').value = '';
  if (file) openMap(file);
});

let dragDepth = 0;
document.addEventListener('dragenter', (event) => {
  if (![...(event.dataTransfer?.types || [])].includes('Files')) return;
  dragDepth += 1;
  $('drop-cover').hidden = false;
});
document.addEventListener('dragleave', () => {
  dragDepth = Math.max(0, dragDepth - 1);
  if (dragDepth === 0) $('drop-cover').hidden = true;
});
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  dragDepth = 0;
  $('drop-cover').hidden = true;
  const [file] = event.dataTransfer?.files || [];
  if (file && isMap(file)) openMap(file);
  else if (file) loadPicture(file);
});

$('zoom-fit').addEventListener('click', () => pictureView.fit());
$('zoom-one').addEventListener('click', () => pictureView.actualSize());
$('zoom-in').addEventListener('click', () => pictureView.zoomIn());
$('zoom-out').addEventListener('click', () => pictureView.zoomOut());

// --- picking a colour --------------------------------------------------------------------------

function startPick(row) {
  if (!state.hasPicture) {
    showMessage('Load a picture first, then click the colour to take.');
    return;
  }
  state.pickRow = row;
  document.body.classList.add('picking');
  setStatus('Select Color: click the picture (Escape cancels)');
  $('picture-canvas').focus();
}

function endPick() {
  state.pickRow = null;
  document.body.classList.remove('picking');
  setStatus('');
}

async function pick(pixel) {
  if (state.pickRow === null) return;
  const row = state.pickRow;
  endPick();
  const answer = await core.call('neighbourhood', [pixel.x, pixel.y]);
  if (answer.error) {
    showMessage(answer.error);
    return;
  }
  const color = answer.colors[12];
  if (row === 'new') {
    $('add-color').value = String(color);
    $('add-item').focus();
  } else {
    await pairTable.setRowColor(row, color);
  }
}

document.addEventListener('keydown', (event) => {
  if (event.key === 'Escape' && state.pickRow !== null) {
    endPick();
  } else if ((event.key === 'u' || event.key === 'U') && event.target === $('picture-canvas')) {
    $('show-holes').checked = !$('show-holes').checked;
    showHoles($('show-holes').checked);
  }
});

$('add-pick').addEventListener('click', () => startPick('new'));

// --- the pairs ----------------------------------------------------------------------------------

const pairTable = new PairTable(core, {
  frame: $('pairs-frame'),
  sizer: $('pairs-sizer'),
  table: $('pairs'),
  problemsLine: $('table-problems'),
  onChange: () => {
    state.holesStale = true;
    refreshAnalysis();
  },
  onPickRow: (row) => startPick(row),
  onHistory: () => {
    $('undo').disabled = !pairTable.history.canUndo;
    $('redo').disabled = !pairTable.history.canRedo;
  },
});

$('add-form').addEventListener('submit', async (event) => {
  event.preventDefault();
  const item = $('add-item').value;
  const color = $('add-color').value;
  if (item.trim() === '' && color.trim() === '') return;
  $('add-item').value = '';
  $('add-color').value = '';
  $('add-item').focus();
  await pairTable.addPair(item, color);
});

// Asks before `what` replaces the table's pairs, or only `parts` of them (such as 'the names'); true
// to go on. An empty table is not asked about.
function askToReplace(what, parts = '') {
  const count = pairTable.rowCount;
  if (count === 0) return Promise.resolve(true);
  const box = $('replace-box');
  const pairs = `the ${count} ${count === 1 ? 'pair' : 'pairs'} of the table`;
  $('replace-text').textContent = `${what} will replace ${parts ? `${parts} of ${pairs}` : pairs}. Undo brings them back.`;
  box.returnValue = '';
  box.showModal();
  return new Promise((resolve) => {
    box.addEventListener('close', () => resolve(box.returnValue === 'replace'), { once: true });
  });
}

async function undoStep(backwards) {
  const done = await (backwards ? pairTable.undo() : pairTable.redo());
  if (!done) setStatus('The table was changed in another tab: the earlier steps can no longer be undone.');
}

$('undo').addEventListener('click', () => undoStep(true));
$('redo').addEventListener('click', () => undoStep(false));

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo the table's changes, except in a text field, where
// they undo typing, and while a question or message is open.
document.addEventListener('keydown', (event) => {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || document.querySelector('dialog[open]')) return;
  const typing = event.target.matches?.('input:not([type=color]):not([type=checkbox]):not([type=file]), textarea');
  if (typing) return;
  const key = event.key.toLowerCase();
  if (key === 'z' || key === 'y') {
    event.preventDefault();
    undoStep(key === 'z' && !event.shiftKey);
  }
});

async function fileBytes(file) {
  return new Uint8Array(await file.arrayBuffer());
}

$('import-lists').addEventListener('change', async () => {
  const files = [...$('import-lists').files];
  $('import-lists').value = '';
  if (files.length === 0) return;
  const fileNames = await core.call('listFileNames');
  const known = Object.fromEntries(Object.entries(fileNames).map(([list, name]) => [name.toLowerCase(), list]));
  const imported = {};
  for (const file of files) {
    const list = known[file.name.toLowerCase()];
    if (!list) {
      showMessage(`"${file.name}" is not a list file: choose ${fileNames.items}, ${fileNames.colors}, ${fileNames.names} or ${fileNames.variants}.`);
      return;
    }
    const { lines } = await core.call('splitListFile', [await fileBytes(file)]);
    imported[list] = lines;
  }
  const names = files.map((f) => f.name).join(', ');
  const whole = imported.items && imported.colors;
  const parts = [['items', 'the items'], ['colors', 'the colours'], ['names', 'the names'], ['variants', 'the variants']]
    .filter(([list]) => imported[list]).map(([, part]) => part).join(' and ');
  if (!await askToReplace(names, whole ? '' : parts)) return;
  // New pairs keep no names or variants of the old ones; the core tells whether these files make
  // new pairs.
  const { clears } = await core.call('importClearsNames', [!!imported.items, !!imported.colors, !!imported.names]);
  await pairTable.edit((lists) => ({ ...lists, ...(clears ? { names: [], variants: [] } : {}), ...imported }));
  setStatus(`Imported ${names}`);
});

$('import-palette').addEventListener('change', async () => {
  const [file] = $('import-palette').files;
  $('import-palette').value = '';
  if (!file) return;
  const result = await core.call('listsFromPaletteFile', [await fileBytes(file), file.name]);
  if (result.error) {
    showMessage(result.error);
    return;
  }
  if (!await askToReplace(file.name)) return;
  await pairTable.replace({ items: result.items, colors: result.colors, names: result.names, variants: [] });
  setStatus(`Imported ${result.items.length} pairs from ${file.name}`);
});

async function exportList(list) {
  const { bytes } = await core.call('joinListFile', [pairTable.lists[list]]);
  const fileNames = await core.call('listFileNames');
  download(new Blob([bytes], { type: 'text/plain' }), fileNames[list]);
}

$('export-items').addEventListener('click', () => exportList('items'));
$('export-colors').addEventListener('click', () => exportList('colors'));
$('export-names').addEventListener('click', () => exportList('names'));
$('export-variants').addEventListener('click', () => exportList('variants'));

async function exportPalette(kind) {
  const { items, colors, names } = pairTable.lists;
  const result = await core.call('paletteFileOfLists', [items, colors, names, kind]);
  if (result.error) {
    showMessage(result.error);
    return;
  }
  download(new Blob([result.bytes], { type: 'application/octet-stream' }), `tilvrane.${kind}`);
}

$('export-gpl').addEventListener('click', () => exportPalette('gpl'));
$('export-act').addEventListener('click', () => exportPalette('act'));
$('reset-lists').addEventListener('click', async () => {
  if (await askToReplace('The built-in pairs')) await pairTable.resetToDefaults();
});

// --- what matches -------------------------------------------------------------------------------

const ColourRowsShown = 500;

async function refreshAnalysis() {
  if (!state.hasPicture) return;
  if (state.holesShown) await showHoles(true);
  if (!$('panel-colours').hidden) await refreshColours();
}

async function refreshColours() {
  const { report, error } = await core.call('colorReport', [ColourRowsShown, nearest.distance]);
  const body = $('colours').tBodies[0];
  if (error) {
    $('colours-summary').textContent = error;
    body.replaceChildren();
    return;
  }
  if (!report) {
    $('colours-summary').textContent = 'The table has an error; fix it to see what matches.';
    body.replaceChildren();
    return;
  }
  const matched = report.rows.filter((r) => r.item !== null).length;
  $('colours-summary').textContent = `${report.total} colours` +
    (report.total > report.rows.length ? `; the ${report.rows.length} most frequent are shown` : '') +
    (report.total === report.rows.length ? `, ${matched} of them in the table` : '');
  body.replaceChildren(...report.rows.map((r) => {
    const row = document.createElement('tr');
    const swatch = `<span class="chip" data-rgb="${r.rgb}"></span>`;
    const becomes = r.byNearest
      ? `item ${r.item} by nearest ${r.nearest} ${r.nearestRgb} at ${r.distanceText}`
      : r.item !== null
      ? `item ${r.item}`
      : r.nearest !== null
        ? `no tile; nearest ${r.nearest} ${r.nearestRgb} (item ${r.nearestItem}) at ${r.distanceText}`
        : 'no tile; the table has no colour to compare';
    row.innerHTML = `<td>${swatch}${r.color}</td><td>${r.rgb}</td><td>${r.pixels}</td><td>${r.x}, ${r.y}</td><td></td>`;
    row.cells[4].textContent = becomes;
    if (r.item === null) row.classList.add('unmatched');
    return row;
  }));
  for (const chip of body.querySelectorAll('.chip')) chip.style.background = chip.dataset.rgb;
}

async function showHoles(shown) {
  state.holesShown = shown;
  if (!shown) {
    pictureView.setOverlayShown(false);
    $('holes-count').textContent = '';
    return;
  }
  if (!state.hasPicture) return;
  if (state.holesStale) {
    const { bitmap, unmatched, error } = await core.call('unmatchedMask', [nearest.distance]);
    if (error) {
      $('holes-count').textContent = error;
      return;
    }
    state.holesStale = false;
    pictureView.setOverlay(bitmap, state.holesShown);
    $('holes-count').textContent = bitmap ? `${unmatched} unmatched pixels` : 'The table has an error';
  } else {
    pictureView.setOverlayShown(true);
  }
}

$('show-holes').addEventListener('change', () => showHoles($('show-holes').checked));

const nearest = new NearestSetting($('nearest'), () => {
  state.holesStale = true;
  refreshAnalysis();
});

// The tabs are one Tab stop, the selected tab; the arrow keys, Home and End choose another.
const tabs = [...document.querySelectorAll('[role=tab]')];

function selectTab(tab) {
  for (const other of tabs) {
    const selected = other === tab;
    other.setAttribute('aria-selected', String(selected));
    other.tabIndex = selected ? 0 : -1;
    $(other.getAttribute('aria-controls')).hidden = !selected;
  }
  if (tab.id === 'tab-colours') refreshColours();
}

for (const tab of tabs) {
  tab.tabIndex = tab.getAttribute('aria-selected') === 'true' ? 0 : -1;
  tab.addEventListener('click', () => selectTab(tab));
  tab.addEventListener('keydown', (event) => {
    const at = tabs.indexOf(tab);
    const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: tabs.length - 1 }[event.key];
    if (to === undefined) return;
    event.preventDefault();
    const next = tabs[(to + tabs.length) % tabs.length];
    selectTab(next);
    next.focus();
  });
}

// --- Start and the document ---------------------------------------------------------------------

const documentView = new DocumentView(core, {
  view: $('document-view'),
  spacer: $('document-spacer'),
  lines: $('document-lines'),
});

const mapSettings = new MapSettings({
  inputs: {
    originX: $('place-origin-x'),
    originY: $('place-origin-y'),
    floor: $('place-floor'),
    mapWidth: $('place-map-width'),
    mapHeight: $('place-map-height'),
  },
  floorInput: $('add-floor-input'),
  floorList: $('floor-list'),
});
mapSettings.restore();

$('start').addEventListener('click', async () => {
  if (state.busy) return;
  const begun = performance.now();
  setBusy(true);
  $('cancel').hidden = false;
  setStatus('Converting…');
  state.documentReady = false;
  // Without floors to read the run is asked for at once, so that a Cancel right away reaches it.
  const floors = mapSettings.floors.map(({ file, floor }) => ({ picture: file, name: file.name, floor }));
  if (!core.readsFiles) {
    for (const entry of floors) entry.picture = await fileBytes(entry.picture);
  }
  const result = await core.call('start', [mapSettings.place(), floors, nearest.distance], { onProgress: (fraction) => { $('progress').value = fraction; } });
  $('cancel').hidden = true;
  setBusy(false);
  if (result.error) {
    setStatus('');
    showMessage(result.error);
    return;
  }
  if (result.cancelled) {
    setStatus('Conversion cancelled.');
    return;
  }
  state.documentReady = true;
  documentView.setLineCount(result.lineCount);
  const seconds = ((performance.now() - begun) / 1000).toFixed(3);
  $('document-summary').textContent = `${result.tileCount} tiles, ${result.lineCount} lines, made in ${seconds} s.`;
  document.body.dataset.lastRunSeconds = seconds;
  setStatus(`Done in ${seconds} s.`);
  updateCommands();
});

$('cancel').addEventListener('click', () => core.cancel());

function saveTo(what, target, usePrivateStorage) {
  return core.call('save', [what, target.kind, target.destination, usePrivateStorage], {
    onProgress: (fraction) => { $('progress').value = fraction; },
  }, target.transfer);
}

// Saves the document or the picture (`what`) as `name`, of `mimeType`.
async function saveAs(what, name, mimeType) {
  let begun = 0;
  let result;
  try {
    const target = await chooseTarget(name);
    if (!target) return;
    begun = performance.now();
    setBusy(true);
    setStatus(`Saving ${name}…`);
    result = await saveTo(what, target, hasPrivateStorage());
    if (result.unavailable) result = await saveTo(what, await fallbackTarget(name, mimeType), false);
    if (result.copy && await downloadCopy(result.copy, name, mimeType)) delete result.blob;
  } catch (failure) {
    result = { error: failure.message };
  }
  setBusy(false);
  if (result.error) {
    setStatus('');
    showMessage(`The ${what} could not be saved: ${result.error}`);
    return;
  }
  if (result.blob) download(result.blob, name);
  const seconds = ((performance.now() - begun) / 1000).toFixed(3);
  document.body.dataset.lastSaveSeconds = seconds;
  setStatus(`Saved ${name} in ${seconds} s.`);
}

$('save').addEventListener('click', () => {
  if (!state.documentReady || state.busy) return;
  saveAs('document', documentName(state.pictureName), 'application/xml');
});

$('save-picture').addEventListener('click', () => {
  if (!state.hasPixels || state.busy) return;
  saveAs('picture', pngName(state.pictureName), 'image/png');
});

$('jump-end').addEventListener('click', () => documentView.jumpToEnd());
$('jump-start').addEventListener('click', () => documentView.jumpToStart());

// --- start-up -----------------------------------------------------------------------------------

window.addEventListener('keydown', (event) => {
  if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'o') {
    event.preventDefault();
    $('load-input').click();
  } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's') {
    event.preventDefault();
    $('save').click();
  } else if (event.key === 'F5' && !event.ctrlKey) {
    event.preventDefault();
    $('start').click();
  }
});

// A page opened from the disk is a file already, and no service worker may keep it.
if ('serviceWorker' in navigator && ['http:', 'https:'].includes(location.protocol)) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page still works; it only needs the network to open again.
  });
}

// A visit removes the copies that earlier saves left in private storage, but those a download
// still reads.
async function removeEarlierCopies() {
  if (!hasPrivateStorage()) return;
  try {
    await removeSavedCopies(await navigator.storage.getDirectory());
  } catch {
    // A private storage that cannot be opened holds no copy of ours either.
  }
}

core.ready
  .then(() => removeEarlierCopies())
  .then(() => pairTable.restore())
  .then(() => {
    document.body.dataset.readyMilliseconds = performance.now().toFixed(0);
    document.body.dataset.ready = 'true';
    updateCommands();
  })
  .catch((failure) => showMessage(`The converter could not start: ${failure.message}`));
