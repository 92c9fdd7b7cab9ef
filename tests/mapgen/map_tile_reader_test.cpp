/*
 * Feeds map documents to the streaming reader and compares the tiles it delivers, or the exact
 * message of its failure. Tiles gathers the delivered spans into one list and can cut the document
 * into pieces of a chosen size, so that a token may end at any byte. One case list writes the same
 * tile in many accepted forms; the other holds faulty documents, each with the line and wording of
 * its refusal.
 */
#include "mapgen/map_tile_reader.h"
#include "tests/support/piece_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapgen {

// Stands in the namespace of MapTile, where GoogleTest's argument-dependent lookup finds it; in
// the unnamed namespace below it would not be found.
void PrintTo(const MapTile& tile, std::ostream* os) {
    *os << "(" << tile.x << "," << tile.y << "," << tile.z << ": " << tile.item << ")";
}

} // namespace mapgen

namespace {

using mapgen::MapTile;

// The default piece of 1 MiB is larger than the documents here, so they arrive whole.
std::vector<MapTile> Tiles(const std::string& document, std::size_t piece = 1 << 20) {
    testsupport::PieceStream stream(document.data(), document.size(), piece);
    std::vector<MapTile> tiles;
    mapgen::ReadMapTiles(stream, [&](std::span<const MapTile> read) {
        // Tiles come in spans, so each span is appended, which keeps the order of the document.
        tiles.insert(tiles.end(), read.begin(), read.end());
    });
    return tiles;
}

const std::string Written = "<?xml version=\"1.0\"?>\n"
                            "<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" "
                            "templez=\"0\">\r\n"
                            "<tile x=\"20\" y=\"20\" z=\"7\" ground=\"4608\"/>\r\n"
                            "<tile x=\"21\" y=\"20\" z=\"7\" ground=\"-5\"/>\r\n"
                            "</map>";

TEST(MapTileReaderTest, ReadsWhatTheConverterWritesWhereverThePiecesEnd) {
    const std::vector<MapTile> expected = {{20, 20, 7, 4608}, {21, 20, 7, -5}};
    // A piece of 1 ends after each byte, so tags, numbers and CR LF pairs are all split; 2 and 7
    // move the cuts to other places.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        EXPECT_EQ(Tiles(Written, piece), expected) << "pieces of " << piece;
    }
}

struct ReadCase {
    std::string name;
    std::string document;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class MapTileReaderFormTest : public testing::TestWithParam<ReadCase> {};

// Each document holds the one tile x=3, y=4, z=5, ground=6, written another way.
TEST_P(MapTileReaderFormTest, ReadsTheTile) {
    EXPECT_EQ(Tiles(GetParam().document), (std::vector<MapTile>{{3, 4, 5, 6}}));
    // The second read gets one byte at a time, which puts cuts inside the references, the comment
    // ends and the byte order mark.
    EXPECT_EQ(Tiles(GetParam().document, 1), (std::vector<MapTile>{{3, 4, 5, 6}}));
}

// Some forms are easy to break: a '>' inside a quoted entity of the DOCTYPE does not end it, a
// comment may close with an extra hyphen, and the tile inside a comment is not read. The
// references &#51; and &#x34; are the characters 3 and 4, and the leading bytes EF BB BF are the
// UTF-8 byte order mark. Blanks around the number in ground are dropped.
INSTANTIATE_TEST_SUITE_P(
    Forms, MapTileReaderFormTest,
    testing::Values(
        ReadCase{"AnyAttributeOrderAndQuote",
                 "<map><tile ground='6' z=\"5\" y='4' x=\"3\"/></map>"},
        ReadCase{"SpacesAndLineEndsAnywhereAllowed",
                 "\r\n<map\r>\n\t<tile\n x = \"3\"\r\ny\t=\t'4' z=\"5\"\n ground=\" 6 \"\n/>"
                 "\r</map >\n\n"},
        ReadCase{"OtherAttributesIgnored",
                 "<map width='1'><tile x='3' y='4' z='5' ground='6' flags='x&amp;y'/></map>"},
        ReadCase{"StartAndEndTags",
                 "<map><tile x='3' y='4' z='5' ground='6'> <!-- - --> </tile></map>"},
        ReadCase{"CommentsInstructionsAndDoctype",
                 "\xEF\xBB\xBF<?xml version='1.0'?><!DOCTYPE map [<!ENTITY a '>'>]><!-- x --->"
                 "<map><?pi ?><!-- <tile x='9'/> --><tile x='3' y='4' z='5' ground='6'/></map>"
                 "<!-- end -->"},
        ReadCase{"CharacterReferences",
                 "<map><tile x='&#51;' y='&#x34;' z='5' ground='6'/></map>"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct RefusalCase {
    std::string name;
    std::string document;
    std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class MapTileReaderRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(MapTileReaderRefusalTest, NamesTheLineAndTheFault) {
    try {
        Tiles(GetParam().document);
        // Reached only if reading ends without an exception; FAIL then records the failure, so an
        // accepted document cannot pass.
        FAIL() << "read without a failure";
    } catch (const mapgen::MapReadError& e) {
        EXPECT_STREQ(e.what(), GetParam().message.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MapTileReaderRefusalTest,
    testing::Values(
        RefusalCase{"Empty", "  \n", "line 2: the document holds no <map> element"},
        RefusalCase{"AnotherRoot", "<?xml version='1.0'?>\n<world/>",
                    "line 2: the document starts with <world>, not <map>"},
        RefusalCase{"TextBeforeTheMap", "tile x=3", "line 1: text 'tile x=3' before <map>"},
        RefusalCase{"CutShort", "<map>\r\n<tile x='1' y='1' z='7' ground='1'/>\r\n",
                    "line 3: the document ends before </map>"},
        RefusalCase{"CrLfCountsOnce", "<map>\r\n\r\n<item/></map>",
                    "line 3: <item> where a tile was expected"},
        RefusalCase{"LoneCrCounts", "<map>\r\r<tile x='1' y='1' z='7'/></map>",
                    "line 3: a tile without ground"},
        RefusalCase{"TextBetweenTiles", "<map>\n hello\n</map>",
                    "line 2: text 'hello' where a tile was expected"},
        RefusalCase{"NotANumber", "<map><tile x='1' y='one' z='7' ground='1'/></map>",
                    "line 1: y=\"one\" is not a whole number from 0 to 65535"},
        RefusalCase{"PastTheLargestCoordinate",
                    "<map><tile x='65536' y='1' z='7' ground='1'/></map>",
                    "line 1: x=\"65536\" is not a whole number from 0 to 65535"},
        RefusalCase{"PastTheHighestFloor", "<map><tile x='1' y='1' z='16' ground='1'/></map>",
                    "line 1: z=\"16\" is not a whole number from 0 to 15"},
        RefusalCase{"ItemPast32Bits", "<map><tile x='1' y='1' z='7' ground='2147483648'/></map>",
                    "line 1: ground=\"2147483648\" is not a 32-bit whole number"},
        RefusalCase{"TwiceTheSameAttribute", "<map><tile x='1' x='2'/></map>",
                    "line 1: the tile has two x attributes"},
        RefusalCase{"LongValue", "<map><tile x='" + std::string(5000, '1') + "'/></map>",
                    "line 1: the value of x is too long"},
        RefusalCase{"LongName", "<map><" + std::string(5000, 'a') + "/></map>",
                    "line 1: the name of an element is too long"},
        RefusalCase{"UnquotedValue", "<map><tile x=1/></map>",
                    "line 1: a quoted value expected for x, found '1'"},
        RefusalCase{"UnclosedValue", "<map><tile x='1/></map>",
                    "line 1: the value of x is not closed"},
        RefusalCase{"UnknownEntity", "<map><tile x='&nbsp;'/></map>",
                    "line 1: cannot read the reference &nbsp; in the value of x"},
        RefusalCase{"WrongEndTag", "<map><tile x='1' y='1' z='7' ground='1'></map>",
                    "line 1: </map> where </tile> was expected"},
        RefusalCase{"TileWithContent", "<map><tile x='1' y='1' z='7' ground='1'><item/></tile>",
                    "line 1: a tile holds nothing but spaces and comments; </tile> expected"},
        RefusalCase{"ElementAfterTheMap", "<map></map>\n<map>", "line 2: '<map>' after </map>"},
        RefusalCase{"UnclosedComment", "<map><!-- \n\n",
                    "line 3: the document ends inside a comment"},
        RefusalCase{"Cdata", "<map><![CDATA[x]]></map>",
                    "line 1: cannot read '<!' inside an element; only comments may stand there"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

} // namespace
