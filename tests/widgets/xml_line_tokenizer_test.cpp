/*
 * Checks how TokenizeXmlLine divides a string into runs of one kind each. Every case pairs an
 * input line with the runs expected from it, and a single parameterized test body handles them
 * all. The body cuts each run's text out of the line by the token's begin and length, so the cases
 * state kinds and text but no offsets. Offsets are checked apart from that: runs must adjoin and
 * end where the line ends.
 */
#include "widgets/xml_line_tokenizer.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using widgets::XmlTokenKind;
using Runs = std::vector<std::pair<XmlTokenKind, std::string>>;

// Blanks inside a tag are Text just as character data is: TileLine expects it for the space before
// x, CharacterData for "c d".
constexpr auto Text = XmlTokenKind::Text;
// Two-character delimiters such as "</" and "/>" are expected as one run, not two.
constexpr auto Symbol = XmlTokenKind::Symbol;
constexpr auto Element = XmlTokenKind::ElementName;
constexpr auto Name = XmlTokenKind::AttributeName;
// The quotes, double or single, belong to the value: x="20" gives a run of four characters. An
// unclosed value keeps its opening quote.
constexpr auto Value = XmlTokenKind::AttributeValue;
constexpr auto Declaration = XmlTokenKind::Declaration;
// Covers the markup with its delimiters, so a tag written inside a comment is not split.
constexpr auto Comment = XmlTokenKind::Comment;

struct TokenCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string line;
    Runs runs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TokenCase; without it a failure would print the raw bytes of the case.
void PrintTo(const TokenCase& c, std::ostream* out) {
    *out << c.name;
}

class Tokenize : public testing::TestWithParam<TokenCase> {};

TEST_P(Tokenize, SplitsTheLineIntoRunsThatCoverIt) {
    const TokenCase& c = GetParam();
    Runs runs;
    // Where the next run has to begin. After the "<" of "</map>" cut as "</" (begin 0, length 2)
    // it is 2, so a gap or an overlap fails.
    std::size_t next = 0;
    for (const auto& token : widgets::TokenizeXmlLine(c.line)) {
        EXPECT_EQ(token.begin, next) << "runs follow each other without gaps";
        next = token.begin + token.length;
        runs.emplace_back(token.kind, c.line.substr(token.begin, token.length));
    }
    // Catches text lost after the last token, which the loop cannot notice. An empty line passes
    // with no tokens, as 0 equals 0.
    EXPECT_EQ(next, c.line.size());
    EXPECT_EQ(runs, c.runs);
}

INSTANTIATE_TEST_SUITE_P(
    XmlLineTokenizer, Tokenize,
    testing::Values(TokenCase{"Empty", "", {}},
                    TokenCase{"XmlDeclaration",
                              "<?xml version=\"1.0\"?>",
                              {{Declaration, "<?xml version=\"1.0\"?>"}}},
                    TokenCase{"TileLine",
                              "<tile x=\"20\" y=\"21\" z=\"7\" ground=\"-4608\"/>",
                              {{Symbol, "<"},
                               {Element, "tile"},
                               {Text, " "},
                               {Name, "x"},
                               {Symbol, "="},
                               {Value, "\"20\""},
                               {Text, " "},
                               {Name, "y"},
                               {Symbol, "="},
                               {Value, "\"21\""},
                               {Text, " "},
                               {Name, "z"},
                               {Symbol, "="},
                               {Value, "\"7\""},
                               {Text, " "},
                               {Name, "ground"},
                               {Symbol, "="},
                               {Value, "\"-4608\""},
                               {Symbol, "/>"}}},
                    TokenCase{"StartTagWithTwoBlanks",
                              "<map a=\"1\"  b='2'>",
                              {{Symbol, "<"},
                               {Element, "map"},
                               {Text, " "},
                               {Name, "a"},
                               {Symbol, "="},
                               {Value, "\"1\""},
                               {Text, "  "},
                               {Name, "b"},
                               {Symbol, "="},
                               {Value, "'2'"},
                               {Symbol, ">"}}},
                    TokenCase{
                        "EndTag", "</map>", {{Symbol, "</"}, {Element, "map"}, {Symbol, ">"}}},
                    TokenCase{"CharacterData",
                              "a<b>c d</b>",
                              {{Text, "a"},
                               {Symbol, "<"},
                               {Element, "b"},
                               {Symbol, ">"},
                               {Text, "c d"},
                               {Symbol, "</"},
                               {Element, "b"},
                               {Symbol, ">"}}},
                    TokenCase{"Comment",
                              "x <!-- <a b=\"c\"> --> y",
                              {{Text, "x "}, {Comment, "<!-- <a b=\"c\"> -->"}, {Text, " y"}}},
                    TokenCase{"DocumentType", "<!DOCTYPE map>", {{Declaration, "<!DOCTYPE map>"}}},
                    TokenCase{"OpenValueRunsToTheEnd",
                              "<a b=\"open",
                              {{Symbol, "<"},
                               {Element, "a"},
                               {Text, " "},
                               {Name, "b"},
                               {Symbol, "="},
                               {Value, "\"open"}}},
                    TokenCase{"OpenCommentRunsToTheEnd", "<!-- open", {{Comment, "<!-- open"}}},
                    TokenCase{"OpenTagEndsAtTheNextTag",
                              "<a <b>",
                              {{Symbol, "<"},
                               {Element, "a"},
                               {Text, " "},
                               {Symbol, "<"},
                               {Element, "b"},
                               {Symbol, ">"}}},
                    TokenCase{"BreakInsideALine",
                              "<?xml version=\"1.0\"?>\n<map>",
                              {{Declaration, "<?xml version=\"1.0\"?>"},
                               {Text, "\n"},
                               {Symbol, "<"},
                               {Element, "map"},
                               {Symbol, ">"}}}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

} // namespace
