// The Windows sides of the system calls: UTF-16 at the boundary, the atomic replace, file identity
// and the user's folders.
#include "util/app_dir.h"
#include "util/atomic_file_writer.h"
#include "util/data_folder.h"
#include "util/file_io.h"
#include "util/path_text.h"
#include "util/windows_api.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <windows.h>
// windows.h names one of its own functions ReplaceFile through a macro.
#undef ReplaceFile

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

std::string ReadAll(const std::string& utf8Path) {
    // PathOf turns the UTF-8 name into a path. Binary mode keeps CR LF and Ctrl-Z as they are in
    // the file, which text mode on Windows would change.
    std::ifstream in(util::PathOf(utf8Path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& utf8Path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is no longer open when
    // the caller goes on.
    std::ofstream(util::PathOf(utf8Path), std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(util::TextOf(entry.path().filename()));
    }
    // A directory iterator promises no order, so the names are sorted to make them comparable.
    std::sort(names.begin(), names.end());
    return names;
}

struct TextCase {
    const char* name;
    std::string utf8;
    std::wstring utf16;
};

class Utf16Test : public testing::TestWithParam<TextCase> {};

TEST_P(Utf16Test, CrossesBothWays) {
    EXPECT_EQ(util::Utf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(util::Utf8(GetParam().utf16), GetParam().utf8);
}

// wchar_t has 16 bits on Windows, so U+1F5FA becomes the two units D83D DDFA, against four bytes
// in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16Test,
    testing::Values(TextCase{"Empty", "", L""}, TextCase{"Ascii", "map.xml", L"map.xml"},
                    TextCase{"Accents", "\xc3\xa9t\xc3\xa9", L"\u00e9t\u00e9"},
                    TextCase{"Japanese", "\xe5\x9c\xb0\xe5\x9b\xb3", L"\u5730\u56f3"},
                    TextCase{"SurrogatePair", "\xf0\x9f\x97\xba", L"\U0001F5FA"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Names in other scripts; the last is as long as a name may be.
class WindowsReplaceTest : public testing::TestWithParam<std::string> {
protected:
    std::string target() const { return m_dir.dir() + GetParam(); }
    TempDir m_dir;
};

TEST_P(WindowsReplaceTest, ReplacesTheFileWithTheBytesAsGiven) {
    WriteAll(target(), "old");
    // Line ends of every kind and a Ctrl-Z pass as they are: no text mode on the way.
    const std::string bytes = "a\r\nb\nc\rd\x1a"
                              "e";

    util::ReplaceFile(target(), bytes);

    EXPECT_EQ(ReadAll(target()), bytes);
    // The folder holds the target alone, so no temporary file is left.
    EXPECT_EQ(Entries(m_dir), std::vector<std::string>{GetParam()});
}

TEST_P(WindowsReplaceTest, WithoutCommitTheOldFileStaysAndNoTemporaryFileRemains) {
    WriteAll(target(), "old");
    {
        util::AtomicFileWriter writer(target());
        writer.write("new");
        EXPECT_TRUE(util::FileExists(writer.temporaryPath()));
        // The temporary file lies in the same folder as the target, which keeps a later replace
        // within one volume.
        EXPECT_EQ(util::DirectoryOf(writer.temporaryPath()), util::DirectoryOf(target()));
        // The longest target name has 254 units, so a temporary name made by adding a suffix of
        // two or more would break the limit of 255 for one name. UTF-16 units are counted here,
        // not bytes of UTF-8.
        EXPECT_LE(util::Utf16(writer.temporaryPath().substr(m_dir.dir().size())).size(), 255u);
    }
    // The writer was destroyed at the brace above without a commit, which must remove its file.
    EXPECT_EQ(ReadAll(target()), "old");
    EXPECT_EQ(Entries(m_dir), std::vector<std::string>{GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsReplaceTest,
                         testing::Values("map.xml", "\xe5\x9c\xb0\xe5\x9b\xb3.xml",
                                         "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.xml",
                                         std::string(250, 'm') + ".xml"));

TEST(WindowsReplace, AReadOnlyFileIsRefusedAndStaysWhole) {
    const TempDir dir;
    const std::string file = dir.file("map.xml");
    WriteAll(file, "old");
    ::SetFileAttributesW(util::Utf16(file).c_str(), FILE_ATTRIBUTE_READONLY);

    // The inner handler compares the message and throws again, so that EXPECT_THROW still sees the
    // exception and also fails if none came.
    EXPECT_THROW(
        {
            try {
                util::ReplaceFile(file, "new");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), ("Cannot create file \"" + util::FullPath(file) +
                                        "\". Permission denied")
                                           .c_str());
                throw;
            }
        },
        std::runtime_error);
    ::SetFileAttributesW(util::Utf16(file).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"map.xml"});
}

TEST(WindowsReplace, AFileThatCannotBeReplacedStaysWholeAndTheTemporaryFileGoes) {
    const TempDir dir;
    const std::string file = dir.file("map.xml");
    WriteAll(file, "old");
    // Opened without leave to delete or rename it, as an editor may hold a file.
    const HANDLE held = ::CreateFileW(util::Utf16(file).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the open handle the replace could succeed, and the test would prove nothing.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    util::AtomicFileWriter writer(file);
    writer.write("new");
    // The write before goes through because it touches the temporary file; the held target stops
    // the replace at commit.
    EXPECT_THROW(writer.commit(), std::runtime_error);
    ::CloseHandle(held);

    EXPECT_EQ(ReadAll(file), "old");
}

TEST(WindowsReplace, AFolderIsRefused) {
    const TempDir dir;
    EXPECT_THROW(util::ReplaceFile(dir.dir(), "new"), std::runtime_error);
}

TEST(WindowsReplace, TheNullDeviceIsWrittenInPlace) {
    util::AtomicFileWriter writer("NUL");
    writer.write("bytes");
    // An empty temporary path shows that the writer goes straight to the device, which cannot be
    // swapped for a file by renaming.
    EXPECT_EQ(writer.temporaryPath(), "");
    writer.commit();
}

TEST(WindowsFiles, SameFileSeesOneFileUnderTwoSpellings) {
    const TempDir dir;
    WriteAll(dir.file("Map.bmp"), "a");
    // Holds the same byte as the first file, so that equal content cannot pass for being the same
    // file.
    WriteAll(dir.file("other.bmp"), "a");

    EXPECT_TRUE(util::SameFile(dir.file("Map.bmp"), dir.dir() + "MAP.BMP"));
    EXPECT_TRUE(util::SameFile(dir.file("Map.bmp"), dir.dir() + ".\\Map.bmp"));
    EXPECT_FALSE(util::SameFile(dir.file("Map.bmp"), dir.file("other.bmp")));
    EXPECT_FALSE(util::SameFile(dir.file("Map.bmp"), dir.file("missing.bmp")));
}

TEST(WindowsFiles, AReadAtAnOffsetLeavesTheNextReadWhereItWas) {
    const TempDir dir;
    const std::string file = dir.file("\xc3\xa9t\xc3\xa9.bin");
    WriteAll(file, "0123456789");
    const util::FileDescriptor fd = util::OpenForReading(file);
    char piece[4] = {};

    // Takes four bytes from offset 6. On Windows a ReadFile with an explicit offset still moves
    // the position of a synchronous handle, so the old position has to be kept or put back.
    ASSERT_EQ(util::ReadAt(fd.get(), piece, 4, 6, file), 4u);
    EXPECT_EQ(std::string(piece, 4), "6789");
    // Offset 10 is the end of the file, which gives zero bytes and no error.
    EXPECT_EQ(util::ReadAt(fd.get(), piece, 4, 10, file), 0u);
    char rest[16] = {};
    // All ten bytes come, so the reads at an offset left the position at 0.
    EXPECT_EQ(util::ReadNext(fd, rest, sizeof rest, file), 10u);
    EXPECT_EQ(util::RegularFileSize(fd), 10u);
}

TEST(WindowsFiles, FullPathsKeepTheNameAsWritten) {
    const TempDir dir;
    const std::string name = dir.dir() + "maps/\xc3\xa9t\xc3\xa9.bmp";
    // The mixed slashes stay and no maps folder was created, so the path is neither normalised nor
    // required to exist.
    EXPECT_EQ(util::FullPath(name), name);
    EXPECT_EQ(util::FullPath("\\\\server\\maps\\a.bmp"), "\\\\server\\maps\\a.bmp");
    wchar_t before[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, before);
    // The current folder belongs to the whole process, so it is put back right after the two calls
    // and before the results are compared.
    ASSERT_TRUE(::SetCurrentDirectoryW(util::Utf16(dir.dir()).c_str()));
    const std::string relative = util::FullPath("a/b.bmp");
    const std::string root = util::FullPath("\\a.bmp");
    ::SetCurrentDirectoryW(before);

    EXPECT_EQ(relative, dir.dir() + "a/b.bmp");
    // "\a.bmp" has a root but no drive, so it takes the drive of the current folder, which was the
    // temporary one. The letter varies by machine and is compared on the next line.
    EXPECT_EQ(root.substr(1), ":\\a.bmp");
    EXPECT_EQ(root.front(), dir.dir().front());
}

TEST(WindowsFiles, AMissingFileIsNamedInFullWithTheReason) {
    const TempDir dir;
    const std::string file = dir.file("\xe5\x9c\xb0\xe5\x9b\xb3.bmp");
    try {
        util::ReadFileBytes(file);
        FAIL() << "a missing file was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file \"" + util::FullPath(file) + "\". No such file or directory");
    }
}

TEST(WindowsFolders, TheProgramFolderEndsInABackslash) {
    const std::string dir = util::AppDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    EXPECT_TRUE(util::FileExists(dir + "util_tests.exe"));
}

TEST(WindowsFolders, TheUserDataFolderFollowsAppData) {
    const TempDir dir;
    const std::string appData = dir.file("\xc3\xa9t\xc3\xa9");
    wchar_t before[MAX_PATH] = {};
    // Zero is returned when the variable is not set. The restore below then passes nullptr, which
    // deletes it instead of leaving a value behind.
    const bool hadOne = ::GetEnvironmentVariableW(L"APPDATA", before, MAX_PATH) > 0;

    ::SetEnvironmentVariableW(L"APPDATA", util::Utf16(appData).c_str());
    const std::string folder = util::UserDataFolder("tilvrane");
    ::SetEnvironmentVariableW(L"APPDATA", hadOne ? before : nullptr);

    EXPECT_EQ(folder, appData + "\\tilvrane\\");
}

TEST(WindowsFolders, NewFilesGoOnlyIntoAFolderThatIsThere) {
    const TempDir dir;
    EXPECT_TRUE(util::FolderTakesNewFiles(dir.dir()));
    EXPECT_FALSE(util::FolderTakesNewFiles(dir.dir() + "missing\\"));
    // Finding out whether a folder takes new files must leave nothing behind in it.
    EXPECT_EQ(Entries(dir), std::vector<std::string>{});
}

} // namespace
