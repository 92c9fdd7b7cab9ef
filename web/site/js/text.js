// List lines are bytes, held as strings of one character a byte (as the core takes them); what
// the user types is stored as its UTF-8 bytes, and lines are shown as UTF-8 where they are.
export function bytesToLine(bytes) {
  let line = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    line += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return line;
}

export function typedToLine(text) {
  return bytesToLine(new TextEncoder().encode(text));
}

export function lineToShown(line) {
  const bytes = Uint8Array.from(line, (c) => c.charCodeAt(0));
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return line;
  }
}

// The colour as #RRGGBB; red is the low byte of a colour value.
export function rgbText(color) {
  const hex = (n) => n.toString(16).toUpperCase().padStart(2, '0');
  return `#${hex(color & 0xff)}${hex((color >> 8) & 0xff)}${hex((color >> 16) & 0xff)}`;
}

// The colour value of #RRGGBB.
export function colorOfRgb(rgb) {
  const n = parseInt(rgb.slice(1), 16);
  return ((n >> 16) & 0xff) | (n & 0xff00) | ((n & 0xff) << 16);
}
