#include "util/atomic_file_writer.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

namespace {

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

std::size_t EntriesIn(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                  std::filesystem::directory_iterator()));
}

TEST(ReplaceFile, CreatesAndReplacesWithExactBytes) {
    TempDir dir;
    const auto path = dir.file("out.xml");
    util::ReplaceFile(path, "first");
    EXPECT_EQ(ReadAll(path), "first");
    util::ReplaceFile(path, std::string("a\0b", 3));
    EXPECT_EQ(ReadAll(path), std::string("a\0b", 3));
    util::ReplaceFile(path, "");
    EXPECT_EQ(ReadAll(path), "");
    EXPECT_EQ(EntriesIn(dir), 1u) << "no temporary file is left behind";
}

TEST(ReplaceFile, KeepsTheModeOfAReplacedFile) {
    TempDir dir;
    const auto path = dir.file("keep");
    WriteAll(path, "old");
    ::chmod(path.c_str(), 0640);
    util::ReplaceFile(path, "new");
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(ReplaceFile, MissingFolderNamesTheFile) {
    TempDir dir;
    const auto path = dir.file("no/such/folder/out.xml");
    try {
        util::ReplaceFile(path, "x");
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + path + "\". No such file or directory");
    }
}

TEST(ReplaceFile, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    TempDir dir;
    const auto path = dir.file("map.xml");
    WriteAll(path, "the good old document");
    {
        testsupport::FileSizeLimit limit(1000);
        try {
            util::ReplaceFile(path, std::string(5000, 'x'));
            FAIL() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Stream write error");
        }
    }
    EXPECT_EQ(ReadAll(path), "the good old document");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(AtomicFileWriter, UncommittedWriterLeavesTheTargetAlone) {
    TempDir dir;
    const auto path = dir.file("map.xml");
    WriteAll(path, "old");
    {
        util::AtomicFileWriter writer(path);
        writer.write("half a docu");
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

TEST(AtomicFileWriter, ADeviceIsWrittenInPlace) {
    util::AtomicFileWriter devNull("/dev/null");
    devNull.write("discarded");
    devNull.commit();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    util::AtomicFileWriter devFull("/dev/full");
    EXPECT_THROW(devFull.write("no room"), std::runtime_error);
}

TEST(AtomicFileWriter, ALinkKeepsPointingAtTheReplacedFile) {
    TempDir dir;
    WriteAll(dir.file("real"), "old");
    std::filesystem::create_symlink(dir.file("real"), dir.file("link"));
    util::ReplaceFile(dir.file("link"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    EXPECT_EQ(ReadAll(dir.file("real")), "new");
}

} // namespace
