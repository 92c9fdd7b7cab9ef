// The "Nearest colours within" setting: how far a colour that no pair holds may lie from its
// nearest table colour to take that colour's item, 0 (exact colours only) by default. It is kept
// in the browser's storage and handed to the converter with each request that depends on it.

const StorageKey = 'tilvrane.nearest';
const MaxDistance = 442; // past black to white

export class NearestSetting {
  // `input` is the number field; `onChange()` is told when the distance changes.
  constructor(input, onChange) {
    this.input = input;
    try {
      const saved = Number(localStorage.getItem(StorageKey));
      if (saved > 0 && saved <= MaxDistance) input.value = String(saved);
    } catch {
      // Unreadable storage: the default stands.
    }
    this.last = this.distance;
    input.addEventListener('change', () => {
      const distance = this.distance;
      input.value = String(distance);
      if (distance === this.last) return;
      this.last = distance;
      try {
        localStorage.setItem(StorageKey, String(distance));
      } catch {
        // Storage full or refused: the setting still holds for this visit.
      }
      onChange();
    });
  }

  // The distance the field holds, within 0 to 442; what is no number counts as 0.
  get distance() {
    const value = Number(this.input.value);
    return Number.isFinite(value) ? Math.min(Math.max(value, 0), MaxDistance) : 0;
  }
}
