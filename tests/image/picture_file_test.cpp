/*
 * Checks that a picture read from a pipe, which gives its bytes only once, comes out as it does
 * from a regular file. The parameterized tests put the same bytes into a file and a FIFO, with a
 * thread at the writing end because opening a FIFO waits for its other end. One compares headers
 * and pixels taken in a single reading, the other the picture or error text of many BMP kinds. The
 * last test limits the memory that decoding a piped BMP may take.
 */
#include "image/picture_file.h"

#include "tests/image/address_space_limit.h"
#include "tests/image/pattern_picture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png_chunks.h"
#include "tests/support/temp_dir.h"

#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace {

// A thread that writes `bytes` into the FIFO `fifo`, meeting a reader that closes its end early
// with an error rather than a signal.
std::thread WriteFifo(const std::string& fifo, const std::string& bytes) {
    // `bytes` is captured by reference, so it must outlive the thread; the callers pass the test
    // parameter and join before they return. The path is copied.
    return std::thread([fifo, &bytes] {
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        // The mask holds for this thread alone. That is enough, since SIGPIPE goes to the thread
        // whose write failed, and the write then returns EPIPE.
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        testsupport::WriteAll(fifo, bytes);
    });
}

// Headers and pixels come from one reading, so that a pipe gives what the file gives; the pixels
// only when asked for once the headers are seen.
struct ContentsCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only characters
    // GoogleTest allows there.
    const char* name;
    std::string bytes;
};

// Without this GoogleTest would print a failing parameter as the raw bytes of the struct.
void PrintTo(const ContentsCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadPictureFileTest : public testing::TestWithParam<ContentsCase> {};

TEST_P(ReadPictureFileTest, APipeGivesTheHeadersAndPixelsOfTheFile) {
    testsupport::TempDir dir;
    const std::string file = dir.file("p");
    testsupport::WriteAll(file, GetParam().bytes);
    // A regular file can be opened twice, so the expected header and pixels come from two separate
    // calls; the pipe below must give both in one.
    const image::PictureHeader header = image::ReadPictureFileHeader(file);
    const image::Bitmap pixels = image::LoadPictureFile(file, image::Transparency::Keep);

    for (const bool withPixels : {true, false}) {
        SCOPED_TRACE(withPixels ? "with pixels" : "headers only");
        // Each round needs a name of its own, because mkfifo fails on one that exists.
        const std::string fifo = dir.file(withPixels ? "with" : "without");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // A reader of the headers only leaves the rest unread: the writer then meets a closed pipe.
        std::thread writer = WriteFifo(fifo, GetParam().bytes);
        int asked = 0;
        const image::PictureContents contents = image::ReadPictureFile(
            fifo, image::Transparency::Keep, [&](const image::PictureHeader& seen) {
                // Counted to show that the caller is asked exactly once, whether or not it wants
                // the pixels.
                ++asked;
                EXPECT_EQ(seen.bmp.has_value(), header.bmp.has_value());
                EXPECT_EQ(seen.png.has_value(), header.png.has_value());
                return withPixels;
            });
        // Joined before the checks: a failed ASSERT returns from the test, and destroying a thread
        // that is still joinable ends the process.
        writer.join();

        EXPECT_EQ(asked, 1);
        EXPECT_EQ(contents.header.bmp.has_value(), header.bmp.has_value());
        EXPECT_EQ(contents.header.png.has_value(), header.png.has_value());
        ASSERT_EQ(contents.pixels.has_value(), withPixels);
        if (withPixels) {
            EXPECT_TRUE(*contents.pixels == pixels);
        }
    }
}

// The PNG is one row of two RGBA pixels, 8 bytes in all. The second has alpha 0, so the comparison
// also covers a fully transparent pixel under Transparency::Keep.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadPictureFileTest,
    testing::Values(ContentsCase{"Bmp", testsupport::AsString(testsupport::EncodeBmp(
                                            imagetest::PatternPicture(300, 200, 50), {}))},
                    ContentsCase{
                        "PngWithAlpha",
                        testsupport::PngSignature() + testsupport::IhdrChunk(2, 1, 8, 6) +
                            testsupport::PngChunk("IDAT", testsupport::Zlib(testsupport::FilterNone(
                                                              {1, 2, 3, 255, 4, 5, 6, 0}, 8))) +
                            testsupport::PngChunk("IEND", "")}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// A BMP on a pipe is decoded as its file is, rows decoded as they arrive.
struct PipedBmpCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const PipedBmpCase& c, std::ostream* os) {
    *os << c.name;
}

// The picture or the failure's message.
std::string Outcome(const std::string& file, image::Bitmap& picture) {
    // `picture` is assigned only when loading succeeds. After a failure it stays as the caller
    // made it, so two failed loads leave two empty pictures that compare equal.
    try {
        picture = image::LoadPictureFile(file, image::Transparency::Keep);
        return "decoded";
    } catch (const std::exception& e) {
        return e.what();
    }
}

class PipedBmpTest : public testing::TestWithParam<PipedBmpCase> {};

TEST_P(PipedBmpTest, IsDecodedAsItsFile) {
    testsupport::TempDir dir;
    const std::string file = dir.file("p.bmp");
    testsupport::WriteAll(file, GetParam().bytes);
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer waits in its open until the FIFO is read, which happens after the regular file
    // has been decoded.
    std::thread writer = WriteFifo(fifo, GetParam().bytes);
    image::Bitmap fromFile;
    image::Bitmap fromPipe;
    const std::string fileOutcome = Outcome(file, fromFile);
    const std::string pipeOutcome = Outcome(fifo, fromPipe);
    writer.join();

    // Comparing the texts covers failures too: input that the file reader refuses must be refused
    // with the same message from the pipe.
    EXPECT_EQ(pipeOutcome, fileOutcome);
    EXPECT_TRUE(fromPipe == fromFile);
}

PipedBmpCase Piped(const char* name, const image::Bitmap& picture, testsupport::BmpKind kind) {
    return {name, testsupport::AsString(testsupport::EncodeBmp(picture, kind))};
}

std::vector<PipedBmpCase> PipedBmpCases() {
    using testsupport::BmpKind;
    // BMP rows are padded to multiples of 4 bytes, and this width needs padding at 24 and 8 bits:
    // 301 pixels take 903 bytes padded to 904, or 301 padded to 304. The 33, 37 and 31 pixel
    // widths below do the same for 4, 1 and 16 bits.
    const image::Bitmap many = imagetest::PatternPicture(301, 7, 50);
    std::string cutShort = Piped("", many, {}).bytes;
    // 100 bytes are less than one 904-byte row, so the data ends inside the last stored row.
    cutShort.resize(cutShort.size() - 100);
    return {
        Piped("BottomUp24", many, {}),
        Piped("TopDown24", many, BmpKind{.topDown = true}),
        Piped("Indexed8", many, BmpKind{.bitsPerPixel = 8}),
        Piped("Indexed4", imagetest::PatternPicture(33, 5, 16), BmpKind{.bitsPerPixel = 4}),
        Piped("Indexed1", imagetest::PatternPicture(37, 5, 2), BmpKind{.bitsPerPixel = 1}),
        Piped("Bitfields16", imagetest::PatternPicture(31, 5, 20, {5, 6, 5}),
              BmpKind{.bitsPerPixel = 16,
                      .compression = testsupport::BmpBitfields,
                      .masks = {0xF800, 0x07E0, 0x001F}}),
        Piped("Bitfields32", many,
              BmpKind{.bitsPerPixel = 32,
                      .compression = testsupport::BmpBitfields,
                      .masks = {0xFF0000, 0xFF00, 0xFF}}),
        Piped("CoreHeader", many, BmpKind{.headerSize = 12}),
        Piped("Rle8", many, BmpKind{.bitsPerPixel = 8, .compression = testsupport::BmpRle8}),
        {"CutShort", cutShort},
    };
}

// Its 64 MiB of pixel bytes are never held beside the 64 MiB picture, which may take half as much
// again while it grows.
TEST(PipedBmp, TakesTheRoomOfItsPictureAndLittleMore) {
    if (!imagetest::AddressSpaceCanBeLimited) {
        GTEST_SKIP() << "the address space cannot be limited under sanitizers";
    }
    testsupport::TempDir dir;
    const std::string file = dir.file("p.bmp");
    testsupport::WriteAll(file, testsupport::AsString(testsupport::EncodeBmp(
                                    imagetest::PatternPicture(4096, 4096, 50),
                                    {.bitsPerPixel = 32,
                                     .compression = testsupport::BmpBitfields,
                                     .masks = {0xFF0000, 0xFF00, 0xFF}})));
    // Another process writes the pipe, so that its memory is not counted here.
    FILE* pipe = ::popen(("cat '" + file + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string outcome;
    {
        // The picture takes 4096 x 4096 x 4 bytes, 64 MiB, and half as much again makes 96, which
        // leaves 16 MiB to spare. Holding the pixel bytes as well would take 128 MiB and pass the
        // limit. The block ends the limit before the pipe is closed.
        const imagetest::AddressSpaceLimit limit(112 * MiB);
        image::Bitmap picture;
        // The loader takes a path, so the open pipe is named through its descriptor. A
        // std::bad_alloc that reaches Outcome becomes its text and fails the comparison below
        // instead of ending the test early.
        outcome = Outcome("/dev/fd/" + std::to_string(::fileno(pipe)), picture);
    }
    ::pclose(pipe);

    EXPECT_EQ(outcome, "decoded");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PipedBmpTest, testing::ValuesIn(PipedBmpCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
