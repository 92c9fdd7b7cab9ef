/*
 * Builds a table of cut, malformed, unsupported and oversized bitmaps and checks that each is
 * refused with the expected error kind and message. Small valid pictures are described as
 * BmpFields and then spoiled, either in the fields before encoding or in the encoded bytes
 * afterwards. Every case runs twice, from memory through DecodeBmp and from disk through
 * LoadBmpFile, so both must report a fault alike. The base pictures have to stay valid, because a
 * case proves something only when its own change causes the refusal.
 */
#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/bmp_file.h"

#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = image::BmpError::Kind;
using testsupport::BmpFields;

const std::string ReadError = "Stream read error";
const std::string NotValid = "Bitmap image is not valid";
const std::string OutOfMemory = "System Error.  Code: 12.\nCannot allocate memory";

// One file and the refusal it must cause. The name becomes part of the test name, so it must be
// unique and hold only characters GoogleTest accepts there, which rules out spaces and hyphens.
struct BadCase {
    std::string name;
    std::vector<std::uint8_t> file;
    Kind kind;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would dump the contents of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name << " (" << c.file.size() << " bytes)";
}

// 4 x 3 pixels, 24 bits, 12-byte rows.
BmpFields TrueColor() {
    BmpFields fields;
    fields.width = 4;
    fields.height = 3;
    fields.pixels.assign(36, 0x80);
    return fields;
}

// 4 x 3 pixels, 8 bits, four colours.
BmpFields Indexed() {
    // Starts from the true-colour picture, so width 4 and height 3 carry over. At one byte per
    // pixel a row is exactly 4 bytes and needs no padding, which makes pixels[5] the second pixel
    // of the second stored row.
    BmpFields fields = TrueColor();
    fields.bitsPerPixel = 8;
    fields.colorTable = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
    fields.colorsUsed = 4;
    fields.pixels = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 1, 1};
    return fields;
}

// Red, green and blue take 5, 6 and 5 adjoining bits. The mask cases each break one rule from
// here: 0x05E0 leaves out bit 9, 0x0FE0 also claims bit 11, which belongs to red, and 0x1F800
// reaches bit 16 of a 16-bit pixel.
BmpFields Bitfields() {
    BmpFields fields = TrueColor();
    fields.bitsPerPixel = 16;
    fields.compression = testsupport::BmpBitfields;
    fields.masks = {0xF800, 0x07E0, 0x001F};
    fields.pixels.assign(24, 0);
    return fields;
}

// Keeps the four-colour table of Indexed, so indexes 0 to 3 are valid in the codes and anything
// higher is not.
BmpFields Rle8(std::vector<std::uint8_t> codes) {
    BmpFields fields = Indexed();
    fields.compression = testsupport::BmpRle8;
    fields.pixels = std::move(codes);
    return fields;
}

// Takes the fields by value, so a change never reaches the caller's object; that lets `core` serve
// several cases. Encoding comes after the change.
std::vector<std::uint8_t> With(BmpFields fields, const std::function<void(BmpFields&)>& change) {
    change(fields);
    return fields.bytes();
}

// The size must be below the current one: resize would otherwise append zeros and the file would
// no longer end early.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// Position of the little-endian field that tells where the pixels start. Patching its lowest byte
// is enough, as the proper value 54 and the replacements 91 and 53 all fit in one byte. The
// true-colour file has 90 bytes, so 91 points past its end, while 53 lies within the 54 header
// bytes.
constexpr std::size_t PixelOffsetField = 10;

// `bytes` with the byte at `at` set to `value`.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<std::uint8_t> Padded(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

BadCase Truncated(std::string name, std::vector<std::uint8_t> file) {
    return {std::move(name), std::move(file), Kind::Truncated, ReadError};
}
// Has the same message as Unsupported, so only the kind tells a malformed file from one that uses
// a format the decoder does not handle.
BadCase Bad(std::string name, std::vector<std::uint8_t> file) {
    return {std::move(name), std::move(file), Kind::Bad, NotValid};
}
BadCase Unsupported(std::string name, std::vector<std::uint8_t> file) {
    return {std::move(name), std::move(file), Kind::Unsupported, NotValid};
}
BadCase TooLarge(std::string name, std::vector<std::uint8_t> file) {
    return {std::move(name), std::move(file), Kind::OutOfMemory, OutOfMemory};
}

// Sizes are written as sums that follow the file layout: 14 + 40 + 6 ends halfway through the
// second 4-byte mask, and 14 + 40 + 10 halfway through the third colour. A negative height means
// rows stored top-down, and its sign is dropped to get the row count; -2^31 is a case of its own
// because its positive counterpart does not fit in 32 bits.
std::vector<BadCase> BadFiles() {
    const auto trueColor = TrueColor().bytes(); // 14 + 40 header bytes, then 36 pixel bytes
    const auto indexed = Indexed().bytes();     // colour table at 54, 16 bytes
    BmpFields core = TrueColor();
    core.headerSize = 12;
    // These eight bytes are fewer than the 14 of a file header, so alone they count as Truncated.
    // Padded to 33 bytes they are long enough to be judged by their signature and become Bad, as
    // do the 18 bytes of the JPEG.
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<std::uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',
                                         'F',  0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01};
    // In the run-length cases a pair n, c repeats index c n times, and a leading 0 is an escape:
    // 0, 0 ends the row, 0, 1 ends the bitmap, 0, 2 needs two more bytes for a move, and 0, n from
    // 3 up is followed by n literal indexes, padded to an even count. So {4, 1, 0, 0, 4, 2} fills
    // two rows but lacks 0, 1, and {0, 4, 1, 2} promises four indexes and holds two. {0, 3, 1, 2,
    // 200, 0, 0, 1} is complete, but index 200 is past the four colours.
    return {
        Truncated("ShorterThanFileHeader", Cut(trueColor, 13)),
        Truncated("ShortPngSignature", png),
        Truncated("EndsAfterFileHeader", Cut(trueColor, 14)),
        Truncated("EndsInsideInfoHeader", Cut(trueColor, 14 + 20)),
        Truncated("EndsInsideCoreHeader", Cut(core.bytes(), 14 + 8)),
        Truncated("EndsInsideLongHeader",
                  Cut(With(TrueColor(), [](BmpFields& f) { f.headerSize = 124; }), 14 + 100)),
        Truncated("EndsInsideMasks", Cut(Bitfields().bytes(), 14 + 40 + 6)),
        Truncated("EndsInsideColorTable", Cut(indexed, 14 + 40 + 10)),
        Truncated("EndsInsideCoreColorTable", Cut(With(Indexed(),
                                                       [](BmpFields& f) {
                                                           // A core header has no field for the number of
                                                           // colours used, so 8 bits call for 256 entries of 3
                                                           // bytes. The cut leaves 255 whole entries and two
                                                           // bytes of the last.
                                                           f.headerSize = 12;
                                                           f.colorTable.resize(256);
                                                       }),
                                                  14 + 12 + 3 * 255 + 2)),
        Truncated("EndsInsidePixels", Cut(trueColor, trueColor.size() - 1)),
        Truncated("PixelsPastTheEnd", Patched(trueColor, PixelOffsetField, 91)),
        Truncated("RleWithoutEndOfBitmap", Rle8({4, 1, 0, 0, 4, 2}).bytes()),
        Truncated("RleEndsInsideAbsoluteRun", Rle8({0, 4, 1, 2}).bytes()),
        Truncated("RleEndsInsideDelta", Rle8({0, 2, 1}).bytes()),
        Truncated("RleWithoutPixels", Rle8({}).bytes()),

        Bad("NotBm", Patched(trueColor, 1, 'A')),
        Bad("PngFile", Padded(png, 33)),
        Bad("JpegFile", jpeg),
        Bad("TwoPlanes", With(TrueColor(), [](BmpFields& f) { f.planes = 2; })),
        Bad("NoPlanes", With(TrueColor(), [](BmpFields& f) { f.planes = 0; })),
        Bad("CoreTwoPlanes", With(core, [](BmpFields& f) { f.planes = 2; })),
        Bad("HeaderSizeZero", With(TrueColor(), [](BmpFields& f) { f.headerSize = 0; })),
        Bad("HeaderSizeSixteen", With(TrueColor(), [](BmpFields& f) { f.headerSize = 16; })),
        Bad("HeaderSize39", With(TrueColor(), [](BmpFields& f) { f.headerSize = 39; })),
        Bad("SevenBitsPerPixel", With(TrueColor(), [](BmpFields& f) { f.bitsPerPixel = 7; })),
        Unsupported("TwoBitsPerPixel", With(Indexed(), [](BmpFields& f) { f.bitsPerPixel = 2; })),
        Unsupported("SixtyFourBitsPerPixel",
                    With(TrueColor(), [](BmpFields& f) { f.bitsPerPixel = 64; })),
        Unsupported("EmbeddedJpeg",
                    With(TrueColor(), [](BmpFields& f) { f.compression = testsupport::BmpJpeg; })),
        Unsupported("EmbeddedPng",
                    With(TrueColor(), [](BmpFields& f) { f.compression = testsupport::BmpPng; })),
        Bad("CompressionNine", With(TrueColor(), [](BmpFields& f) { f.compression = 9; })),
        Bad("Rle8AtFourBits", With(Indexed(),
                                   [](BmpFields& f) {
                                       f.bitsPerPixel = 4;
                                       f.compression = testsupport::BmpRle8;
                                   })),
        Bad("Rle4AtEightBits",
            With(Indexed(), [](BmpFields& f) { f.compression = testsupport::BmpRle4; })),
        Bad("BitfieldsAt24Bits", With(TrueColor(),
                                      [](BmpFields& f) {
                                          // The masks themselves are well formed, which leaves the
                                          // depth of 24 bits as the reason for refusal.
                                          f.compression = testsupport::BmpBitfields;
                                          f.masks = {0xFF0000, 0xFF00, 0xFF};
                                      })),
        Bad("WidthZero", With(TrueColor(), [](BmpFields& f) { f.width = 0; })),
        Bad("WidthNegative", With(TrueColor(), [](BmpFields& f) { f.width = -4; })),
        Bad("HeightZero", With(TrueColor(), [](BmpFields& f) { f.height = 0; })),
        Bad("HeightMinusTwoToThe31", With(TrueColor(), [](BmpFields& f) { f.height = INT32_MIN; })),
        Bad("AbsurdWidth", With(TrueColor(), [](BmpFields& f) { f.width = (1 << 28) + 1; })),
        Bad("AbsurdTopDownHeight",
            With(TrueColor(), [](BmpFields& f) { f.height = -((1 << 28) + 1); })),
        Bad("LargestWidth", With(TrueColor(), [](BmpFields& f) { f.width = INT32_MAX; })),
        Bad("CoreWidthZero", With(core, [](BmpFields& f) { f.width = 0; })),
        Bad("EmptyMask", With(Bitfields(), [](BmpFields& f) { f.masks[1] = 0; })),
        Bad("MaskWithAGap", With(Bitfields(), [](BmpFields& f) { f.masks[1] = 0x05E0; })),
        Bad("MasksOverlap", With(Bitfields(), [](BmpFields& f) { f.masks[1] = 0x0FE0; })),
        Bad("MaskPastSixteenBits", With(Bitfields(), [](BmpFields& f) { f.masks[0] = 0x1F800; })),
        Bad("MoreColorsThanTheDepthIndexes", With(Indexed(),
                                                  [](BmpFields& f) {
                                                      // Four bits can index 16 colours, so 17 is the
                                                      // smallest count that is too high. The table really
                                                      // holds 17 entries, which keeps the file from being
                                                      // short instead.
                                                      f.bitsPerPixel = 4;
                                                      f.colorsUsed = 17;
                                                      f.colorTable.resize(17);
                                                  })),
        Bad("IndexPastColorTable", With(Indexed(), [](BmpFields& f) { f.pixels[5] = 4; })),
        Bad("FourBitIndexPastColorTable", With(Indexed(),
                                               [](BmpFields& f) {
                                                   f.bitsPerPixel = 4;
                                                   // Two pixels share a byte, high half first, and each
                                                   // row is padded from 2 to 4 bytes. Only the last
                                                   // half, the F of 0x1F, is index 15 and outside the
                                                   // four colours.
                                                   f.pixels = {0x01, 0x23, 0,    0,    0x32, 0x10,
                                                               0,    0,    0x11, 0x1F, 0,    0};
                                               })),
        Bad("OneBitIndexPastOneColorTable", With(Indexed(),
                                                 [](BmpFields& f) {
                                                     f.bitsPerPixel = 1;
                                                     f.colorsUsed = 1;
                                                     f.colorTable.resize(1);
                                                     // The highest bit is the leftmost pixel, so 0x10
                                                     // sets the fourth and last pixel of the second
                                                     // stored row to index 1, while the table has index 0
                                                     // alone.
                                                     f.pixels = {0x00, 0, 0,    0, 0x10, 0,
                                                                 0,    0, 0x00, 0, 0,    0};
                                                 })),
        Bad("RleIndexPastColorTable", Rle8({4, 9, 0, 1}).bytes()),
        Bad("RleAbsoluteIndexPastColorTable", Rle8({0, 3, 1, 2, 200, 0, 0, 1}).bytes()),
        Bad("PixelsInsideTheHeader", Patched(trueColor, PixelOffsetField, 14 + 39)),

        TooLarge("JustOverTheMemoryCap", With(TrueColor(),
                                              [](BmpFields& f) {
                                                  // 16384 x 16384 is 2^28 pixels, or 1 GiB at four
                                                  // bytes each, and this has one row more. The file
                                                  // still holds 36 pixel bytes, so expecting
                                                  // OutOfMemory rather than Truncated also fixes the
                                                  // order: size first, pixel data second.
                                                  f.width = 16384;
                                                  f.height = 16385;
                                              })),
        TooLarge("LargestSides", With(TrueColor(),
                                      [](BmpFields& f) {
                                          // 2^28 is still allowed as a side, whereas the Bad cases
                                          // use 2^28 + 1. The product is 2^56 pixels, which would
                                          // wrap to 0 in 32-bit arithmetic and pass the cap.
                                          f.width = 1 << 28;
                                          f.height = -(1 << 28);
                                      })),
        TooLarge("RleOverTheMemoryCap", With(Rle8({0, 1}),
                                             [](BmpFields& f) {
                                                 // The codes 0, 1 end the bitmap at once and are a
                                                 // complete stream, so only the declared 400 million
                                                 // pixels can cause the refusal.
                                                 f.width = 20000;
                                                 f.height = 20000;
                                             })),
    };
}

class DecodeBmpFailures : public ::testing::TestWithParam<BadCase> {};

// FAIL records the failure and returns without throwing, so the handler does not see it. An
// exception of another type is not caught here, and GoogleTest reports it as a failure.
TEST_P(DecodeBmpFailures, GiveTheirMessage) {
    try {
        image::DecodeBmp(GetParam().file);
        FAIL() << "decoded";
    } catch (const image::BmpError& e) {
        EXPECT_EQ(e.kind(), GetParam().kind);
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Expects the very same message as from memory, so the loader must not add the path to a decoding
// error.
TEST_P(DecodeBmpFailures, GiveTheirMessageFromAFile) {
    testsupport::TempDir dir;
    testsupport::WriteAll(dir.file("p.bmp"), testsupport::AsString(GetParam().file));
    try {
        image::LoadBmpFile(dir.file("p.bmp"));
        FAIL() << "decoded";
    } catch (const image::BmpError& e) {
        EXPECT_EQ(e.kind(), GetParam().kind);
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeBmpFailures, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return info.param.name; });

} // namespace
