// The table of pairs: the item list and the colour list, line i of one beside line i of the other,
// with the optional name and variant lists, the problems the converter's check finds beside their rows, and
// the lists kept in the browser between visits.
import { lineToShown, rgbText, colorOfRgb, typedToLine } from './text.js';

const StorageKey = 'tilvrane.lists';

export class PairTable {
  constructor(core, { body, problemsLine, onChange, onPickRow }) {
    this.core = core;
    this.body = body;
    this.problemsLine = problemsLine;
    this.onChange = onChange;
    this.onPickRow = onPickRow;
    this.lists = { items: [], colors: [], names: [], variants: [] };
    this.problems = [];
    this.colorValues = [];
    this.tableError = '';
  }

  async restore() {
    try {
      const saved = JSON.parse(localStorage.getItem(StorageKey));
      if (saved && Array.isArray(saved.items) && Array.isArray(saved.colors)) {
        this.lists = { items: saved.items, colors: saved.colors, names: saved.names || [], variants: saved.variants || [] };
        return this.changed();
      }
    } catch {
      // Unreadable storage: the built-in pairs stand in, as for a first visit.
    }
    return this.resetToDefaults();
  }

  async resetToDefaults() {
    const defaults = await this.core.call('defaultLists');
    this.lists = { items: defaults.items, colors: defaults.colors, names: [], variants: [] };
    return this.changed();
  }

  async setLists(items, colors, names = this.lists.names, variants = this.lists.variants) {
    this.lists = { items, colors, names, variants };
    return this.changed();
  }

  get rowCount() {
    return Math.max(this.lists.items.length, this.lists.colors.length);
  }

  async changed() {
    try {
      localStorage.setItem(StorageKey, JSON.stringify(this.lists));
    } catch {
      // Storage full or refused: the table still works for this visit.
    }
    const result = await this.core.call('setLists', [this.lists.items, this.lists.colors, this.lists.variants]);
    this.tableError = result.error;
    this.problems = result.problems;
    this.colorValues = result.colorValues;
    this.render();
    this.onChange();
    return result;
  }

  async addPair(itemText, colorText) {
    this.lists.items.push(typedToLine(itemText));
    this.lists.colors.push(typedToLine(colorText));
    await this.changed();
    const row = this.body.rows[this.rowCount - 1];
    row?.scrollIntoView({ block: 'nearest' });
  }

  async deleteRow(index) {
    this.lists.items.splice(index, 1);
    this.lists.colors.splice(index, 1);
    this.lists.names.splice(index, 1);
    this.lists.variants.splice(index, 1);
    await this.changed();
  }

  async setCell(list, index, text) {
    const lines = this.lists[list];
    while (lines.length <= index) lines.push('');
    lines[index] = typedToLine(text);
    if (list === 'names' || list === 'variants') {
      while (lines.length && lines[lines.length - 1] === '') lines.pop();
    }
    await this.changed();
  }

  async setRowColor(index, color) {
    await this.setCell('colors', index, String(color));
  }

  problemsOfRow(index) {
    return this.problems.filter((p) => p.line === index + 1);
  }

  render() {
    const rows = [];
    const general = this.problems.filter((p) => p.line === 0).map((p) => (p.file ? `${p.file}: ${p.text}` : p.text));
    if (this.tableError) general.unshift(this.tableError);
    this.problemsLine.textContent = general.join(' · ');
    this.problemsLine.hidden = general.length === 0;
    for (let i = 0; i < this.rowCount; ++i) {
      rows.push(this.renderRow(i));
    }
    this.body.replaceChildren(...rows);
  }

  renderRow(index) {
    const row = document.createElement('tr');
    const item = this.lists.items[index];
    const color = this.lists.colors[index];
    const name = this.lists.names[index] ?? '';
    const problems = this.problemsOfRow(index);

    const number = document.createElement('th');
    number.scope = 'row';
    number.textContent = String(index + 1);
    row.append(number);

    row.append(this.textCell('items', index, item, `Item of pair ${index + 1}`));

    const colorCell = this.textCell('colors', index, color, `Colour of pair ${index + 1}`);
    colorCell.classList.add('color-cell');
    const value = this.colorValues[index] ?? null;
    const swatch = document.createElement('input');
    swatch.type = 'color';
    swatch.className = 'swatch';
    swatch.value = value === null ? '#000000' : rgbText(value).toLowerCase();
    swatch.setAttribute('aria-label', `Choose the colour of pair ${index + 1}`);
    if (value === null) swatch.classList.add('no-color');
    swatch.addEventListener('change', () => this.setRowColor(index, colorOfRgb(swatch.value)));
    colorCell.prepend(swatch);
    if (value !== null) {
      const rgb = document.createElement('span');
      rgb.className = 'rgb';
      rgb.textContent = rgbText(value);
      colorCell.append(rgb);
    }
    row.append(colorCell);

    row.append(this.textCell('names', index, name, `Name of pair ${index + 1}`));
    const variants = this.lists.variants[index] ?? '';
    const variantCell = this.textCell('variants', index, variants, `Variants of pair ${index + 1}`);
    variantCell.querySelector('input').placeholder = '';
    variantCell.title = 'Items with weights, as 4526*3 4527: each pixel of the pair becomes one of them';
    row.append(variantCell);

    const actions = document.createElement('td');
    actions.className = 'actions';
    const pick = document.createElement('button');
    pick.type = 'button';
    pick.textContent = 'Pick';
    pick.title = 'Take this pair\'s colour from the picture';
    pick.setAttribute('aria-label', `Pick the colour of pair ${index + 1} from the picture`);
    pick.addEventListener('click', () => this.onPickRow(index));
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Delete';
    remove.setAttribute('aria-label', `Delete pair ${index + 1}`);
    remove.addEventListener('click', () => this.deleteRow(index));
    actions.append(pick, remove);
    row.append(actions);

    if (problems.length) {
      row.classList.add('has-problem');
      const note = document.createElement('div');
      note.className = 'row-problem';
      note.textContent = problems.map((p) => `${p.file}: ${p.text}`).join(' · ');
      colorCell.append(note);
    }
    return row;
  }

  textCell(list, index, line, label) {
    const cell = document.createElement('td');
    const input = document.createElement('input');
    input.className = `cell-${list}`;
    input.value = line === undefined ? '' : lineToShown(line);
    input.placeholder = line === undefined ? '(none)' : '';
    input.size = list === 'variants' ? 14 : list === 'names' ? 9 : list === 'colors' ? 9 : 6;
    input.setAttribute('aria-label', label);
    input.addEventListener('change', () => this.setCell(list, index, input.value));
    cell.append(input);
    return cell;
  }
}
