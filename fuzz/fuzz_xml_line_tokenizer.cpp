// The XML line tokenizer must split any line into runs that cover it end to end, in order, none
// empty and no two neighbours of one kind, whatever markup it holds or leaves open.
#include "widgets/xml_line_tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::vector<widgets::XmlToken> tokens = widgets::TokenizeXmlLine(line);
    std::size_t end = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const widgets::XmlToken& token = tokens[i];
        if (token.begin != end || token.length == 0 ||
            (i > 0 && tokens[i - 1].kind == token.kind)) {
            std::abort();
        }
        end = token.begin + token.length;
    }
    if (end != line.size()) {
        std::abort();
    }
    return 0;
}
