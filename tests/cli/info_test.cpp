/*
 * Checks the text that the info command prints for BMP files with several kinds of header, and its
 * error messages. Info encodes one fixed picture in a given variant and couples the bytes with the
 * expected lines; the parameterised test writes those bytes to a file, runs the command and
 * compares the full output. The fixture without parameters covers a file of zero bytes and input
 * that cannot be read as a BMP.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include <gtest/gtest.h>

namespace clitest {
namespace {

// A BMP file and the lines `info` shows for it after the "File:" line.
struct InfoCase {
    std::string name;
    std::string bytes;
    // Has to end in a line feed, since the test appends nothing after it.
    std::string lines;
};

// A picture of 3 x 2 pixels in three colours, written as `kind`.
InfoCase Info(std::string name, const testsupport::BmpKind& kind, std::string lines) {
    // Six pixels in three distinct colours, which is why the 8-bit case expects 3 colours.
    const image::Bitmap picture = Picture(3, 2, {Red, Green, Blue, Blue, Red, Red});
    return {std::move(name), testsupport::AsString(testsupport::EncodeBmp(picture, kind)),
            std::move(lines)};
}

void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoTest : public testing::TestWithParam<InfoCase>, public CliRunner {};

TEST_P(InfoTest, ShowsWhatTheHeadersSay) {
    const std::string file = writeFile("p.bmp", GetParam().bytes);

    const RunResult result = run({"info", file});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "File:         " + file + "\n" + GetParam().lines);
    EXPECT_EQ(result.err, "");
}

// Core4 expects 16 colours because a 12-byte core header has no field for a colour count, which
// leaves the full table of 2 to the power of 4 entries. The masks of Bitfields16 split a pixel
// into 5 bits of red, 6 of green and 5 of blue. A top-down BMP stores its height as a negative
// number, yet the height shown stays 2. The last case declares a header of 70000 bytes, more than
// 16 bits can count, and still expects the usual fields.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InfoTest,
    testing::Values(Info("Rgb24", {},
                         "Header:       info, 40 bytes\nWidth:        3\nHeight:       2\n"
                         "Bits:         24\nCompression:  none\nColours:      0\n"
                         "Row order:    bottom-up\n"),
                    Info("Rle8", {.bitsPerPixel = 8, .compression = testsupport::BmpRle8},
                         "Header:       info, 40 bytes\nWidth:        3\nHeight:       2\n"
                         "Bits:         8\nCompression:  rle8\nColours:      3\n"
                         "Row order:    bottom-up\n"),
                    Info("Core4", {.headerSize = 12, .bitsPerPixel = 4},
                         "Header:       core, 12 bytes\nWidth:        3\nHeight:       2\n"
                         "Bits:         4\nCompression:  none\nColours:      16\n"
                         "Row order:    bottom-up\n"),
                    Info("Bitfields16",
                         {.bitsPerPixel = 16,
                          .compression = testsupport::BmpBitfields,
                          .masks = {0xF800, 0x07E0, 0x001F}},
                         "Header:       info, 40 bytes\nWidth:        3\nHeight:       2\n"
                         "Bits:         16\nCompression:  bitfields\nColours:      0\n"
                         "Row order:    bottom-up\n"),
                    Info("Extended32TopDown",
                         {.headerSize = 108, .bitsPerPixel = 32, .topDown = true},
                         "Header:       extended, 108 bytes\nWidth:        3\nHeight:       2\n"
                         "Bits:         32\nCompression:  none\nColours:      0\n"
                         "Row order:    top-down\n"),
                    Info("HeaderPastTheFirstRead", {.headerSize = 70000},
                         "Header:       extended, 70000 bytes\nWidth:        3\nHeight:       2\n"
                         "Bits:         24\nCompression:  none\nColours:      0\n"
                         "Row order:    bottom-up\n")),
    [](const testing::TestParamInfo<InfoCase>& info) { return info.param.name; });

class InfoFileTest : public testing::Test, public CliRunner {};

// Zero bytes count as a picture of 0 x 0 rather than as an error, so the status is 0, and the
// lines for bits, compression, colours and row order are left out.
TEST_F(InfoFileTest, AZeroByteFileIsAnEmptyPicture) {
    const std::string file = writeFile("empty.bmp", "");

    const RunResult result = run({"info", file});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "File:         " + file +
                              "\nHeader:       none; a 0-byte file reads as an empty picture\n"
                              "Width:        0\nHeight:       0\n");
}

TEST_F(InfoFileTest, FailuresUseTheLoadersMessages) {
    const RunResult missing = run({"info", path("none.bmp")});
    // BM is the right signature for a BMP, so this file fails by its length alone: it ends after
    // two bytes, before the header does.
    const RunResult shortFile = run({"info", writeFile("short.bmp", "BM")});
    const RunResult notBmp = run({"info", writeFile("text.bmp", "hello, this is no picture")});
    // Has to come after the run above, which writes text.bmp. The lambda sets standard input just
    // before its own run, so the three earlier runs do not see the change.
    const RunResult notBmpOnInput = [&] {
        m_environment.standardInput = path("text.bmp");
        return run({"info", "-"});
    }();

    EXPECT_EQ(missing.status, 1);
    // The message about a file that cannot be opened quotes the path itself; the messages about
    // content get the path, or the words "standard input", put in front.
    EXPECT_EQ(missing.err, "tilvrane-cli: Cannot open file \"" + path("none.bmp") +
                               "\". No such file or directory.\n");
    EXPECT_EQ(shortFile.status, 1);
    EXPECT_EQ(shortFile.err, "tilvrane-cli: " + path("short.bmp") + ": Stream read error.\n");
    EXPECT_EQ(notBmp.status, 1);
    EXPECT_EQ(notBmp.err, "tilvrane-cli: " + path("text.bmp") + ": Bitmap image is not valid.\n");
    EXPECT_EQ(notBmpOnInput.err, "tilvrane-cli: standard input: Bitmap image is not valid.\n");
    EXPECT_EQ(missing.out + shortFile.out + notBmp.out, "");
}

} // namespace
} // namespace clitest
