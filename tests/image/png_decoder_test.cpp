// A PNG decodes to the pixels it holds, or is refused with the fault named: every chunk's CRC and
// the Adler-32 of the pixel data are checked, also where the library alone stops before them.
#include "image/png_error.h"
#include "image/png_file.h"

#include "tests/support/png_chunks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using testsupport::ByteString;
using testsupport::FilterNone;
using testsupport::IhdrChunk;
using testsupport::PngChunk;
using testsupport::PngSignature;
using testsupport::Zlib;

std::span<const std::uint8_t> Bytes(const ByteString& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A 4 x 4 grey picture of the values 10, 20, ... 160.
std::vector<std::uint8_t> Grey4x4() {
    std::vector<std::uint8_t> samples;
    for (int i = 1; i <= 16; ++i) {
        samples.push_back(static_cast<std::uint8_t>(10 * i));
    }
    return samples;
}

// Its zlib stream of stored blocks: the first sample, 10, is byte 8 (2 bytes of zlib header, 5 of
// block header, the row's filter byte).
ByteString Grey4x4Data() {
    return Zlib(FilterNone(Grey4x4(), 4), 0);
}
constexpr std::size_t FirstSample = 8;

// The file with its pixel data in one IDAT chunk, or with the Adler-32 in a second one, as an
// encoder that writes chunks of a fixed size may leave it.
ByteString Grey4x4Png(const ByteString& data, bool adlerApart = false,
                      const ByteString& beforeData = {}) {
    const ByteString idat = adlerApart ? PngChunk("IDAT", data.substr(0, data.size() - 4)) +
                                             PngChunk("IDAT", data.substr(data.size() - 4))
                                       : PngChunk("IDAT", data);
    return PngSignature() + IhdrChunk(4, 4, 8, 0) + beforeData + idat + PngChunk("IEND", "");
}

// `png` with the byte `from` its end changed.
ByteString FlippedFromEnd(ByteString png, std::size_t from) {
    png[png.size() - from] = static_cast<char>(png[png.size() - from] ^ 0x40);
    return png;
}

TEST(PngDecoder, GivesTheSamplesAsStored) {
    for (const bool adlerApart : {false, true}) {
        const image::Bitmap picture =
            image::DecodePng(Bytes(Grey4x4Png(Grey4x4Data(), adlerApart)));

        ASSERT_EQ(picture.width(), 4);
        ASSERT_EQ(picture.height(), 4);
        EXPECT_EQ(picture.pixel(0, 0), image::MakeColorValue(10, 10, 10));
        EXPECT_EQ(picture.pixel(3, 3), image::MakeColorValue(160, 160, 160));
    }
}

// RGB samples of a w x h picture that differ at every pixel, and the picture they make.
struct RgbPicture {
    std::vector<std::uint8_t> samples;
    image::Bitmap picture;
};

RgbPicture MakeRgb(int width, int height) {
    RgbPicture made{{}, image::Bitmap(width, height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto red = static_cast<std::uint8_t>(x * 7 + y);
            const auto green = static_cast<std::uint8_t>(y * 5);
            const auto blue = static_cast<std::uint8_t>(x ^ y);
            made.samples.insert(made.samples.end(), {red, green, blue});
            made.picture.setPixel(x, y, image::MakeColorValue(red, green, blue));
        }
    }
    return made;
}

// The seven passes of an interlaced picture, each row behind the filter byte 0.
ByteString InterlacedRaw(const std::vector<std::uint8_t>& samples, int width, int height) {
    constexpr int Start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    constexpr int Step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    ByteString raw;
    for (int pass = 0; pass < 7; ++pass) {
        if (Start[pass][0] >= width) {
            continue;
        }
        for (int y = Start[pass][1]; y < height; y += Step[pass][1]) {
            raw += '\0';
            for (int x = Start[pass][0]; x < width; x += Step[pass][0]) {
                const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
                raw.append(reinterpret_cast<const char*>(samples.data() + at), 3);
            }
        }
    }
    return raw;
}

// Pictures of many rows grow their memory several times; interlaced ones are put together.
TEST(PngDecoder, DecodesPicturesOfManyRowsPlainAndInterlaced) {
    for (const auto& [width, height] :
         std::vector<std::pair<int, int>>{{67, 45}, {5, 300}, {1, 9}}) {
        const RgbPicture rgb = MakeRgb(width, height);
        const ByteString plain = PngSignature() + IhdrChunk(width, height, 8, 2) +
                                 PngChunk("IDAT", Zlib(FilterNone(rgb.samples, width * 3))) +
                                 PngChunk("IEND", "");
        const ByteString interlaced =
            PngSignature() + IhdrChunk(width, height, 8, 2, true) +
            PngChunk("IDAT", Zlib(InterlacedRaw(rgb.samples, width, height))) +
            PngChunk("IEND", "");

        EXPECT_TRUE(image::DecodePng(Bytes(plain)) == rgb.picture) << width << " x " << height;
        EXPECT_TRUE(image::DecodePng(Bytes(interlaced)) == rgb.picture)
            << width << " x " << height << " interlaced";
    }
}

// A palette picture of `bitDepth`-bit indices (rows packed as given) over the two colours 10, 20,
// 30 and 40, 50, 60, with `beforeData` after the palette and `afterData` after the pixel data.
ByteString PalettePng(int width, int bitDepth, const std::vector<std::uint8_t>& row,
                      const ByteString& beforeData = {}, const ByteString& afterData = {}) {
    const ByteString palette = PngChunk("PLTE", ByteString("\x0a\x14\x1e\x28\x32\x3c", 6));
    return PngSignature() + IhdrChunk(width, 1, bitDepth, 3) + palette + beforeData +
           PngChunk("IDAT", Zlib(FilterNone(row, row.size()))) + afterData + PngChunk("IEND", "");
}

// The last palette entry and as many alphas as colours are the edge of what is allowed.
TEST(PngDecoder, GivesPaletteColoursUpToTheLastEntry) {
    const ByteString png =
        PalettePng(3, 4, {0x01, 0x00}, PngChunk("tRNS", ByteString("\xff\0", 2)));

    const image::Bitmap picture = image::DecodePng(Bytes(png), image::Transparency::Keep);

    EXPECT_EQ(picture.row(0)[0], 0xFF1E140Au);
    EXPECT_TRUE(image::Bitmap::IsTransparent(picture.row(0)[1]));
    EXPECT_EQ(picture.pixel(1, 0), image::MakeColorValue(40, 50, 60));
    EXPECT_EQ(picture.row(0)[2], 0xFF1E140Au);
}

struct DamagedCase {
    std::string name;
    ByteString png;
    std::string message;
    bool headerToo = false; // reading only the header finds it as well
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<DamagedCase> DamagedCases() {
    ByteString flipped = Grey4x4Data();
    flipped[FirstSample] = static_cast<char>(245);
    ByteString badAdler = Grey4x4Data();
    badAdler.back() = static_cast<char>(badAdler.back() ^ 1);
    const ByteString data = Grey4x4Data();
    const ByteString good = Grey4x4Png(data);
    const ByteString text = PngChunk("tEXt", ByteString("Title\0map", 9));
    const std::size_t iend = 12;
    const std::string crcOf = "PNG image is not valid: the CRC of the ";
    return {
        {"SampleChangedAdlerInALaterChunk", Grey4x4Png(flipped, true),
         "PNG image is not valid: the compressed pixel data is damaged"},
        {"SampleChangedOneChunk", Grey4x4Png(flipped),
         "PNG image is not valid: the compressed pixel data is damaged"},
        {"AdlerChangedInALaterChunk", Grey4x4Png(badAdler, true),
         "PNG image is not valid: the compressed pixel data is damaged"},
        {"PixelDataWithoutItsAdler",
         PngSignature() + IhdrChunk(4, 4, 8, 0) +
             PngChunk("IDAT", data.substr(0, data.size() - 4)) + PngChunk("IEND", ""),
         "PNG image is not valid: the compressed pixel data has no end"},
        {"LastIdatCrc", FlippedFromEnd(good, iend + 1),
         crcOf + "IDAT chunk does not match its bytes"},
        {"IhdrCrc", FlippedFromEnd(good.substr(0, 33), 1) + good.substr(33),
         crcOf + "IHDR chunk does not match its bytes", true},
        {"AncillaryChunkCrc", Grey4x4Png(data, false, FlippedFromEnd(text, 1)),
         crcOf + "tEXt chunk does not match its bytes", true},
        {"IendCrc", FlippedFromEnd(good, 1), crcOf + "IEND chunk does not match its bytes"},
        {"NoIend", good.substr(0, good.size() - iend), "Stream read error"},
        {"IendWithoutAllOfItsCrc", good.substr(0, good.size() - 2), "Stream read error"},
        {"PixelDataCutShort",
         PngSignature() + IhdrChunk(4, 4, 8, 0) + PngChunk("IDAT", data.substr(0, 14)) +
             PngChunk("IEND", ""),
         "Stream read error"},
        {"OverThePixelLimit",
         PngSignature() + IhdrChunk(16384, 16385, 8, 0) + PngChunk("IDAT", data) +
             PngChunk("IEND", ""),
         "System Error.  Code: 12.\nCannot allocate memory"},
        {"PaletteIndexPastItsEnd", PalettePng(4, 8, {0, 1, 2, 0}),
         "PNG image is not valid: a pixel names palette entry 2, past the palette's 2 colours"},
        {"PackedPaletteIndexPastItsEnd", PalettePng(3, 4, {0x01, 0xF0}),
         "PNG image is not valid: a pixel names palette entry 15, past the palette's 2 colours"},
        {"TwoPalettes", PalettePng(2, 8, {0, 1}, PngChunk("PLTE", ByteString("\x01\x02\x03", 3))),
         "PNG image is not valid: the file holds more than one PLTE chunk", true},
        {"APaletteAfterThePixelData",
         PalettePng(2, 8, {0, 1}, {}, PngChunk("PLTE", ByteString("\x01\x02\x03", 3))),
         "PNG image is not valid: the file holds more than one PLTE chunk"},
        {"TransparencyLongerThanThePalette",
         PalettePng(2, 8, {0, 1}, PngChunk("tRNS", ByteString("\0\0\0", 3))),
         "PNG image is not valid: the tRNS chunk holds 3 entries, more than the palette's 2 "
         "colours",
         true},
        {"WiderThanRowsAreDecoded",
         PngSignature() + IhdrChunk(image::MaxPngWidth + 1, 1, 8, 0) + PngChunk("IDAT", data) +
             PngChunk("IEND", ""),
         "PNG pictures wider than 1048576 pixels are not supported"},
    };
}

class DamagedPng : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPng, IsRefusedWithItsFault) {
    const DamagedCase& c = GetParam();
    try {
        image::DecodePng(Bytes(c.png));
        FAIL() << "decoded";
    } catch (const image::PngError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    if (c.headerToo) {
        try {
            image::ReadPngInfo(Bytes(c.png));
            FAIL() << "the header was read";
        } catch (const image::PngError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPng, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
