// The table of pairs: the item list and the colour list, line i of one beside line i of the other,
// with the optional name list and the problems the converter's check finds beside their rows. The
// lists are kept in the browser between visits and shared with the page's other tabs (PairStore);
// every edit can be undone (EditHistory); the rows are shown by a PairGrid.
import { EditHistory } from './edit-history.js';
import { PairGrid } from './pair-grid.js';
import { PairStore } from './pair-store.js';
import { typedToLine } from './text.js';

const NoLists = { items: [], colors: [], names: [], variants: [] };

// The names list without the empty lines at its end, which a names file does not keep.
function trimmedNames(names) {
  let end = names.length;
  while (end > 0 && names[end - 1] === '') --end;
  return end === names.length ? names : names.slice(0, end);
}

export class PairTable {
  constructor(core, { frame, sizer, table, problemsLine, onChange, onPickRow, onHistory }) {
    this.core = core;
    this.problemsLine = problemsLine;
    this.onChange = onChange;
    this.onHistory = onHistory;
    this.lists = NoLists;
    this.problems = [];
    this.problemsByRow = new Map();
    this.colorValues = [];
    this.colorRgbs = [];
    this.tableError = '';
    this.history = new EditHistory();
    this.store = null;
    this.opened = new Promise((resolve) => { this.storeOpened = resolve; });
    // Edits, undos and other tabs' tables run one after the other, each on the table the one
    // before left.
    this.queue = Promise.resolve();
    this.grid = new PairGrid(this, { frame, sizer, table, onPickRow });
  }

  get rowCount() {
    return Math.max(this.lists.items.length, this.lists.colors.length);
  }

  // Opens the kept table; a first visit starts with the built-in pairs.
  async restore() {
    // Another tab's table, and the kept one, show as the store holds them when their turn comes,
    // after any edit that came before.
    const store = await PairStore.open(() => this.enqueue(() => this.show(store.lists)));
    if (!await store.load()) {
      const defaults = await this.builtInLists();
      await store.update((current) => (current ? null : defaults));
    }
    this.store = store;
    this.storeOpened();
    return this.enqueue(() => this.show(store.lists));
  }

  async builtInLists() {
    const { items, colors } = await this.core.call('defaultLists');
    return { items, colors, names: [], variants: [] };
  }

  // Runs `work` once the store is open and the work queued before is done.
  enqueue(work) {
    const done = this.queue.then(() => this.opened).then(work);
    this.queue = done.catch(() => {});
    return done;
  }

  // Applies `change(lists)` (new lists, or null for none) to the latest table as one undoable step.
  edit(change) {
    return this.enqueue(async () => {
      const { before, after } = await this.store.update((lists) => change(lists ?? NoLists));
      if (after === before) return;
      this.history.record(before ?? NoLists, after);
      await this.show(after);
    });
  }

  // Undoes (backwards) or redoes the last step; false when the table no longer holds what the step
  // left, as after another tab's edit, and the steps are forgotten.
  step(backwards) {
    return this.enqueue(async () => {
      const { before, after } = await this.store.update((lists) =>
        (backwards ? this.history.undone(lists) : this.history.redone(lists)));
      if (after === before) {
        const stale = backwards ? this.history.canUndo : this.history.canRedo;
        if (stale) this.history.clear();
        this.onHistory();
        return !stale;
      }
      this.history.taken(backwards);
      await this.show(after);
      return true;
    });
  }

  undo() {
    return this.step(true);
  }

  redo() {
    return this.step(false);
  }

  // Shows `lists`, asking the core for the table's problems and colours when the items or the
  // colours changed.
  async show(lists) {
    const tableChanged = lists.items !== this.lists.items || lists.colors !== this.lists.colors ||
      lists.variants !== this.lists.variants;
    this.lists = lists;
    if (tableChanged) {
      const result = await this.core.call('setLists', [lists.items, lists.colors, lists.variants]);
      this.tableError = result.error;
      this.problems = result.problems;
      this.colorValues = result.colorValues;
      this.colorRgbs = result.colorRgbs;
      this.problemsByRow = new Map();
      for (const problem of this.problems) {
        if (problem.line === 0) continue;
        const row = this.problemsByRow.get(problem.line - 1);
        if (row) row.push(problem);
        else this.problemsByRow.set(problem.line - 1, [problem]);
      }
    }
    this.showGeneralProblems();
    this.grid.dataChanged();
    this.onHistory();
    if (tableChanged) this.onChange();
  }

  // Hands the table to a new worker, which holds no lists, as a change of the whole table.
  changed() {
    return this.enqueue(() => {
      const lists = this.lists;
      this.lists = NoLists;
      return this.show(lists);
    });
  }

  showGeneralProblems() {
    const general = this.problems.filter((p) => p.line === 0).map((p) => (p.file ? `${p.file}: ${p.text}` : p.text));
    if (this.tableError) general.unshift(this.tableError);
    this.problemsLine.textContent = general.join(' · ');
    this.problemsLine.hidden = general.length === 0;
  }

  problemsOfRow(index) {
    return this.problemsByRow.get(index) ?? [];
  }

  // The new lists replace the table whole.
  replace(lists) {
    return this.edit(() => lists);
  }

  async resetToDefaults() {
    const defaults = await this.builtInLists();
    return this.replace(defaults);
  }

  async addPair(itemText, colorText) {
    await this.edit((lists) => ({
      items: [...lists.items, typedToLine(itemText)],
      colors: [...lists.colors, typedToLine(colorText)],
      names: lists.names,
      variants: lists.variants,
    }));
    this.grid.reveal(this.rowCount - 1);
  }

  deleteRow(index) {
    const without = (lines) => (index < lines.length ? lines.filter((_, i) => i !== index) : lines);
    return this.edit((lists) => (index < Math.max(lists.items.length, lists.colors.length)
      ? {
        items: without(lists.items), colors: without(lists.colors), names: without(lists.names),
        variants: without(lists.variants),
      }
      : null));
  }

  setCell(list, index, text) {
    const line = typedToLine(text);
    return this.edit((lists) => {
      const lines = lists[list];
      if (lines[index] === line || (list === 'names' && index >= lines.length && line === '')) return null;
      const changed = lines.slice();
      while (changed.length <= index) changed.push('');
      changed[index] = line;
      return { ...lists, [list]: list === 'names' ? trimmedNames(changed) : changed };
    });
  }

  setRowColor(index, color) {
    return this.setCell('colors', index, String(color));
  }

  // Sets the row's colour to the one written as #RRGGBB in `rgb`.
  async setRowRgb(index, rgb) {
    const { color, error } = await this.core.call('colorOfRgbText', [rgb]);
    if (error === undefined) await this.setRowColor(index, color);
  }
}
