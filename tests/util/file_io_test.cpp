#include "util/file_io.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(ReadFileBytes, ReadsEveryByte) {
    testsupport::TempDir dir;
    const std::string bytes("a\0b\r\n\xFF", 6);
    testsupport::WriteAll(dir.file("f"), bytes);
    EXPECT_EQ(util::ReadFileBytes(dir.file("f")), bytes);
}

TEST(ReadFileBytes, MissingFileNamesThePathAndTheReason) {
    testsupport::TempDir dir;
    const auto path = dir.file("nope.bmp");
    try {
        util::ReadFileBytes(path);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + path + "\". No such file or directory");
    }
}

TEST(ReadFileBytes, AFolderIsNotAFile) {
    testsupport::TempDir dir;
    EXPECT_THROW(util::ReadFileBytes(dir.path().string()), std::runtime_error);
}

} // namespace
