#include "image/bmp_file.h"

#include "tests/image/pattern_picture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>

namespace {

TEST(LoadBmpFile, DecodesTheFile) {
    // The large picture and its file take the memory meant for megabytes.
    for (const auto& [width, height] : {std::pair{7, 3}, std::pair{1100, 700}}) {
        testsupport::TempDir dir;
        const image::Bitmap picture = imagetest::PatternPicture(width, height, 20);
        testsupport::WriteAll(dir.file("p.bmp"),
                              testsupport::AsString(testsupport::EncodeBmp(picture, {})));
        imagetest::ExpectSamePixels(image::LoadBmpFile(dir.file("p.bmp")), picture);
    }
}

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
    testsupport::WriteAll(dir.file("photo.bmp"), "\x89PNG\r\n\x1A\n and more bytes than that");
    try {
        image::LoadBmpFile(dir.file("photo.bmp"));
        FAIL() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Bitmap image is not valid");
    }
}

} // namespace
