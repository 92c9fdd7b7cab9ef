// The document's lines in a scrolling view that asks the worker only for the lines in sight; the
// document itself stays in the core, made from the picture, the table and the row index.
const MaxSpacerPixels = 8_000_000; // browsers cap an element's height; taller views are scaled

export class DocumentView {
  constructor(core, { view, spacer, lines }) {
    this.core = core;
    this.view = view;
    this.spacer = spacer;
    this.linesBox = lines;
    this.lineCount = 0;
    this.lineHeight = 18;
    this.first = -1;
    this.request = 0;
    view.addEventListener('scroll', () => this.refresh());
    view.addEventListener('keydown', (event) => this.key(event));
    new ResizeObserver(() => this.refresh(true)).observe(view);
  }

  setLineCount(count) {
    this.lineCount = count;
    this.lineHeight = parseFloat(getComputedStyle(this.linesBox).lineHeight) || 18;
    this.spacer.style.height = `${Math.min(count * this.lineHeight, MaxSpacerPixels)}px`;
    this.view.scrollTop = 0;
    this.refresh(true);
  }

  visibleLines() {
    return Math.ceil(this.view.clientHeight / this.lineHeight) + 1;
  }

  // The first line in sight: the scroll position taken as a fraction of the whole document.
  firstLine() {
    const scrollable = this.view.scrollHeight - this.view.clientHeight;
    const lastFirst = Math.max(0, this.lineCount - this.visibleLines() + 1);
    if (scrollable <= 0) return 0;
    return Math.min(lastFirst, Math.round((this.view.scrollTop / scrollable) * lastFirst));
  }

  async refresh(force = false) {
    const first = this.lineCount ? this.firstLine() : 0;
    if (!force && first === this.first) return;
    this.first = first;
    const ticket = ++this.request;
    const { lines = [] } = this.lineCount
      ? await this.core.call('lines', [first, this.visibleLines()])
      : { lines: [] };
    if (ticket !== this.request) return;
    this.linesBox.style.transform = `translateY(${this.view.scrollTop}px)`;
    this.linesBox.replaceChildren(...lines.map((line, i) => highlighted(line, first + i)));
  }

  jumpToEnd() {
    this.view.scrollTop = this.view.scrollHeight;
    this.refresh();
  }

  jumpToStart() {
    this.view.scrollTop = 0;
    this.refresh();
  }

  key(event) {
    if (event.ctrlKey && event.key === 'End') this.jumpToEnd();
    else if (event.ctrlKey && event.key === 'Home') this.jumpToStart();
    else return;
    event.preventDefault();
  }
}

// One line of XML, its names, attribute values and punctuation in spans for colouring.
function highlighted(line, index) {
  const row = document.createElement('div');
  row.className = 'line';
  row.dataset.line = String(index + 1);
  const pattern = /(<\/?|\?>|\/>|>|<\?)|("[^"]*")|([A-Za-z_][\w.-]*)(?==)|(=)|([A-Za-z_][\w.-]*)/g;
  let last = 0;
  let inTag = false;
  for (const match of line.matchAll(pattern)) {
    if (match.index > last) row.append(line.slice(last, match.index));
    const [text, punctuation, value, attribute] = match;
    let kind = null;
    if (punctuation) {
      kind = 'xml-punctuation';
      inTag = !(text === '>' || text === '/>' || text === '?>');
    } else if (value) {
      kind = 'xml-value';
    } else if (attribute) {
      kind = 'xml-attribute';
    } else if (text === '=') {
      kind = 'xml-punctuation';
    } else if (inTag) {
      kind = 'xml-name';
    }
    if (kind) {
      const span = document.createElement('span');
      span.className = kind;
      span.textContent = text;
      row.append(span);
    } else {
      row.append(text);
    }
    last = match.index + text.length;
  }
  if (last < line.length) row.append(line.slice(last));
  return row;
}
