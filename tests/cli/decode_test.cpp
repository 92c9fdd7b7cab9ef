/*
 * Runs the "decode" command and compares the PPM it writes with one that Ppm builds from the same
 * pixels. One picture is encoded as several kinds of BMP, all of which must give the same bytes.
 * Further tests cover standard output, failures that must keep an older file, and very tall or
 * very wide pictures, whose output goes into a WriteCounter that measures the writes and stores
 * nothing.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "tests/support/file_size_limit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <streambuf>

namespace clitest {
namespace {

// The binary PPM of a picture: header, then red, green and blue of every pixel in scan order.
std::string Ppm(const image::Bitmap& picture) {
    std::string bytes = "P6\n" + std::to_string(picture.width()) + " " +
                        std::to_string(picture.height()) + "\n255\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const image::ColorValue color = picture.pixel(x, y);
            // Red is the lowest byte of a colour value, so taking the bytes from the low end up
            // gives the order PPM wants.
            bytes += static_cast<char>(color & 0xFF);
            bytes += static_cast<char>((color >> 8) & 0xFF);
            bytes += static_cast<char>((color >> 16) & 0xFF);
        }
    }
    return bytes;
}

const image::Bitmap& KindsPicture() {
    // At most seven colours fit the 16 entries of a 4-bit table. The odd width makes rows end in
    // padding, 15 bytes filled up to 16 at 24 bits, and the repeated Reds and Blues give
    // run-length coding something to join.
    static const image::Bitmap picture = Picture(5, 3,
                                                 {Item4608, Red, Red, Red, Blue,               //
                                                  Green, Item101, Item4608, Item724, Item2767, //
                                                  Blue, Blue, Blue, Blue, Red});
    return picture;
}

// A BMP file of KindsPicture, which every kind holds without loss.
struct KindCase {
    std::string name;
    std::string bytes;
};

KindCase Kind(std::string name, const testsupport::BmpKind& kind) {
    return {std::move(name), testsupport::AsString(testsupport::EncodeBmp(KindsPicture(), kind))};
}

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeKindTest : public testing::TestWithParam<KindCase>, public CliRunner {};

TEST_P(DecodeKindTest, WritesThePixelsAsRead) {
    const std::string file = writeFile("p.bmp", GetParam().bytes);

    const RunResult result = run({"decode", file, "-o", path("p.ppm")});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(testsupport::ReadAll(path("p.ppm")), Ppm(KindsPicture()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodeKindTest,
    testing::Values(Kind("Rgb24BottomUp", {}), Kind("Rgb24TopDown", {.topDown = true}),
                    Kind("Indexed4", {.bitsPerPixel = 4}),
                    Kind("Rle8", {.bitsPerPixel = 8, .compression = testsupport::BmpRle8}),
                    Kind("Bitfields32", {.bitsPerPixel = 32,
                                         .compression = testsupport::BmpBitfields,
                                         .masks = {0xFF0000, 0xFF00, 0xFF}}),
                    Kind("CoreHeader8", {.headerSize = 12, .bitsPerPixel = 8})),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

class DecodeTest : public testing::Test, public CliRunner {};

TEST_F(DecodeTest, ADashWritesToStandardOutput) {
    const image::Bitmap picture = Picture(2, 1, {Item4608, Red});

    const RunResult result = run({"decode", writePicture("p.bmp", picture), "-o", "-"});

    EXPECT_EQ(result.status, 0);
    // The length is passed because the pixels contain zero bytes, at which a plain literal would
    // end: 11 bytes of header and 6 of pixels.
    EXPECT_EQ(result.out, std::string("P6\n2 1\n255\n\x33\x00\xCC\xFF\x00\x00", 17));
}

TEST_F(DecodeTest, FailuresLeaveTheOldFileWhole) {
    writeFile("p.ppm", "an older picture");
    const std::string empty = writeFile("empty.bmp", "");
    const std::string bad = writeFile("bad.bmp", "GIF89a, which is no bitmap at all");
    // Becomes 12000 bytes of pixels in the output, well over the limit of 4096 set below. The file
    // itself is written before that limit applies, as it would not fit either.
    const std::string wide =
        writePicture("wide.bmp", Picture(4000, 1, std::vector<image::ColorValue>(4000, Red)));

    const RunResult noPixels = run({"decode", empty, "-o", path("p.ppm")});
    const RunResult invalid = run({"decode", bad, "-o", path("p.ppm")});
    RunResult halfWritten;
    {
        const testsupport::FileSizeLimit limit(4096);
        halfWritten = run({"decode", wide, "-o", path("p.ppm")});
    }

    EXPECT_EQ(noPixels.status, 1);
    EXPECT_EQ(noPixels.err,
              "tilvrane-cli: The picture \"" + empty + "\" has no pixels to convert.\n");
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err, "tilvrane-cli: " + bad + ": Bitmap image is not valid.\n");
    EXPECT_EQ(halfWritten.status, 1);
    EXPECT_EQ(halfWritten.err, "tilvrane-cli: Stream write error.\n");
    EXPECT_EQ(testsupport::ReadAll(path("p.ppm")), "an older picture");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"app", "bad.bmp", "empty.bmp", "p.ppm", "wide.bmp"}));
}

// Counts the writes that reach it, and keeps only their sizes.
class WriteCounter : public std::streambuf {
public:
    int writes() const { return m_writes; }
    std::streamsize largest() const { return m_largest; }
    std::streamsize bytes() const { return m_bytes; }

protected:
    // Returning the full count tells the stream that the write succeeded. The buffer has no put
    // area, so a block written to it arrives here directly and is not merged with others.
    std::streamsize xsputn(const char*, std::streamsize count) override {
        ++m_writes;
        m_largest = std::max(m_largest, count);
        m_bytes += count;
        return count;
    }
    // A single character counts as a write of one byte. The result must differ from end-of-file,
    // which would signal failure, and not_eof ensures that.
    int_type overflow(int_type c) override {
        xsputn(nullptr, 1);
        return traits_type::not_eof(c);
    }

private:
    int m_writes = 0;
    std::streamsize m_largest = 0;
    std::streamsize m_bytes = 0;
};

struct ShapeCase {
    std::string name;
    int width;
    int height;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeShapeTest : public testing::TestWithParam<ShapeCase>, public CliRunner {};

// A few bytes of run-length data make a picture of any shape, all of colour-table entry 0; the
// pixels go out in writes of a bounded size, however many rows they have and however long.
TEST_P(DecodeShapeTest, WritesInPiecesOfABoundedSize) {
    const ShapeCase& c = GetParam();
    testsupport::BmpFields fields;
    fields.width = c.width;
    fields.height = c.height;
    fields.bitsPerPixel = 8;
    fields.compression = testsupport::BmpRle8;
    fields.colorTable = {Red};
    fields.colorsUsed = 1;
    // The data holds the end mark and no pixels, so a file this small stands for millions of them.
    fields.pixels = {0, testsupport::RleEndOfBitmap};
    const std::string file = writeFile("p.bmp", testsupport::AsString(fields.bytes()));
    WriteCounter counter;
    std::ostream out(&counter);
    std::ostringstream err;

    // Calls the program's entry point directly, so that the output reaches the counter and up to
    // 48 million bytes need not be kept.
    const int status = cli::run({"decode", file, "-o", "-"}, out, err, m_environment);

    constexpr std::streamsize MiB = 1 << 20;
    const std::string header =
        "P6\n" + std::to_string(c.width) + " " + std::to_string(c.height) + "\n255\n";
    const std::streamsize pixelBytes = std::streamsize{3} * c.width * c.height;
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(counter.bytes(), static_cast<std::streamsize>(header.size()) + pixelBytes);
    EXPECT_LE(counter.largest(), MiB);
    // Allows about one write for each half MiB, plus two. For 48000000 bytes that is 2 + 91 = 93
    // writes, so writes of a few bytes each would fail here, while the check above rules out a
    // single huge one.
    EXPECT_LE(counter.writes(), 2 + pixelBytes / (MiB / 2));
}

// The tall shape would expose a write for each row, 16 million of them; the wide one would expose
// a whole row of 12000000 bytes sent at once.
INSTANTIATE_TEST_SUITE_P(Shapes, DecodeShapeTest,
                         testing::Values(ShapeCase{"OneBy16000000", 1, 16000000},
                                         ShapeCase{"FourMillionByOne", 4000000, 1}),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace clitest
