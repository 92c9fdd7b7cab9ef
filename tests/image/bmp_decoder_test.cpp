/*
 * Decodes bitmap files whose pixels are known beforehand and compares the results. Generated cases
 * encode a pattern picture and expect the same picture back, so they hold the decoder against the
 * test encoder. Handmade cases spell out pixel bytes and the colours they must give, which catches
 * a mistake that encoder and decoder might share. Both lists feed the same two parameterized
 * tests, one decoding from memory and one loading through a file on disk. Separate tests cover
 * empty input and a very large picture.
 */
#include "image/bmp_decoder.h"
#include "image/bmp_file.h"

#include "tests/image/pattern_picture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using image::ColorValue;
using imagetest::PatternPicture;
using imagetest::PictureFromRows;
using testsupport::BmpFields;
using testsupport::BmpKind;

struct KindCase {
    // Becomes the last part of the test's name, so it must be unique within its list and hold no
    // spaces or punctuation.
    std::string name;
    std::vector<std::uint8_t> file;
    image::Bitmap expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KindCase's namespace. It
// keeps failure messages to a name and a size.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name << " (" << c.file.size() << " bytes)";
}

// Odd sizes, so that rows need padding and 1- and 4-bit rows end inside a byte.
constexpr int Width = 37;
constexpr int Height = 5;

// The picture is both the encoder's input and the expected result, so it must survive encoding
// without loss. `colors` therefore has to fit the bit depth, at most 2 for 1 bit and 16 for 4
// bits, and `channelBits` follows the mask widths up to 8: masks of 20, 6 and 6 bits go with {8,
// 6, 6}.
KindCase RoundTrip(std::string name, const BmpKind& kind, int colors,
                   std::array<int, 3> channelBits = {8, 8, 8}) {
    image::Bitmap picture = PatternPicture(Width, Height, colors, channelBits);
    return {std::move(name), testsupport::EncodeBmp(picture, kind), picture};
}

// Red is in the low byte of a colour, so B is red, C green and D blue. A is not black, so a
// skipped pixel, which must show entry 0, differs from one left at zero.
constexpr ColorValue A = 0x332211; // colour-table entry 0 in the hand-made run-length cases
constexpr ColorValue B = 0x0000FF;
constexpr ColorValue C = 0x00FF00;
constexpr ColorValue D = 0xFF0000;

// `rows` lists the picture from top to bottom, whatever order the file stores its rows in.
KindCase Handmade(std::string name, const BmpFields& fields,
                  const std::vector<std::vector<ColorValue>>& rows) {
    return {std::move(name), fields.bytes(), PictureFromRows(rows)};
}

// A negative height makes the picture top-down. The table has four entries, so codes may use only
// the indices 0 to 3.
BmpFields Rle(std::uint16_t bits, std::int32_t width, std::int32_t height,
              std::vector<std::uint8_t> codes) {
    BmpFields fields;
    fields.width = width;
    fields.height = height;
    fields.bitsPerPixel = bits;
    // Every depth other than 8 is marked as 4-bit run-length data, so callers must pass 8 or 4.
    fields.compression = bits == 8 ? testsupport::BmpRle8 : testsupport::BmpRle4;
    fields.colorTable = {A, B, C, D};
    fields.colorsUsed = 4;
    fields.pixels = std::move(codes);
    return fields;
}

std::vector<KindCase> GeneratedKinds() {
    using testsupport::BmpBitfields;
    using testsupport::BmpRle4;
    using testsupport::BmpRle8;
    const std::vector<std::uint32_t> masks565{0xF800, 0x07E0, 0x001F};
    // Designated initializers must follow the order in which BmpKind declares its fields; those
    // left out keep their defaults.
    std::vector<KindCase> cases{
        RoundTrip("OneBitFullTable", {.bitsPerPixel = 1, .fullColorTable = true}, 2),
        RoundTrip("OneBitOneColor", {.bitsPerPixel = 1}, 1),
        RoundTrip("OneBitCore", {.headerSize = 12, .bitsPerPixel = 1}, 2),
        RoundTrip("FourBitShortTable", {.bitsPerPixel = 4}, 11),
        RoundTrip("FourBitFullTableTopDown",
                  {.bitsPerPixel = 4, .topDown = true, .fullColorTable = true}, 16),
        RoundTrip("FourBitCore", {.headerSize = 12, .bitsPerPixel = 4}, 16),
        RoundTrip("EightBitShortTable", {.bitsPerPixel = 8}, 40),
        RoundTrip("EightBitFullTable", {.bitsPerPixel = 8, .fullColorTable = true}, 40),
        RoundTrip("EightBitTopDown", {.bitsPerPixel = 8, .topDown = true}, 40),
        RoundTrip("EightBitCore", {.headerSize = 12, .bitsPerPixel = 8}, 40),
        RoundTrip("SixteenBitFiveFiveFive", {.bitsPerPixel = 16}, 50, {5, 5, 5}),
        RoundTrip("SixteenBitCore", {.headerSize = 12, .bitsPerPixel = 16}, 50, {5, 5, 5}),
        RoundTrip("SixteenBitFields565",
                  {.bitsPerPixel = 16, .compression = BmpBitfields, .masks = masks565}, 50,
                  {5, 6, 5}),
        RoundTrip("SixteenBitFieldsBlueHigh",
                  {.bitsPerPixel = 16,
                   .compression = BmpBitfields,
                   .masks = {0x000F, 0x00F0, 0x0F00},
                   .topDown = true},
                  50, {4, 4, 4}),
        RoundTrip(
            "SixteenBitFieldsHeader52",
            {.headerSize = 52, .bitsPerPixel = 16, .compression = BmpBitfields, .masks = masks565},
            50, {5, 6, 5}),
        RoundTrip("SixteenBitFieldsHeader56WithAlpha",
                  {.headerSize = 56,
                   .bitsPerPixel = 16,
                   .compression = BmpBitfields,
                   .masks = {0x7C00, 0x03E0, 0x001F, 0x8000}},
                  50, {5, 5, 5}),
        RoundTrip("TwentyFourBit", {}, 100),
        RoundTrip("TwentyFourBitTopDown", {.topDown = true}, 100),
        RoundTrip("TwentyFourBitCore", {.headerSize = 12}, 100),
        RoundTrip("TwentyFourBitHeader64", {.headerSize = 64}, 100),
        RoundTrip("TwentyFourBitHeader124", {.headerSize = 124}, 100),
        RoundTrip("ThirtyTwoBit", {.bitsPerPixel = 32}, 100),
        RoundTrip("ThirtyTwoBitTopDown", {.bitsPerPixel = 32, .topDown = true}, 100),
        RoundTrip("ThirtyTwoBitFieldsRedLowHeader108",
                  {.headerSize = 108,
                   .bitsPerPixel = 32,
                   .compression = BmpBitfields,
                   .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                  100),
        RoundTrip("ThirtyTwoBitFieldsTenBits",
                  {.bitsPerPixel = 32,
                   .compression = BmpBitfields,
                   .masks = {0x3FF00000, 0x000FFC00, 0x000003FF}},
                  100),
        RoundTrip("ThirtyTwoBitFieldsTwentyAndSixBits",
                  {.bitsPerPixel = 32,
                   .compression = BmpBitfields,
                   .masks = {0xFFFFF000, 0x00000FC0, 0x0000003F}},
                  100, {8, 6, 6}),
        RoundTrip("Rle8", {.bitsPerPixel = 8, .compression = BmpRle8}, 40),
        RoundTrip(
            "Rle8FullTableTopDown",
            {.bitsPerPixel = 8, .compression = BmpRle8, .topDown = true, .fullColorTable = true},
            40),
        RoundTrip("Rle4", {.bitsPerPixel = 4, .compression = BmpRle4}, 11),
        RoundTrip("Rle4TopDown", {.bitsPerPixel = 4, .compression = BmpRle4, .topDown = true}, 16),
    };

    image::Bitmap picture = PatternPicture(Width, Height, 100);
    BmpFields gap = testsupport::BmpFieldsFor(picture, {});
    // The headers end at byte 54 and the pixels start at 60, so the decoder must go by the offset
    // field and not by where the headers end.
    gap.pixelOffset = 14 + 40 + 6;
    cases.push_back({"PixelsAfterAGap", gap.bytes(), picture});

    std::vector<std::uint8_t> unpadded = testsupport::EncodeBmp(picture, {});
    // Rows are stored bottom-up here, so the shortened one is the picture's top row. All its
    // pixels are still present, and the file must decode.
    unpadded.pop_back(); // 111 pixel bytes in a row of 112
    cases.push_back({"LastRowWithoutPadding", unpadded, picture});
    return cases;
}

std::vector<KindCase> HandmadeKinds() {
    std::vector<KindCase> cases;

    BmpFields bgr;
    bgr.width = 2;
    bgr.height = 2;
    // Each row is 6 bytes of pixels and 2 of padding. The first pixel, 1, 2, 3, is blue, green,
    // red, which makes 0x010203 with red lowest.
    bgr.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    cases.push_back(
        Handmade("BgrBytesBottomRowFirst", bgr, {{0x070809, 0x0A0B0C}, {0x010203, 0x040506}}));

    BmpFields bits;
    bits.width = 10;
    bits.bitsPerPixel = 1;
    bits.colorTable = {B, C};
    // The top bit of the first byte is x 0; the second byte starts at x 8, so its second-highest
    // bit is x 9. Two zero bytes pad the row to 4.
    bits.pixels = {0b10000000, 0b01000000, 0, 0};
    cases.push_back(Handmade("OneBitHighestBitFirst", bits, {{C, B, B, B, B, B, B, B, B, C}}));

    BmpFields rgb555;
    rgb555.width = 3;
    rgb555.bitsPerPixel = 16;
    // The little-endian words are 0x7C00, 0x4210 and 0x0001. In the second each channel is 16, and
    // 16 * 255 / 31 = 131.6 rounds to 132, or 0x84; cutting off the fraction would give 0x83. In
    // the third, blue 1 becomes 8.
    rgb555.pixels = {0x00, 0x7C, 0x10, 0x42, 0x01, 0x00, 0, 0};
    cases.push_back(
        Handmade("FiveBitChannelsScaledToNearest", rgb555, {{0x0000FF, 0x848484, 0x080000}}));

    BmpFields rgb565 = rgb555;
    rgb565.compression = testsupport::BmpBitfields;
    rgb565.masks = {0xF800, 0x07E0, 0x001F};
    // The middle word, 0x0400, has green 32 of 63: 32 * 255 / 63 = 129.5 rounds to 130, or 0x82.
    rgb565.pixels = {0x00, 0xF8, 0x00, 0x04, 0x1F, 0x00, 0, 0};
    cases.push_back(
        Handmade("SixBitGreenScaledToNearest", rgb565, {{0x0000FF, 0x008200, 0xFF0000}}));

    BmpFields tenBits;
    tenBits.width = 2;
    tenBits.bitsPerPixel = 32;
    tenBits.compression = testsupport::BmpBitfields;
    tenBits.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
    // The first pixel is 0x3FF80001: red 1023 gives 255, green 512 gives 127.6 and so 128, and
    // blue 1 gives 0.2 and so 0. The second also sets the two top bits, which no mask covers and
    // which must not matter.
    tenBits.pixels = {0x01, 0x00, 0xF8, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF};
    cases.push_back(Handmade("TenBitChannelsScaledToNearest", tenBits, {{0x0080FF, 0xFFFFFF}}));

    // Stored rows: B B B then C D B in absolute mode; a run of 8 clipped to 6; D, then a delta
    // to x 3 of the next row, and B B there.
    cases.push_back(
        Handmade("Rle8EscapesAndClipping", Rle(8, 6, 4, {3, 1, 0, 3, 2, 3, 1, 0, 0, 0, //
                                                         8, 2, 0, 0,                   //
                                                         1, 3, 0, 2, 2, 1, 2, 1, 0, 1}),
                 {{A, A, A, B, B, A}, {D, A, A, A, A, A}, {C, C, C, C, C, C}, {B, B, B, C, D, B}}));
    // A delta past the last row ends the picture; nothing after it is read.
    cases.push_back(Handmade("Rle8DeltaPastTheLastRow", Rle(8, 2, 2, {2, 1, 0, 2, 0, 5, 0xFF}),
                             {{A, A}, {B, B}}));
    // A run alternates the two indices of its byte; absolute runs of 5 and 3 nibbles take 3
    // bytes plus one of padding and 2 bytes.
    cases.push_back(Handmade("Rle4AlternatingRunsAndPadding",
                             Rle(4, 8, -2, {3, 0x12, 0, 5, 0x31, 0x23, 0x10, 0x00, 0, 0, //
                                            0, 2,    2, 0, 0,    3,    0x31, 0x20, 0, 1}),
                             {{B, C, B, D, B, C, D, B}, {A, A, D, B, C, A, A, A}}));
    return cases;
}

class DecodeBmpKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(DecodeBmpKinds, GivesEveryPixelsColor) {
    const image::Bitmap decoded = image::DecodeBmp(GetParam().file);
    imagetest::ExpectSamePixels(decoded, GetParam().expected);
}

// Takes the same cases through LoadBmpFile, so reading from disk must give the same pixels as
// decoding from memory.
TEST_P(DecodeBmpKinds, GivesEveryPixelsColorFromAFile) {
    testsupport::TempDir dir;
    testsupport::WriteAll(dir.file("p.bmp"), testsupport::AsString(GetParam().file));
    imagetest::ExpectSamePixels(image::LoadBmpFile(dir.file("p.bmp")), GetParam().expected);
}

std::string CaseName(const ::testing::TestParamInfo<KindCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Generated, DecodeBmpKinds, ::testing::ValuesIn(GeneratedKinds()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Handmade, DecodeBmpKinds, ::testing::ValuesIn(HandmadeKinds()), CaseName);

// No input at all is not an error: the result is a 0 x 0 picture, and nothing is thrown.
TEST(DecodeBmp, NoBytesGiveAnEmptyPicture) {
    const image::Bitmap picture = image::DecodeBmp({});
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.height(), 0);
}

TEST(DecodeBmp, PictureOf9000By9000Loads) {
    std::vector<std::uint8_t> codes;
    for (int row = 0; row < 9000; ++row) {
        // A run's count is one byte, so a row is split into 36 runs of 250. With the end-of-line
        // code that is 74 bytes a row, or 666,000 bytes for 81 million pixels.
        for (int x = 0; x < 9000; x += 250) {
            codes.insert(codes.end(), {250, static_cast<std::uint8_t>(row % 2 + 1)});
        }
        // Ends the line. No end-of-picture code follows the last row, since this code already
        // moves past it.
        codes.insert(codes.end(), {0, 0});
    }
    const image::Bitmap picture = image::DecodeBmp(Rle(8, 9000, 9000, codes).bytes());
    ASSERT_EQ(picture.width(), 9000);
    ASSERT_EQ(picture.height(), 9000);
    // Rows are stored bottom-up: y 8999 is stored row 0 with index 1, while y 8998 and y 0 are the
    // odd rows 1 and 8999 with index 2.
    EXPECT_EQ(picture.pixel(0, 8999), B);
    EXPECT_EQ(picture.pixel(8999, 8998), C);
    EXPECT_EQ(picture.pixel(4500, 0), C);
}

} // namespace
