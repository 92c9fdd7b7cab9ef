/*
 * Moves bytes and strings between C++ and JavaScript memory. Each byte copy goes through a
 * temporary typed view of C++ memory.
 */
#include "web/glue/js_bytes.h"

namespace web {

using emscripten::val;

std::vector<std::uint8_t> BytesOf(const val& array) {
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    // The view covers `bytes` itself, so JavaScript's set() writes straight into the vector.
    val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

val CopyToJs(std::span<const std::uint8_t> bytes) {
    // slice() makes the copy; the bare view would break once the memory grows or the bytes are
    // freed.
    return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

val CopyToJs(std::string_view bytes) {
    return CopyToJs(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::string> StringsOf(const val& array) {
    const auto count = array["length"].as<std::size_t>();
    std::vector<std::string> strings;
    strings.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Throws nothing away: an empty string stays an entry, so line numbers hold.
        strings.push_back(array[i].as<std::string>());
    }
    return strings;
}

val JsArrayOf(const std::vector<std::string>& strings) {
    val array = val::array();
    for (const std::string& text : strings) {
        array.call<void>("push", text);
    }
    return array;
}

} // namespace web
