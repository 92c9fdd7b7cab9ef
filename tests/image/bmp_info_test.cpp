/*
 * Encodes headers from BmpFields and checks what ReadBmpInfo reports about them: kind, size,
 * orientation, depth, compression, masks, colour table and pixel position. Fields a test does not
 * set keep the defaults of BmpFields, so each test sets what its expectations depend on. Several
 * expected values are not stored in the file as such but derived from other fields, such as the
 * row stride, the colour count and the fixed masks.
 */
#include "image/bmp_error.h"
#include "image/bmp_info.h"

#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

namespace {

using testsupport::BmpFields;

TEST(ReadBmpInfo, CoreHeader) {
    BmpFields fields;
    fields.headerSize = 12;
    fields.width = 300;
    fields.height = 200;
    fields.bitsPerPixel = 4;
    fields.colorTable.resize(16);
    // Leaves a gap of 2 bytes after the table, which ends at 14 + 12 + 48 = 74. The reported
    // offset of 76 must therefore come from the file header and not from adding up the sizes.
    fields.pixelOffset = 14 + 12 + 48 + 2;
    const image::BmpInfo info = image::ReadBmpInfo(fields.bytes());
    EXPECT_EQ(info.headerSize, 12u);
    EXPECT_EQ(image::BmpHeaderKindName(info.headerKind), "core");
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 200);
    EXPECT_FALSE(info.topDown);
    EXPECT_EQ(info.bitsPerPixel, 4);
    EXPECT_EQ(image::BmpCompressionName(info.compression), "none");
    // No count was given, so it follows from the depth: 2^4 = 16 entries.
    EXPECT_EQ(info.colorTableEntries, 16);
    EXPECT_EQ(info.colorTableEntrySize, 3);
    EXPECT_EQ(info.colorTableOffset, 26u);
    EXPECT_EQ(info.pixelOffset, 76u);
    // 300 pixels at 4 bits are 150 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(info.rowStride(), 152u);
}

TEST(ReadBmpInfo, BitfieldsAfterAnInfoHeader) {
    BmpFields fields;
    fields.width = 3;
    fields.height = -2;
    fields.bitsPerPixel = 16;
    fields.compression = testsupport::BmpBitfields;
    fields.masks = {0xF800, 0x07E0, 0x001F};
    const image::BmpInfo info = image::ReadBmpInfo(fields.bytes());
    EXPECT_EQ(image::BmpHeaderKindName(info.headerKind), "info");
    // The sign of the stored -2 is reported as topDown, leaving a positive height.
    EXPECT_EQ(info.height, 2);
    EXPECT_TRUE(info.topDown);
    EXPECT_EQ(image::BmpCompressionName(info.compression), "bitfields");
    EXPECT_EQ(info.redMask, 0xF800u);
    EXPECT_EQ(info.greenMask, 0x07E0u);
    EXPECT_EQ(info.blueMask, 0x001Fu);
    EXPECT_EQ(info.colorTableEntries, 0);
    // The three masks follow the 40-byte header as 12 extra bytes, and the pixels come after them.
    EXPECT_EQ(info.pixelOffset, 14u + 40 + 12);
}

// The alpha mask is read only beside bit fields in a header long enough to hold it, and only
// when pixels can be read with it: files it cannot serve load as they did before it was read.
struct AlphaMaskCase {
    const char* name;
    std::uint32_t headerSize;
    std::uint16_t bitsPerPixel;
    std::uint32_t compression;
    std::uint32_t alphaMask;
    std::uint32_t expected;
};

class AlphaMask : public testing::TestWithParam<AlphaMaskCase> {};

TEST_P(AlphaMask, IsReadWhereItCanServe) {
    const AlphaMaskCase& c = GetParam();
    BmpFields fields;
    fields.headerSize = c.headerSize;
    fields.bitsPerPixel = c.bitsPerPixel;
    fields.compression = c.compression;
    // The 16-bit colours use bits 0 to 14, which leaves bit 15, 0x8000, free for alpha; the 32-bit
    // ones leave the top byte free.
    fields.masks = c.bitsPerPixel == 16
                       ? std::vector<std::uint32_t>{0x7C00, 0x03E0, 0x001F, c.alphaMask}
                       : std::vector<std::uint32_t>{0xFF0000, 0xFF00, 0xFF, c.alphaMask};
    fields.pixels.resize(4);
    EXPECT_EQ(image::ReadBmpInfo(fields.bytes()).alphaMask, c.expected);
}

// Three masks end at byte 52 of the header and a fourth at 56, so 56 is the shortest size here
// with room for alpha. The last three cases have the room but a mask that cannot serve: 0xFFFF0000
// covers red as well, 0x05000000 skips bit 25, and 0x10000 is bit 16 of a 16-bit pixel. They
// expect 0 and no exception.
INSTANTIATE_TEST_SUITE_P(
    Headers, AlphaMask,
    testing::Values(
        AlphaMaskCase{"Version5", 124, 32, testsupport::BmpBitfields, 0xFF000000, 0xFF000000},
        AlphaMaskCase{"Header56", 56, 16, testsupport::BmpBitfields, 0x8000, 0x8000},
        AlphaMaskCase{"Header52HasNone", 52, 32, testsupport::BmpBitfields, 0xFF000000, 0},
        AlphaMaskCase{"WithoutBitFields", 124, 32, testsupport::BmpRgb, 0xFF000000, 0},
        AlphaMaskCase{"OverlapsRed", 124, 32, testsupport::BmpBitfields, 0xFFFF0000, 0},
        AlphaMaskCase{"NotOneRun", 124, 32, testsupport::BmpBitfields, 0x05000000, 0},
        AlphaMaskCase{"Above16Bits", 124, 16, testsupport::BmpBitfields, 0x10000, 0}),
    [](const testing::TestParamInfo<AlphaMaskCase>& info) { return info.param.name; });

TEST(ReadBmpInfo, LongHeaderRunLengthWithUsedColors) {
    BmpFields fields;
    fields.headerSize = 124;
    fields.bitsPerPixel = 4;
    fields.compression = testsupport::BmpRle4;
    fields.colorsUsed = 3;
    fields.colorTable.resize(3);
    const image::BmpInfo info = image::ReadBmpInfo(fields.bytes());
    EXPECT_EQ(info.headerSize, 124u);
    EXPECT_EQ(image::BmpHeaderKindName(info.headerKind), "extended");
    EXPECT_EQ(image::BmpCompressionName(info.compression), "rle4");
    // The stored count of 3 takes the place of the 16 that 4 bits would imply.
    EXPECT_EQ(info.colorTableEntries, 3);
    EXPECT_EQ(info.colorTableEntrySize, 4);
    // Pixels of 4 bits are indexes, so there are no channel masks to report.
    EXPECT_EQ(info.redMask, 0u);
}

TEST(ReadBmpInfo, FixedMasksWithoutBitfields) {
    BmpFields fields;
    fields.bitsPerPixel = 16;
    // Without masks in the file, 16 bits mean 5 bits per channel with the top bit unused, and 32
    // bits mean 8 per channel.
    EXPECT_EQ(image::ReadBmpInfo(fields.bytes()).redMask, 0x7C00u);
    fields.bitsPerPixel = 32;
    const image::BmpInfo info = image::ReadBmpInfo(fields.bytes());
    EXPECT_EQ(info.redMask, 0xFF0000u);
    EXPECT_EQ(info.blueMask, 0xFFu);
}

TEST(ReadBmpInfo, NeedsNoPixelsButAllHeaders) {
    BmpFields fields;
    // Ten thousand million pixels are far more than DecodeBmp accepts, yet reading the header
    // allocates no picture and sets no such cap.
    fields.width = 100000;
    fields.height = 100000;
    EXPECT_EQ(image::ReadBmpInfo(fields.bytes()).width, 100000);
    EXPECT_THROW(image::ReadBmpInfo({}), image::BmpError);
}

} // namespace
