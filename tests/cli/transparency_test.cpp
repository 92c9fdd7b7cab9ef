#include "cli_runner.h"
#include "golden_cases.h"

#include "tests/support/png_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace clitest {
namespace {

using ::testing::HasSubstr;
using testsupport::BmpFields;
using testsupport::PngImage;

const image::ColorValue Grey200 = 0xC8C8C8;
const image::ColorValue White = 0xFFFFFF;

// A 2 x 2 picture file whose pixels 2 and 4 (in scan order) are fully transparent over black, the
// colour of item 101; `stored` holds the colours as stored, `holes` the same with the two
// transparent pixels red, which no built-in pair holds.
struct TransparentCase {
    std::string name;
    // The encoded bytes of the picture, PNG or BMP.
    std::string file;
    std::vector<image::ColorValue> stored;
    std::vector<image::ColorValue> holes;
};

void PrintTo(const TransparentCase& c, std::ostream* os) {
    *os << c.name;
}

// A BMP of 32-bit pixels given as 0xAARRGGBB, rows top-down, with bit fields and an alpha mask in
// a version 5 header.
std::string Argb32Bmp(int width, int height, const std::vector<std::uint32_t>& argb) {
    // A negative height marks the rows as stored top-down, so `argb` goes in as given. Pixels of 4
    // bytes fill each row to a multiple of 4, so no padding is needed. The fourth mask is what
    // makes the top byte count as alpha.
    BmpFields fields{.headerSize = 124,
                     .width = width,
                     .height = -height,
                     .bitsPerPixel = 32,
                     .compression = testsupport::BmpBitfields,
                     .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                     .colorTable = {},
                     .pixels = {},
                     .pixelOffset = {}};
    for (std::uint32_t pixel : argb) {
        BmpFields::Put32(fields.pixels, pixel);
    }
    return testsupport::AsString(fields.bytes());
}

// A BMP of 16-bit pixels, one alpha bit over 5-5-5, given as stored, rows top-down.
std::string Argb16Bmp(int width, int height, const std::vector<std::uint16_t>& pixels) {
    // The header of 56 bytes has room for the alpha mask. The rows used here are 2 pixels of 2
    // bytes, which is the multiple of 4 a BMP row needs. As an example, 0xFC00 is the alpha bit
    // 0x8000 and full red 0x7C00.
    BmpFields fields{.headerSize = 56,
                     .width = width,
                     .height = -height,
                     .bitsPerPixel = 16,
                     .compression = testsupport::BmpBitfields,
                     .masks = {0x7C00, 0x03E0, 0x001F, 0x8000},
                     .colorTable = {},
                     .pixels = {},
                     .pixelOffset = {}};
    for (std::uint16_t pixel : pixels) {
        BmpFields::Put16(fields.pixels, pixel);
    }
    return testsupport::AsString(fields.bytes());
}

// Each int is converted to a byte, so values must stay within 0 to 255.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    return {values.begin(), values.end()};
}

// The line of `stats` that starts with `start`.
std::string StatLine(const std::string& stats, const std::string& start) {
    // Takes the text from the first place `start` is found up to the next newline, without the
    // newline. If the last line has none, the count is larger than what remains and substr stops
    // at the end. A missing line gives an empty string.
    const std::size_t at = stats.find(start);
    return at == std::string::npos ? std::string() : stats.substr(at, stats.find('\n', at) - at);
}

class TransparencyTest : public testing::TestWithParam<TransparentCase>, public CliRunner {
protected:
    // Runs a command for its standard output. EXPECT records a failed reference run here, where
    // its error text is still at hand, and lets the calling test go on.
    std::string document(const std::vector<std::string>& args) const {
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }
};

// The words shared by the warning, the statistics, `info` and `colors`. It speaks of 2 pixels and
// black because each case has two transparent pixels stored as black.
constexpr const char* Fate =
    "converted as the colour stored under them: 2 as #000000 into tiles of item 101";

TEST_P(TransparencyTest, DefaultConvertsTheStoredColourAndWarns) {
    // The ending .pic fits neither format, so PNG and BMP cases alike must be recognised by their
    // content.
    const std::string file = writeFile("t.pic", GetParam().file);
    const std::string stored = writePicture("stored.bmp", Picture(2, 2, GetParam().stored));

    const RunResult result = run({"convert", file, "--stats"});

    EXPECT_EQ(result.status, 0) << result.err;
    // --stats writes to standard error, so standard output is still the bare document and can be
    // compared with a plain run.
    EXPECT_EQ(result.out, document({"convert", stored}));
    EXPECT_THAT(result.err,
                HasSubstr("tilvrane-cli: warning: " + file + ": fully transparent pixels: 2, " +
                          Fate + "; --transparent skip makes no tile for them\n"));
    // The leading newline ties the match to the start of a line of the statistics, so the warning,
    // which uses the same words, cannot satisfy it.
    EXPECT_THAT(result.err,
                HasSubstr(std::string("\nFully transparent pixels: 2, ") + Fate + "\n"));
}

TEST_P(TransparencyTest, SkipMakesNoTileForExactlyThosePixels) {
    const std::string file = writeFile("t.pic", GetParam().file);
    // Red has no pair, so it makes no tile: the same result that skipping must give at those two
    // places.
    const std::string holes = writePicture("holes.bmp", Picture(2, 2, GetParam().holes));

    const RunResult result = run({"convert", file, "--transparent", "skip", "--stats"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, document({"convert", holes}));
    EXPECT_THAT(result.err, HasSubstr("Fully transparent pixels: 2, skipped, no tile\n"));
    EXPECT_THAT(result.err, ::testing::Not(HasSubstr("warning")));
    // Skipped pixels are not counted as unmatched.
    const std::string stored = writePicture("stored.bmp", Picture(2, 2, GetParam().stored));
    // The reference is `stored`, not `holes`. In PngRgba `stored` has one unmatched pixel, the
    // visible red one, while `holes` has three. Equal lines show that the two skipped pixels were
    // not added.
    EXPECT_EQ(StatLine(result.err, "Unmatched pixels: "),
              StatLine(run({"convert", stored, "--stats"}).err, "Unmatched pixels: "));
}

TEST_P(TransparencyTest, InfoAndColorsCountThem) {
    const std::string file = writeFile("t.pic", GetParam().file);

    const RunResult info = run({"info", file});
    const RunResult colors = run({"colors", file});

    EXPECT_EQ(info.status, 0) << info.err;
    // `info` states the count and the fate on one line, and points to the option that changes it.
    EXPECT_THAT(info.out, HasSubstr(std::string("Transparent:  2 pixels, ") + Fate +
                                    "; convert --transparent skip makes no tile for them\n"));
    EXPECT_EQ(colors.status, 0) << colors.err;
    // `colors` puts this on standard error, apart from its table on standard output.
    EXPECT_THAT(colors.err, HasSubstr(std::string("fully transparent pixels: 2, ") + Fate));

    // Standard input gives the same answer.
    m_environment.standardInput = file;
    const RunResult infoOfInput = run({"info", "-"});
    EXPECT_EQ(infoOfInput.status, 0) << infoOfInput.err;
    // Comparing from the first newline on leaves out the File line, which differs between a path
    // and standard input.
    EXPECT_EQ(infoOfInput.out.substr(infoOfInput.out.find('\n')),
              info.out.substr(info.out.find('\n')));
}

// Several cases hold a near miss that must stay visible: alpha 128 in PngRgba, alpha 1 in
// Bmp32WithAlphaMask, and a set alpha bit over black or red elsewhere. In
// PngPaletteWithTransparency entry 1 has alpha 0, and entry 2 is just as black but has no alpha
// value, so it is opaque; pixel 3 uses it and keeps its tile. Where a transparent colour is given
// instead, pixels match by value, so each black one is transparent.
INSTANTIATE_TEST_SUITE_P(
    Files, TransparencyTest,
    testing::Values(TransparentCase{"PngRgba",
                                    PngImage{.width = 2,
                                             .height = 2,
                                             .colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                                             // Alpha 128 is not fully transparent.
                                             .samples = Bytes({51, 0, 204, 255, 0, 0, 0, 0, //
                                                               255, 0, 0, 128, 0, 0, 0, 0})}
                                        .bytes(),
                                    {Item4608, Item101, Red, Item101},
                                    {Item4608, Red, Red, Red}},
                    TransparentCase{"PngGreyAndAlpha",
                                    PngImage{.width = 2,
                                             .height = 2,
                                             .colorType = SPNG_COLOR_TYPE_GRAYSCALE_ALPHA,
                                             .samples = Bytes({200, 255, 0, 0, 0, 255, 0, 0})}
                                        .bytes(),
                                    {Grey200, Item101, Item101, Item101},
                                    {Grey200, Red, Item101, Red}},
                    TransparentCase{
                        "PngPaletteWithTransparency",
                        PngImage{.width = 2,
                                 .height = 2,
                                 .colorType = SPNG_COLOR_TYPE_INDEXED,
                                 .samples = Bytes({0, 1, 2, 1}),
                                 .palette = {{51, 0, 204, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}},
                                 .transparentIndices = {255, 0}}
                            .bytes(),
                        {Item4608, Item101, Item101, Item101},
                        {Item4608, Red, Item101, Red}},
                    TransparentCase{
                        "PngRgbWithTransparentColour",
                        PngImage{.width = 2,
                                 .height = 2,
                                 .samples = Bytes({51, 0, 204, 0, 0, 0, 255, 0, 0, 0, 0, 0}),
                                 .transparentColor = {0, 0, 0}}
                            .bytes(),
                        {Item4608, Item101, Red, Item101},
                        {Item4608, Red, Red, Red}},
                    TransparentCase{"PngGreyWithTransparentGrey",
                                    PngImage{.width = 2,
                                             .height = 2,
                                             .colorType = SPNG_COLOR_TYPE_GRAYSCALE,
                                             .samples = Bytes({200, 0, 255, 0}),
                                             .transparentColor = {0}}
                                        .bytes(),
                                    {Grey200, Item101, White, Item101},
                                    {Grey200, Red, White, Red}},
                    TransparentCase{
                        "Bmp32WithAlphaMask",
                        Argb32Bmp(2, 2, {0xFF3300CC, 0x00000000, 0x01FF0000, 0x00000000}),
                        {Item4608, Item101, Red, Item101},
                        {Item4608, Red, Red, Red}},
                    TransparentCase{"Bmp16WithAlphaBit",
                                    Argb16Bmp(2, 2, {0xFFFF, 0x0000, 0xFC00, 0x0000}),
                                    {White, Item101, Red, Item101},
                                    {White, Red, Red, Red}}),
    [](const testing::TestParamInfo<TransparentCase>& info) { return info.param.name; });

class TransparentBatchTest : public testing::Test, public CliRunner {};

// A picture that may hold transparent pixels is read whole to count them, by name and on standard
// input alike: one whose pixels are cut short fails the same way from both.
class TransparentInfoTest : public testing::Test, public CliRunner {};

TEST_F(TransparentInfoTest, APictureCutInItsPixelsFailsByNameAndOnStandardInput) {
    // The samples are all 7, alpha too, so no pixel here is transparent; it is the presence of an
    // alpha channel that calls for reading the pixels.
    std::string png = PngImage{.width = 64,
                               .height = 64,
                               .colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                               .samples = std::vector<std::uint8_t>(64 * 64 * 4, 7)}
                          .bytes();
    // Cutting the encoded file, not the samples, leaves a picture that announces 64 x 64 pixels
    // and ends too early.
    png.resize(png.size() / 2);
    const std::string file = writeFile("cut.png", png);
    m_environment.standardInput = file;

    const RunResult byName = run({"info", file});
    const RunResult onInput = run({"info", "-"});

    const std::string byNamePrefix = "tilvrane-cli: " + file + ": ";
    const std::string onInputPrefix = "tilvrane-cli: standard input: ";
    EXPECT_EQ(byName.status, 1);
    EXPECT_EQ(byName.out, "");
    // ASSERT, because the last line cuts this prefix off: substr throws when the start lies past
    // the end of the string.
    ASSERT_EQ(byName.err.substr(0, byNamePrefix.size()), byNamePrefix);
    EXPECT_EQ(onInput.status, byName.status);
    EXPECT_EQ(onInput.out, byName.out);
    // After the differing names, the rest of the message must be the same.
    EXPECT_EQ(onInput.err, onInputPrefix + byName.err.substr(byNamePrefix.size()));
}

TEST_F(TransparentBatchTest, WarnsPerPictureAndSkips) {
    const std::string file =
        writeFile("t.png", PngImage{.width = 2,
                                    .colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                                    .samples = Bytes({51, 0, 204, 255, 0, 0, 0, 0})}
                               .bytes());
    // The same colours as the PNG, without alpha. It is the second picture of the batch and also
    // the reference for converting the stored colours.
    const std::string opaque = writePicture("o.bmp", Picture(2, 1, {Item4608, Item101}));
    // Red in place of the transparent pixel makes no tile, so this is the reference for skipping.
    const std::string holes = writePicture("h.bmp", Picture(2, 1, {Item4608, Red}));

    const RunResult converted = run({"convert", file, opaque, "--output-dir", path("a")});
    const RunResult skipped =
        run({"convert", file, opaque, "--output-dir", path("b"), "--transparent", "skip"});

    EXPECT_EQ(converted.status, 0) << converted.err;
    // The whole text is compared: one warning naming the PNG, and none for the opaque picture
    // beside it.
    EXPECT_EQ(converted.err, "tilvrane-cli: warning: " + file +
                                 ": fully transparent pixels: 1, converted as the colour stored "
                                 "under them: 1 as #000000 into tiles of item 101; --transparent "
                                 "skip makes no tile for them\n");
    EXPECT_EQ(skipped.status, 0) << skipped.err;
    // Skipping was asked for, so there is nothing left to warn about.
    EXPECT_EQ(skipped.err, "");
    // A batch names each document after its picture, t.png giving t.xml. The content must equal
    // what a single conversion writes to standard output.
    EXPECT_EQ(testsupport::ReadAll(path("b/t.xml")), run({"convert", holes}).out);
    EXPECT_EQ(testsupport::ReadAll(path("a/t.xml")), run({"convert", opaque}).out);
}

TEST_F(TransparentBatchTest, TransparentTakesOnlyItsWords) {
    // The picture p.png is not written. The unknown word is refused while the arguments are read,
    // with status 2, where troubles with a picture itself end with 1.
    const RunResult result = run({"convert", path("p.png"), "--transparent", "drop"});

    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr("--transparent"));
}

class AlphaZeroEverywhereTest : public testing::Test, public CliRunner {};

// Programs that leave the alpha channel unset write 0 everywhere, meaning opaque.
TEST_F(AlphaZeroEverywhereTest, CountsNoTransparentPixel) {
    // Both pixels have alpha 0, unlike Bmp32WithAlphaMask, where others have a higher alpha. That
    // difference decides whether a 0 means transparent.
    const std::string file = writeFile("a.bmp", Argb32Bmp(2, 1, {0x003300CC, 0x00000000}));
    const std::string stored = writePicture("stored.bmp", Picture(2, 1, {Item4608, Item101}));

    const RunResult skipped = run({"convert", file, "--transparent", "skip", "--stats"});
    const RunResult info = run({"info", file});

    EXPECT_EQ(skipped.status, 0) << skipped.err;
    // Even with skip, both pixels get their tiles, the black one included.
    EXPECT_EQ(skipped.out, run({"convert", stored}).out);
    // The line is still printed with a count of 0, so the statistics keep their shape.
    EXPECT_THAT(skipped.err, HasSubstr("Fully transparent pixels: 0, skipped, no tile\n"));
    // `info` still shows the alpha mask: the channel is declared, but no pixel counts as
    // transparent.
    EXPECT_THAT(info.out, HasSubstr("Alpha mask:   0xFF000000\nTransparent:  0 pixels\n"));
}

} // namespace
} // namespace clitest
