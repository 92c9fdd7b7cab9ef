#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// The bytes of a JavaScript Uint8Array, copied into C++ memory in one go.
std::vector<std::uint8_t> BytesOf(const emscripten::val& array);

// A new Uint8Array holding a copy of `bytes`, which JavaScript may keep after C++ memory changes.
emscripten::val CopyToJs(std::span<const std::uint8_t> bytes);
emscripten::val CopyToJs(std::string_view bytes);

// The lines of a JavaScript array of strings (one character a byte) and back.
std::vector<std::string> StringsOf(const emscripten::val& array);
emscripten::val JsArrayOf(const std::vector<std::string>& strings);

} // namespace web
