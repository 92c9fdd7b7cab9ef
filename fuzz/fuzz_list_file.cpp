// The list-file reader must split any bytes without failing, and writing the lines back and
// reading them again must give the same lines.
#include "lists/list_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const lists::Lines lines = lists::SplitLines(bytes);
    if (lists::SplitLines(lists::JoinLines(lines)) != lines) {
        std::abort();
    }
    return 0;
}
