// Undo and redo for the table: each step keeps, for each of the four lists, only the lines it
// changed (the run between the unchanged start and the unchanged end), so that a step of a
// 100,000-pair table costs what the edit touched, and an import keeps the arrays it replaced.

const ListNames = ['items', 'colors', 'names', 'variants'];
const MostSteps = 200;

// How `before` became `after`: `removed` lines at `start` gave way to `inserted`.
function spliceBetween(before, after) {
  const shorter = Math.min(before.length, after.length);
  let start = 0;
  while (start < shorter && before[start] === after[start]) ++start;
  let end = 0;
  while (end < shorter - start && before[before.length - 1 - end] === after[after.length - 1 - end]) ++end;
  return { start, removed: before.slice(start, before.length - end), inserted: after.slice(start, after.length - end) };
}

// `lines` with the splice taken back (`backwards`) or made again; null when `lines` no longer hold
// what the splice left there, as after another tab's edit at the same place.
function applySplice(lines, { start, removed, inserted }, backwards) {
  const [present, wanted] = backwards ? [inserted, removed] : [removed, inserted];
  if (start + present.length > lines.length) return null;
  for (let i = 0; i < present.length; ++i) {
    if (lines[start + i] !== present[i]) return null;
  }
  return lines.slice(0, start).concat(wanted, lines.slice(start + present.length));
}

export class EditHistory {
  constructor() {
    this.undoSteps = [];
    this.redoSteps = [];
  }

  get canUndo() {
    return this.undoSteps.length > 0;
  }

  get canRedo() {
    return this.redoSteps.length > 0;
  }

  // Keeps the step from lists `before` to `after` (each {items, colors, names}).
  record(before, after) {
    const step = {};
    for (const list of ListNames) {
      if (before[list] !== after[list]) step[list] = spliceBetween(before[list], after[list]);
    }
    this.undoSteps.push(step);
    if (this.undoSteps.length > MostSteps) this.undoSteps.shift();
    this.redoSteps = [];
  }

  // The lists `lists` become by undoing (or redoing) the last step, or null when nothing is left
  // or the step no longer fits them. The step moves only once `taken()` says the lists were taken.
  undone(lists) {
    return this.stepped(lists, this.undoSteps, true);
  }

  redone(lists) {
    return this.stepped(lists, this.redoSteps, false);
  }

  // The last undo or redo asked for was taken into the table.
  taken(backwards) {
    const [from, to] = backwards ? [this.undoSteps, this.redoSteps] : [this.redoSteps, this.undoSteps];
    to.push(from.pop());
  }

  // Forgets every step: the table changed under them.
  clear() {
    this.undoSteps = [];
    this.redoSteps = [];
  }

  stepped(lists, steps, backwards) {
    const step = steps[steps.length - 1];
    if (!step || !lists) return null;
    const result = { ...lists };
    for (const list of Object.keys(step)) {
      result[list] = applySplice(lists[list], step[list], backwards);
      if (!result[list]) return null;
    }
    return result;
  }
}
