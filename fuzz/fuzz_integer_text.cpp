// The integer conversion must take any text to a value or to its one error, and a value it gives
// must come back from its decimal and its hexadecimal spelling.
#include "util/integer_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::int32_t value = 0;
    try {
        value = util::StrToInt(text);
    } catch (const std::runtime_error& e) {
        // Compared as C strings: the message ends at a zero byte of the text. A long text is
        // quoted by its start.
        std::string expected(1, '\'');
        if (text.size() > util::QuotedTextLimit) {
            expected += text.substr(0, util::QuotedTextLimit);
            expected += "...";
        } else {
            expected += text;
        }
        expected += "' is not a valid integer value";
        if (std::strcmp(e.what(), expected.c_str()) != 0) {
            std::abort();
        }
        return 0;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(value));
    if (util::StrToInt(std::to_string(value)) != value || util::StrToInt(hex) != value) {
        std::abort();
    }
    return 0;
}
