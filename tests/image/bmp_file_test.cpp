/*
 * Writes bitmaps to a temporary directory and loads them back through LoadBmpFile, comparing
 * pixels with the picture they were encoded from or the error text with the expected one. It
 * covers what depends on reading from a path: files larger than one read, a pipe, an empty file
 * and a missing one. Each test makes its own TempDir, which has to outlive the load.
 */
#include "image/bmp_file.h"

#include "tests/image/pattern_picture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

TEST(LoadBmpFile, DecodesTheFile) {
    testsupport::TempDir dir;
    // Seven pixels take 21 bytes, so each row carries 3 bytes of padding that must not show up as
    // pixels.
    const image::Bitmap picture = imagetest::PatternPicture(7, 3, 20);
    testsupport::WriteAll(dir.file("p.bmp"),
                          testsupport::AsString(testsupport::EncodeBmp(picture, {})));
    imagetest::ExpectSamePixels(image::LoadBmpFile(dir.file("p.bmp")), picture);
}

// Files of several bands of rows, read a band at a time, and one whose headers reach past the
// first bytes read.
TEST(LoadBmpFile, DecodesLargeFilesBandByBand) {
    struct Case {
        const char* name;
        int width;
        int height;
        testsupport::BmpKind kind;
        int colors;
    };
    // The odd widths give padded rows: 3001 pixels at 4 bits need 1501 bytes and are stored in
    // 1504. Colour counts stay within what the depth can index, such as 16 for 4 bits. The bit
    // fields leave the low byte unused, unlike the usual 32-bit layout, so the masks in the file
    // must be obeyed.
    const std::vector<Case> cases{
        {"24 bits", 1101, 700, {}, 100},
        {"4 bits top-down", 3001, 1500, {.bitsPerPixel = 4, .topDown = true}, 16},
        {"8 bits", 1101, 2000, {.bitsPerPixel = 8}, 200},
        {"32-bit fields",
         700,
         900,
         {.bitsPerPixel = 32,
          .compression = testsupport::BmpBitfields,
          .masks = {0x0000FF00, 0x00FF0000, 0xFF000000}},
         100},
        {"header of 70000 bytes", 30, 20, {.headerSize = 70000, .bitsPerPixel = 8}, 30},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const image::Bitmap picture = imagetest::PatternPicture(c.width, c.height, c.colors);
        testsupport::WriteAll(dir.file("p.bmp"),
                              testsupport::AsString(testsupport::EncodeBmp(picture, c.kind)));
        SCOPED_TRACE(c.name);
        imagetest::ExpectSamePixels(image::LoadBmpFile(dir.file("p.bmp")), picture);
    }
}

// A pipe is opened once: a writer that is done by the time a second open came would leave that
// open waiting for ever.
TEST(LoadBmpFile, ReadsAPipeToItsEnd) {
    testsupport::TempDir dir;
    const std::string fifo = dir.file("p.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const image::Bitmap picture = imagetest::PatternPicture(300, 200, 50);
    const std::string bytes = testsupport::AsString(testsupport::EncodeBmp(picture, {}));
    // Opening a pipe blocks until the other end is opened too, so writing needs a thread of its
    // own. The picture is about 180000 bytes, more than a pipe holds by default on Linux, so the
    // writer also waits for the loader to drain it.
    std::thread writer([&] { testsupport::WriteAll(fifo, bytes); });
    const image::Bitmap loaded = image::LoadBmpFile(fifo);
    writer.join();
    imagetest::ExpectSamePixels(loaded, picture);
}

// An empty file is no error for the loader, although ReadBmpInfo throws for empty input.
TEST(LoadBmpFile, ZeroByteFileIsAnEmptyPicture) {
    testsupport::TempDir dir;
    testsupport::WriteAll(dir.file("empty.bmp"), "");
    const image::Bitmap picture = image::LoadBmpFile(dir.file("empty.bmp"));
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.height(), 0);
}

TEST(LoadBmpFile, MissingFileNamesThePathAndTheReason) {
    testsupport::TempDir dir;
    const std::string path = dir.file("typed name.bmp");
    try {
        image::LoadBmpFile(path);
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + path + "\". No such file or directory");
    }
}

TEST(LoadBmpFile, NotABmpIsNotValid) {
    testsupport::TempDir dir;
    // The text is 33 bytes, longer than the 14-byte file header, so the signature decides and not
    // the length.
    testsupport::WriteAll(dir.file("photo.bmp"), "\x89PNG\r\n\x1A\n and more bytes than that");
    try {
        image::LoadBmpFile(dir.file("photo.bmp"));
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Bitmap image is not valid");
    }
}

} // namespace
