/*
 * Checks that a PNG is treated like a BMP of the same pixels, and that a PNG which cannot be used
 * is refused in exact words. PngInputTest writes each picture in both formats, runs the same
 * commands on both and compares the outputs, so its rows need no expected documents. PngFileTest
 * holds single cases, among them `info` and standard input. PngFaultTest feeds damaged bytes,
 * mostly made by altering a good picture or by joining chunks by hand.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "tests/support/png_chunks.h"
#include "tests/support/png_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;
using testsupport::PngImage;

// A PNG and the picture of the same pixels.
struct PngCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of letters,
    // digits or underscores.
    std::string name;
    PngImage png;
    // The expected colours row by row from the top, with alpha left out; written as a BMP to serve
    // as the reference.
    image::Bitmap picture;
};

void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

class PngInputTest : public testing::TestWithParam<PngCase>, public CliRunner {};

TEST_P(PngInputTest, GivesTheDocumentAndPixelsOfTheSameBmp) {
    const std::string png = writeFile("p.png", GetParam().png.bytes());
    const std::string bmp = writePicture("p.bmp", GetParam().picture);

    // The three commands compare the tile document, the decoded pixels and the colour table. "-o
    // -" sends the decoded picture to standard output, where it can be compared.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"convert"}, {"decode", "-o", "-"}, {"colors", "--csv"}}) {
        std::vector<std::string> fromPng = args;
        std::vector<std::string> fromBmp = args;
        // The picture goes in right after the command word: {"decode", "-o", "-"} becomes
        // {"decode", png, "-o", "-"}.
        fromPng.insert(fromPng.begin() + 1, png);
        fromBmp.insert(fromBmp.begin() + 1, bmp);

        const RunResult pngResult = run(fromPng);
        const RunResult bmpResult = run(fromBmp);

        EXPECT_EQ(pngResult.status, 0) << args[0] << ": " << pngResult.err;
        // Compared within the loop, so a difference is reported with the command that caused it.
        EXPECT_EQ(pngResult.out, bmpResult.out) << args[0];
    }
}

// Each value is cut to its low 8 bits, so the lists must stay within 0 to 255.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

const image::ColorValue Grey102 = 0x666666; // item 918 in the built-in pairs
const image::ColorValue Grey153 = 0x999999; // item 724
const image::ColorValue White = 0xFFFFFF;

// Fields a row leaves out keep their defaults: height 1, 8 bits, RGB. Samples below 8 bits are
// packed from the high end: in Grey1 the bits 1010 give white, black, white, black and the low
// four are padding; in Palette4 0x21 holds index 2, then 1, and the high half of 0x00 holds index
// 0. Rows with alpha expect the stored colour even where alpha is 0, since a plain convert does
// not drop such pixels. RgbInterlaced lists its samples in plain picture order.
INSTANTIATE_TEST_SUITE_P(
    ColorTypes, PngInputTest,
    testing::Values(
        PngCase{
            "Grey8",
            {.width = 3, .colorType = SPNG_COLOR_TYPE_GRAYSCALE, .samples = Bytes({0, 102, 153})},
            Picture(3, 1, {Item101, Grey102, Grey153})},
        PngCase{"Grey1",
                {.width = 4,
                 .colorType = SPNG_COLOR_TYPE_GRAYSCALE,
                 .bitDepth = 1,
                 .samples = Bytes({0b10100000})},
                Picture(4, 1, {White, Item101, White, Item101})},
        PngCase{"Rgb8",
                {.width = 2,
                 .height = 2,
                 .samples = Bytes({51, 0, 204, 255, 0, 0, 0, 102, 0, 1, 2, 3})},
                Picture(2, 2, {Item4608, Red, Item2767, image::MakeColorValue(1, 2, 3)})},
        PngCase{"RgbInterlaced",
                {.width = 3,
                 .height = 3,
                 .interlaced = true,
                 .samples = Bytes({51,  0,   204, 255, 0, 0,   0, 102, 0, 0, 0,  0, 51, 0,
                                   204, 255, 0,   0,   0, 102, 0, 0,   0, 0, 51, 0, 204})},
                Picture(3, 3,
                        {Item4608, Red, Item2767, Item101, Item4608, Red, Item2767, Item101,
                         Item4608})},
        PngCase{"RgbaWithTransparentPixels",
                {.width = 2,
                 .colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                 .samples = Bytes({51, 0, 204, 0, 255, 102, 0, 128})},
                Picture(2, 1, {Item4608, image::MakeColorValue(255, 102, 0)})},
        PngCase{"GreyAndAlpha",
                {.width = 2,
                 .colorType = SPNG_COLOR_TYPE_GRAYSCALE_ALPHA,
                 .samples = Bytes({102, 0, 153, 255})},
                Picture(2, 1, {Grey102, Grey153})},
        PngCase{"Palette8WithTransparency",
                {.width = 2,
                 .colorType = SPNG_COLOR_TYPE_INDEXED,
                 .samples = Bytes({1, 0}),
                 .palette = {{0, 0, 0, 255}, {51, 0, 204, 255}},
                 .transparentIndices = {0}},
                Picture(2, 1, {Item4608, Item101})},
        PngCase{"Palette4",
                {.width = 3,
                 .colorType = SPNG_COLOR_TYPE_INDEXED,
                 .bitDepth = 4,
                 .samples = Bytes({0x21, 0x00}),
                 .palette = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 102, 0, 255}}},
                Picture(3, 1, {Item2767, Red, Item101})}),
    [](const testing::TestParamInfo<PngCase>& info) { return info.param.name; });

class PngFileTest : public testing::Test, public CliRunner {};

// Six bytes are one pixel: three channels of two bytes each, with width and height left at 1.
TEST_F(PngFileTest, SixteenBitPicturesAreRefused) {
    const std::string png = writeFile(
        "deep.png", PngImage{.bitDepth = 16, .samples = Bytes({1, 2, 3, 4, 5, 6})}.bytes());

    const RunResult result = run({"convert", png});

    EXPECT_EQ(result.status, 1);
    // The refusal is the wanted result: bringing 16 bits down to 8 would round colours, and
    // colours are what tiles are matched by.
    EXPECT_EQ(result.err, "tilvrane-cli: " + png +
                              ": 16-bit PNG pictures are not supported; save it with 8 bits a "
                              "channel so that no colour is rounded.\n");
    EXPECT_EQ(result.out, "");
}

// The 24 samples are 2 x 3 pixels of 4 channels, each 7. Alpha is therefore 7 and not 0, which is
// why the last line counts 0 transparent pixels although an alpha channel is present.
TEST_F(PngFileTest, InfoSaysWhatAlphaMeans) {
    const std::string png =
        writeFile("a.png", PngImage{.width = 2,
                                    .height = 3,
                                    .colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                                    .samples = std::vector<std::uint8_t>(24, 7)}
                               .bytes());

    const RunResult result = run({"info", png});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "File:         " + png +
                              "\nFormat:       PNG\nWidth:        2\nHeight:       3\n"
                              "Bits:         8 a sample\nColour type:  RGBA\n"
                              "Alpha:        present: a pixel of alpha 0 is fully transparent, "
                              "others opaque\n"
                              "Interlaced:   no\n"
                              "Transparent:  0 pixels\n");
}

TEST_F(PngFileTest, ADamagedPngSaysSo) {
    // Joined from chunks because the header has to be wrong on its own: bit depth 3 is not one PNG
    // allows, while the signature and the chunk framing are in order.
    const std::string png = writeFile(
        "bad.png", testsupport::PngSignature() + testsupport::IhdrChunk(1, 1, 3, 0) +
                       testsupport::PngChunk("IDAT", testsupport::Zlib(std::string(2, '\0'))) +
                       testsupport::PngChunk("IEND", ""));
    // The length 17 is the 8 bytes of a correct signature and 9 more. A chunk takes at least 12
    // bytes, so the input ends before the first one is complete.
    const std::string cut = writeFile("cut.png", std::string("\x89PNG\r\n\x1a\n and more", 17));

    const RunResult result = run({"convert", png});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tilvrane-cli: " + png + ": PNG image is not valid: invalid bit depth.\n");
    EXPECT_EQ(run({"convert", cut}).err, "tilvrane-cli: " + cut + ": Stream read error.\n");
}

// What is wrong with a PNG is said in the words the BMP messages use, after the picture's name,
// and `info` checks what it shows.
struct PngFaultCase {
    std::string name;
    // The command word comes first; the test puts the picture's path right after it.
    std::vector<std::string> args;
    // The whole file as written to disk, damage included.
    std::string bytes;
    // Just the part after the picture's name; the test adds the program name, the path and the
    // final newline.
    std::string err;
};

void PrintTo(const PngFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class PngFaultTest : public testing::TestWithParam<PngFaultCase>, public CliRunner {};

TEST_P(PngFaultTest, IsNamed) {
    const std::string png = writeFile("p.png", GetParam().bytes);
    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin() + 1, png);

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 1);
    // An exact comparison, so a second message or a missing name would fail as well.
    EXPECT_EQ(result.err, "tilvrane-cli: " + png + ": " + GetParam().err + "\n");
    EXPECT_EQ(result.out, "");
}

// Works on its own copy. Flipping the lowest bit is certain to change the byte, whatever it held:
// 0x40 becomes 0x41 and 0x41 becomes 0x40. `at` must be below the size, as it is not checked.
std::string WithByteChanged(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

// A good picture from which rows below make their damaged ones, so that the damage is the single
// thing wrong with them.
const std::string Grey3x1 =
    PngImage{.width = 3, .colorType = SPNG_COLOR_TYPE_GRAYSCALE, .samples = Bytes({1, 2, 3})}
        .bytes();
// Byte 32 is the last of the IHDR chunk's CRC.
constexpr std::size_t IhdrCrc = 32;

// IhdrCrc is 8 bytes of signature, 4 of length, 4 of type, 13 of data and 4 of CRC, 33 in all, so
// the last has index 32. CutShort removes 20 bytes: the 12 of the IEND chunk and 8 before it.
// OverThePixelLimit claims 16384 x 16385 = 268,451,840 pixels in its header while carrying a
// single byte of data. PaletteIndexPastItsEnd has two colours, indices 0 and 1, so index 2 is the
// first one outside.
INSTANTIATE_TEST_SUITE_P(
    Faults, PngFaultTest,
    testing::Values(
        PngFaultCase{"OverThePixelLimit",
                     {"convert"},
                     testsupport::PngSignature() + testsupport::IhdrChunk(16384, 16385, 8, 0) +
                         testsupport::PngChunk("IDAT", testsupport::Zlib(std::string(1, '\0'))) +
                         testsupport::PngChunk("IEND", ""),
                     "System Error.  Code: 12.\nCannot allocate memory."},
        PngFaultCase{"HeaderChecksumInInfo",
                     {"info"},
                     WithByteChanged(Grey3x1, IhdrCrc),
                     "PNG image is not valid: the CRC of the IHDR chunk does not match its bytes."},
        PngFaultCase{"HeaderChecksumInConvert",
                     {"convert"},
                     WithByteChanged(Grey3x1, IhdrCrc),
                     "PNG image is not valid: the CRC of the IHDR chunk does not match its bytes."},
        PngFaultCase{
            "CutShort", {"convert"}, Grey3x1.substr(0, Grey3x1.size() - 20), "Stream read error."},
        PngFaultCase{"PaletteIndexPastItsEnd",
                     {"convert"},
                     PngImage{.width = 2,
                              .colorType = SPNG_COLOR_TYPE_INDEXED,
                              .samples = Bytes({1, 2}),
                              .palette = {{0, 0, 0, 255}, {51, 0, 204, 255}}}
                         .bytes(),
                     "PNG image is not valid: a pixel names palette entry 2, past the palette's 2 "
                     "colours."}),
    [](const testing::TestParamInfo<PngFaultCase>& info) { return info.param.name; });

TEST_F(PngFileTest, StandardInputMayHoldAPng) {
    const PngImage png{.width = 2, .samples = Bytes({51, 0, 204, 255, 0, 0})};
    // Names the file that run() offers as standard input, so it has to be set before the run.
    m_environment.standardInput = writeFile("in.png", png.bytes());
    const std::string bmp = writePicture("p.bmp", Picture(2, 1, {Item4608, Red}));

    const RunResult fromInput = run({"convert", "-"});

    EXPECT_EQ(fromInput.status, 0) << fromInput.err;
    // The reference is the same two pixels read from a BMP by name.
    EXPECT_EQ(fromInput.out, run({"convert", bmp}).out);
}

} // namespace
} // namespace clitest
