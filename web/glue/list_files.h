#pragma once

#include <emscripten/val.h>

namespace web {

// The list files and palettes as the window and the converter read and write them, for the
// page's import and export. Failures come back as {error}, as PageSession's do.

// The lines of list-file bytes (a Uint8Array) as strings of one character a byte.
emscripten::val SplitListFile(emscripten::val bytes);
// The bytes of a list file holding `lines`: each line followed by CR LF.
emscripten::val JoinListFile(emscripten::val lines);
// The built-in pairs: {items, colors}.
emscripten::val DefaultLists();
// The names of the list files: {items, colors, names}.
emscripten::val ListFileNames();
// The lists a GIMP palette's bytes stand for: {error, items, colors, names}, `names` empty when
// no entry names its pair; `name` names the file.
emscripten::val ListsFromPaletteFile(emscripten::val bytes, const std::string& name);
// The lists as a palette file of `kind` ("gpl" or "act"), its entries named with `names` as the
// converter names them: {error, bytes}.
emscripten::val PaletteFileOfLists(emscripten::val items, emscripten::val colors,
                                   emscripten::val names, const std::string& kind);

} // namespace web
