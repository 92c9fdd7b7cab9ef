// The rows of the pair table as an ARIA grid: only the rows in sight (and a few beyond) exist, so
// that a table of 100,000 pairs shows as fast as one of ten. The grid is one Tab stop; the arrow
// keys, Home and End, PageUp and PageDown move between its cells, Enter or F2 edits a text cell,
// Enter takes the edit and Escape drops it, and Delete deletes the row.
import { lineToShown } from './text.js';

// The grid's columns; a text column edits one list.
const Columns = ['number', 'items', 'swatch', 'colors', 'names', 'pick', 'delete'];
const TextColumns = new Set([1, 3, 4]);
const FirstColumn = 1;
// Rows made beyond each end of those in sight, for a smooth scroll.
const ExtraRows = 8;

// The first index of the sorted `values` that is not below `value`.
function lowerBound(values, value) {
  let low = 0;
  let high = values.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (values[middle] < value) low = middle + 1;
    else high = middle;
  }
  return low;
}

export class PairGrid {
  constructor(table, { frame, sizer, table: element, onPickRow }) {
    this.table = table;
    this.frame = frame;
    this.sizer = sizer;
    this.element = element;
    this.body = element.tBodies[0];
    this.head = element.tHead;
    this.onPickRow = onPickRow;
    // Row heights, measured from rows once shown: one without a problem note and the extra a note
    // adds.
    this.rowHeight = 30;
    this.noteHeight = 18;
    this.problemRows = [];
    this.shown = new Map(); // row index -> its <tr>, for the rows in the document
    this.active = { row: 0, column: FirstColumn };
    this.activeTarget = null;
    this.pending = 0;

    frame.addEventListener('scroll', () => this.scheduleRender());
    new ResizeObserver(() => this.scheduleRender()).observe(frame);
    this.body.addEventListener('keydown', (event) => this.keyDown(event));
    this.body.addEventListener('focusin', (event) => this.focused(event.target));
    this.body.addEventListener('change', (event) => this.changed(event.target));
    this.body.addEventListener('click', (event) => this.clicked(event.target));
  }

  // The lists or their problems changed: every row is made again.
  dataChanged() {
    this.problemRows = [...this.table.problemsByRow.keys()].filter((row) => row < this.table.rowCount).sort((a, b) => a - b);
    this.element.setAttribute('aria-rowcount', String(this.table.rowCount + 1));
    const hadFocus = this.element.contains(document.activeElement);
    this.body.replaceChildren();
    this.shown.clear();
    this.render();
    if (hadFocus) this.focusActive();
  }

  // Where row `index` starts below the header, in pixels.
  rowTop(index) {
    return index * this.rowHeight + lowerBound(this.problemRows, index) * this.noteHeight;
  }

  // The row at `y` pixels below the header (the last row beyond the end).
  rowAt(y) {
    let low = 0;
    let high = Math.max(0, this.table.rowCount - 1);
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.rowTop(middle) <= y) low = middle;
      else high = middle - 1;
    }
    return low;
  }

  headHeight() {
    return this.head.getBoundingClientRect().height;
  }

  // The rows in sight (those under the header), as [first, last].
  rowsInSight() {
    const top = this.frame.scrollTop;
    const height = Math.max(0, this.frame.clientHeight - this.headHeight());
    return [this.rowAt(top), this.rowAt(top + Math.max(0, height - 1))];
  }

  scheduleRender() {
    if (this.pending) return;
    this.pending = requestAnimationFrame(() => {
      this.pending = 0;
      this.render();
    });
  }

  render() {
    const count = this.table.rowCount;
    const hadFocus = this.body.contains(document.activeElement);
    this.sizer.style.height = `${this.headHeight() + this.rowTop(count)}px`;
    if (count === 0) {
      this.body.replaceChildren();
      this.shown.clear();
      return;
    }
    const [firstInSight, lastInSight] = this.rowsInSight();
    const first = Math.max(0, firstInSight - ExtraRows);
    const last = Math.min(count - 1, lastInSight + ExtraRows);
    for (const [index, row] of this.shown) {
      if (index < first || index > last) {
        row.remove();
        this.shown.delete(index);
      }
    }
    // The rows left are in order, one run; the new ones go around it.
    let previous = null;
    for (let index = first; index <= last; ++index) {
      let row = this.shown.get(index);
      if (!row) {
        row = this.makeRow(index);
        this.shown.set(index, row);
        if (previous) previous.after(row);
        else this.body.prepend(row);
      }
      previous = row;
    }
    this.element.style.top = `${this.rowTop(first)}px`;
    this.measure(first, last);
    // The one Tab stop stays on a row that exists: the active row follows the scroll.
    this.setActive(Math.min(Math.max(this.active.row, first), last), this.active.column);
    if (hadFocus && !this.body.contains(document.activeElement)) this.focusActive();
  }

  // Takes the heights of the rows shown, which the styles and the fonts decide; when they differ
  // from those assumed, the rows are placed again.
  measure(first, last) {
    let plain = null;
    let noted = null;
    for (let index = first; index <= last && !(plain && noted); ++index) {
      const height = this.shown.get(index).getBoundingClientRect().height;
      if (this.table.problemsByRow.has(index)) noted ??= height;
      else plain ??= height;
    }
    const rowHeight = plain ?? this.rowHeight;
    const noteHeight = noted === null ? this.noteHeight : noted - rowHeight;
    if (Math.abs(rowHeight - this.rowHeight) > 0.25 || Math.abs(noteHeight - this.noteHeight) > 0.25) {
      this.rowHeight = rowHeight;
      this.noteHeight = noteHeight;
      this.scheduleRender();
    }
  }

  makeRow(index) {
    const { lists, colorValues, colorRgbs } = this.table;
    const pair = index + 1;
    const row = document.createElement('tr');
    row.dataset.row = String(index);
    row.setAttribute('aria-rowindex', String(index + 2));

    const number = document.createElement('th');
    number.scope = 'row';
    number.textContent = String(pair);
    row.append(number);

    row.append(this.textCell('items', lists.items[index], `Item of pair ${pair}`));

    const value = colorValues[index] ?? null;
    const swatchCell = document.createElement('td');
    swatchCell.className = 'swatch-cell';
    const swatch = document.createElement('input');
    swatch.type = 'color';
    swatch.className = 'swatch';
    swatch.value = value === null ? '#000000' : colorRgbs[index].toLowerCase();
    swatch.setAttribute('aria-label', `Choose the colour of pair ${pair}`);
    if (value === null) swatch.classList.add('no-color');
    swatchCell.append(swatch);
    row.append(swatchCell);

    const colorCell = this.textCell('colors', lists.colors[index], `Colour of pair ${pair}`);
    colorCell.classList.add('color-cell');
    if (value !== null) {
      const rgb = document.createElement('span');
      rgb.className = 'rgb';
      rgb.textContent = colorRgbs[index];
      colorCell.firstChild.append(rgb);
    }
    row.append(colorCell);

    row.append(this.textCell('names', lists.names[index] ?? '', `Name of pair ${pair}`));
    row.append(this.buttonCell('Pick', `Pick the colour of pair ${pair} from the picture`, 'Take this pair\'s colour from the picture'));
    row.append(this.buttonCell('Delete', `Delete pair ${pair}`));

    const problems = this.table.problemsOfRow(index);
    if (problems.length) {
      row.classList.add('has-problem');
      const note = document.createElement('div');
      note.className = 'row-problem';
      note.textContent = problems.map((p) => `${p.file}: ${p.text}`).join(' · ');
      note.title = note.textContent;
      colorCell.append(note);
    }
    [...row.cells].forEach((cell, column) => this.target(cell, column).setAttribute('tabindex', '-1'));
    return row;
  }

  textCell(list, line, label) {
    const cell = document.createElement('td');
    const holder = document.createElement('div');
    holder.className = 'cell-line';
    const input = document.createElement('input');
    input.className = `cell-${list}`;
    input.value = line === undefined ? '' : lineToShown(line);
    input.placeholder = line === undefined ? '(none)' : '';
    input.tabIndex = -1;
    input.setAttribute('aria-label', label);
    holder.append(input);
    cell.append(holder);
    return cell;
  }

  buttonCell(text, label, title = '') {
    const cell = document.createElement('td');
    cell.className = 'actions';
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    if (title) button.title = title;
    button.setAttribute('aria-label', label);
    cell.append(button);
    return cell;
  }

  // What takes the focus in the cell of `column`: the cell, or its one control.
  target(cell, column) {
    return TextColumns.has(column) || column === 0 ? cell : cell.querySelector('input, button');
  }

  targetAt(row, column) {
    const tr = this.shown.get(row);
    return tr ? this.target(tr.cells[column], column) : null;
  }

  setActive(row, column) {
    if (this.activeTarget) this.activeTarget.tabIndex = -1;
    this.active = { row, column };
    this.activeTarget = this.targetAt(row, column);
    if (this.activeTarget) this.activeTarget.tabIndex = 0;
  }

  focusActive() {
    this.targetAt(this.active.row, this.active.column)?.focus({ preventScroll: true });
  }

  // Scrolls row `index` into sight and makes it.
  reveal(index) {
    if (index < 0 || index >= this.table.rowCount) return;
    const sight = this.frame.clientHeight - this.headHeight();
    const top = this.rowTop(index);
    const bottom = this.rowTop(index + 1);
    if (top < this.frame.scrollTop) this.frame.scrollTop = top;
    else if (bottom > this.frame.scrollTop + sight) this.frame.scrollTop = bottom - sight;
    this.render();
  }

  moveTo(row, column) {
    const count = this.table.rowCount;
    if (count === 0) return;
    const toRow = Math.min(Math.max(row, 0), count - 1);
    const toColumn = Math.min(Math.max(column, 0), Columns.length - 1);
    this.setActive(toRow, toColumn);
    this.reveal(toRow);
    this.setActive(toRow, toColumn);
    this.focusActive();
  }

  // Where focus lands in a row (a click, a Tab, a move) becomes the active cell.
  focused(element) {
    const tr = element.closest('tr');
    if (!tr || tr.dataset.row === undefined) return;
    const cell = element.closest('td, th');
    this.setActive(Number(tr.dataset.row), [...tr.cells].indexOf(cell));
  }

  editing(element) {
    return element.matches('input') && TextColumns.has(this.columnOf(element));
  }

  columnOf(element) {
    const cell = element.closest('td, th');
    return cell ? [...cell.parentNode.cells].indexOf(cell) : -1;
  }

  rowOf(element) {
    return Number(element.closest('tr').dataset.row);
  }

  keyDown(event) {
    const element = event.target;
    if (this.editing(element)) {
      if (event.key === 'Enter' || event.key === 'F2') {
        event.preventDefault();
        this.commit(element);
        this.focusActive();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        const list = Columns[this.columnOf(element)];
        const line = this.table.lists[list][this.rowOf(element)];
        element.value = line === undefined ? '' : lineToShown(line);
        this.focusActive();
      }
      return;
    }
    if (event.altKey || event.shiftKey) return;
    const { row, column } = this.active;
    const control = event.ctrlKey || event.metaKey;
    const page = Math.max(1, Math.floor((this.frame.clientHeight - this.headHeight()) / this.rowHeight) - 1);
    const moves = {
      ArrowUp: [row - 1, column], ArrowDown: [row + 1, column],
      ArrowLeft: [row, column - 1], ArrowRight: [row, column + 1],
      Home: control ? [0, column] : [row, 0], End: control ? [this.table.rowCount - 1, column] : [row, Columns.length - 1],
      PageUp: [row - page, column], PageDown: [row + page, column],
    };
    if (moves[event.key] && (!control || event.key === 'Home' || event.key === 'End')) {
      event.preventDefault();
      this.moveTo(...moves[event.key]);
    } else if (control) {
      return;
    } else if ((event.key === 'Enter' || event.key === 'F2') && TextColumns.has(column)) {
      event.preventDefault();
      const input = this.targetAt(row, column).querySelector('input');
      input.focus();
      input.select();
    } else if (event.key === 'Delete') {
      event.preventDefault();
      this.table.deleteRow(row);
    }
  }

  commit(input) {
    const list = Columns[this.columnOf(input)];
    const line = this.table.lists[list][this.rowOf(input)];
    const shown = line === undefined ? '' : lineToShown(line);
    if (input.value !== shown) this.table.setCell(list, this.rowOf(input), input.value);
  }

  changed(element) {
    if (element.classList.contains('swatch')) {
      this.table.setRowRgb(this.rowOf(element), element.value);
    } else if (this.editing(element)) {
      this.commit(element);
    }
  }

  clicked(element) {
    const button = element.closest('button');
    if (!button) return;
    const column = this.columnOf(button);
    if (Columns[column] === 'pick') this.onPickRow(this.rowOf(button));
    else if (Columns[column] === 'delete') this.table.deleteRow(this.rowOf(button));
  }
}
