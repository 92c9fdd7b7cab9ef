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
