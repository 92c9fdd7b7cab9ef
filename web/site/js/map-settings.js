// Where a conversion puts the map: the origin (the tile of the picture's top-left pixel), the
// floor and the map size the header gives, kept in the browser between visits as the table is;
// and the pictures added as more floors, each converted after the loaded one onto its own floor.
const StorageKey = 'tilvrane.mapSettings';
const Defaults = { originX: 20, originY: 20, floor: 7, mapWidth: 9000, mapHeight: 9000 };
const Highest = { originX: 65535, originY: 65535, floor: 15, mapWidth: 65535, mapHeight: 65535 };

export class MapSettings {
  // `inputs` holds the number input of each setting by its name in Defaults.
  constructor({ inputs, floorInput, floorList }) {
    this.inputs = inputs;
    this.floorList = floorList;
    this.floors = []; // {file, floor}, in the order added
    for (const input of Object.values(inputs)) {
      input.addEventListener('change', () => this.store());
    }
    floorInput.addEventListener('change', () => {
      for (const file of floorInput.files) this.addFloor(file);
      floorInput.value = '';
    });
  }

  restore() {
    let saved = null;
    try {
      saved = JSON.parse(localStorage.getItem(StorageKey));
    } catch {
      // Unreadable storage: the defaults stand in, as for a first visit.
    }
    for (const [name, input] of Object.entries(this.inputs)) {
      const value = saved?.[name];
      const kept = Number.isInteger(value) && value >= 0 && value <= Highest[name];
      input.value = kept ? value : Defaults[name];
    }
  }

  store() {
    try {
      localStorage.setItem(StorageKey, JSON.stringify(this.place()));
    } catch {
      // Storage full or refused: the settings still hold for this visit.
    }
  }

  // The settings as typed; the converter checks them at Start and names the one at fault.
  place() {
    const place = {};
    for (const [name, input] of Object.entries(this.inputs)) {
      place[name] = input.value.trim() === '' ? NaN : Number(input.value);
    }
    return place;
  }

  // Adds `file` on the floor above the last one, within the highest.
  addFloor(file) {
    const below = this.floors.length ? this.floors.at(-1).floor : this.place().floor;
    const floor = Number.isInteger(below) ? Math.min(Highest.floor, below + 1) : Defaults.floor;
    this.floors.push({ file, floor });
    this.render();
  }

  render() {
    this.floorList.replaceChildren(...this.floors.map((entry, index) => {
      const item = document.createElement('li');
      const label = document.createElement('label');
      const number = document.createElement('input');
      number.type = 'number';
      number.min = '0';
      number.max = String(Highest.floor);
      number.value = String(entry.floor);
      number.setAttribute('aria-label', `Floor of ${entry.file.name}`);
      number.addEventListener('change', () => {
        entry.floor = number.value.trim() === '' ? NaN : Number(number.value);
      });
      label.append('Floor ', number, ` ${entry.file.name}`);
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Remove';
      remove.setAttribute('aria-label', `Remove the floor of ${entry.file.name}`);
      remove.addEventListener('click', () => {
        this.floors.splice(index, 1);
        this.render();
      });
      item.append(label, ' ', remove);
      return item;
    }));
  }
}
