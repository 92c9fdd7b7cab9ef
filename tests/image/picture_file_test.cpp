#include "image/picture_file.h"

#include "tests/image/pattern_picture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png_chunks.h"
#include "tests/support/temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Headers and pixels come from one reading, so that a pipe gives what the file gives; the pixels
// only when asked for once the headers are seen.
struct ContentsCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const ContentsCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadPictureFileTest : public testing::TestWithParam<ContentsCase> {};

TEST_P(ReadPictureFileTest, APipeGivesTheHeadersAndPixelsOfTheFile) {
    testsupport::TempDir dir;
    const std::string file = dir.file("p");
    testsupport::WriteAll(file, GetParam().bytes);
    const image::PictureHeader header = image::ReadPictureFileHeader(file);
    const image::Bitmap pixels = image::LoadPictureFile(file, image::Transparency::Keep);

    for (const bool withPixels : {true, false}) {
        SCOPED_TRACE(withPixels ? "with pixels" : "headers only");
        const std::string fifo = dir.file(withPixels ? "with" : "without");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // A reader of the headers only leaves the rest unread: the writer then meets a closed pipe.
        std::thread writer([&] {
            sigset_t brokenPipe;
            sigemptyset(&brokenPipe);
            sigaddset(&brokenPipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
            testsupport::WriteAll(fifo, GetParam().bytes);
        });
        int asked = 0;
        const image::PictureContents contents = image::ReadPictureFile(
            fifo, image::Transparency::Keep, [&](const image::PictureHeader& seen) {
                ++asked;
                EXPECT_EQ(seen.bmp.has_value(), header.bmp.has_value());
                EXPECT_EQ(seen.png.has_value(), header.png.has_value());
                return withPixels;
            });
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

} // namespace
