/*
 * Writes files of known content and checks that util::ReadFileBytes returns them unchanged, or
 * throws std::runtime_error for a path it cannot read.
 */
#include "util/file_io.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace {

std::string Sample(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The second term shifts the pattern, which i * 7 alone would repeat after 256 bytes: i =
        // 0 gives 0 and i = 256 gives 1. A block read twice or left out therefore shows.
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    }
    return bytes;
}

TEST(ReadFileBytes, ReadsEveryByte) {
    testsupport::TempDir dir;
    for (const std::string& bytes :
         {std::string("a\0b\r\n\xFF", 6), std::string(), Sample(5 << 20)}) {
        testsupport::WriteAll(dir.file("f"), bytes);
        EXPECT_EQ(util::ReadFileBytes(dir.file("f")), bytes) << bytes.size() << " bytes";
    }
}

TEST(ReadFileBytes, AFileOfNoKnownSizeIsReadToItsEnd) {
    testsupport::TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = Sample(300000);
    // Opening a FIFO waits for the other end, and 300000 bytes are more than a Linux pipe holds by
    // default, so writing and reading must run at the same time.
    std::thread writer([&] { testsupport::WriteAll(fifo, bytes); });
    const std::string read = util::ReadFileBytes(fifo);
    writer.join();
    EXPECT_EQ(read, bytes);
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
