/*
 * Runs util::ToUtf8 over byte strings in several character sets and compares the UTF-8 result, or
 * the lack of one.
 */
#include "util/text_encoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct EncodingCase {
    const char* name;
    const char* charset;
    std::string text;
    // std::nullopt stands for a failed conversion, which differs from the empty string that an
    // empty text gives.
    std::optional<std::string> utf8;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class ToUtf8 : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ToUtf8, DecodesTheCharacterSet) {
    EXPECT_EQ(util::ToUtf8(GetParam().text, GetParam().charset), GetParam().utf8);
}

// "\xb8\xe1\xc1" ends on the first byte of a two-byte character, and the whole text fails rather
// than yielding the part before it. ANSI_X3.4-1968 is the name under which glibc reports plain
// ASCII.
INSTANTIATE_TEST_SUITE_P(
    Charsets, ToUtf8,
    ::testing::Values(
        EncodingCase{"EucJp", "EUC-JP", "\xb8\xe1\xc1\xb0", "\xe5\x8d\x88\xe5\x89\x8d"},
        EncodingCase{"EucKr", "EUC-KR", "%p \xbf\xc0\xc0\xfc", "%p \xec\x98\xa4\xec\xa0\x84"},
        EncodingCase{"Gbk", "GBK", "\xc9\xcf\xce\xe7", "\xe4\xb8\x8a\xe5\x8d\x88"},
        EncodingCase{"Latin1", "ISO-8859-1", "kl. \xe9", "kl. \xc3\xa9"},
        EncodingCase{"Utf8Unchanged", "UTF-8", "%H\xe6\x99\x82", "%H\xe6\x99\x82"},
        EncodingCase{"Ascii", "ANSI_X3.4-1968", "%H:%M:%S", "%H:%M:%S"},
        EncodingCase{"Empty", "EUC-JP", "", ""},
        EncodingCase{"CutCharacter", "EUC-JP", "\xb8\xe1\xc1", std::nullopt},
        EncodingCase{"InvalidByte", "UTF-8", "\xff", std::nullopt},
        EncodingCase{"UnknownCharset", "NO-SUCH-CHARSET", "abc", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
