/*
 * Checks that saving through `util::ReplaceFile` or `util::AtomicFileWriter` either puts the
 * complete new bytes in place or fails with a known message, with the old content kept where a
 * regular file is refused or cut short. The tests on regular files work in a `TempDir` and,
 * besides the content, often count the folder's entries, so that a forgotten temporary file shows
 * up. Cases about file rights go through `AsOrdinaryUser`, because root passes the permission
 * checks that they need. Folders that a test locks are unlocked before the `TempDir` destructor
 * has to empty them. Later tests cover devices, links, long names and pipes, which each rule out a
 * plain rename over the given path.
 */
#include "util/atomic_file_writer.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

// Serves as user id and group id alike: tests hand their files to it with chown, and the child in
// `AsOrdinaryUser` switches to it, so the two must stay the same number for the owner's rights to
// apply.
constexpr uid_t Nobody = 65534;

// Counts hidden files too, so a leftover whose name begins with a dot is noticed; "." and ".." are
// skipped by the iterator. A subfolder counts as one entry, whatever it holds.
std::size_t EntriesIn(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                  std::filesystem::directory_iterator()));
}

TEST(ReplaceFile, CreatesAndReplacesWithExactBytes) {
    TempDir dir;
    const auto path = dir.file("out.xml");
    util::ReplaceFile(path, "first");
    EXPECT_EQ(ReadAll(path), "first");
    // The length 3 is needed: without it the string would end at the zero byte and hold just "a",
    // and the test would no longer show that zero bytes survive.
    util::ReplaceFile(path, std::string("a\0b", 3));
    EXPECT_EQ(ReadAll(path), std::string("a\0b", 3));
    util::ReplaceFile(path, "");
    EXPECT_EQ(ReadAll(path), "");
    EXPECT_EQ(EntriesIn(dir), 1u) << "no temporary file is left behind";
}

// 0640 is chosen to differ from the modes a new file tends to get: 0600 from mkstemp, or 0644 from
// 0666 under a umask of 022. Were the replacement to keep its own mode, the check would fail.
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
        // The limit lets 1000 of the 5000 bytes through, so the failure comes part way and not at
        // the opening. The old document, 21 bytes long, was written before the limit starts.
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
        // The inner block ends the writer's life without a commit, so the checks below see what
        // its destructor leaves behind.
        util::AtomicFileWriter writer(path);
        writer.write("half a docu");
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(EntriesIn(dir), 1u);
}

// A synced file is handed to the disk piece by piece as it is written; the pieces change nothing of
// what arrives, written whole or in odd sizes.
TEST(AtomicFileWriter, ASyncedFileOfManyPiecesArrivesWhole) {
    TempDir dir;
    const auto path = dir.file("map.xml");
    std::string expected;
    // Whole lines are added until the text reaches 20 MiB (20971520 bytes), so it may run over by
    // part of a line. The running number makes the lines differ, and a lost or swapped piece
    // changes the text.
    for (int line = 0; expected.size() < (std::size_t{20} << 20); ++line) {
        expected += "<tile x=\"" + std::to_string(line) + "\"/>\r\n";
    }
    // The first round passes the text in a single write. The second uses 64 KiB plus one byte, so
    // that the ends of the writes drift away from round block sizes; `substr` shortens the last
    // piece to what is left.
    for (const std::size_t piece : {expected.size(), std::size_t{65537}}) {
        util::AtomicFileWriter writer(path, util::Durability::Synced);
        for (std::size_t at = 0; at < expected.size(); at += piece) {
            writer.write(std::string_view(expected).substr(at, piece));
        }
        writer.commit();
        // Compared inside EXPECT_TRUE so that a failure prints the piece size and not two texts of
        // 20 MiB.
        EXPECT_TRUE(ReadAll(path) == expected) << piece;
    }
}

// Renaming a new file over a device would turn its name into a regular file, hence the check that
// /dev/null is still a character device. /dev/full answers writes with ENOSPC, and the error must
// already come out of `write`, before any commit.
TEST(AtomicFileWriter, ADeviceIsWrittenInPlace) {
    util::AtomicFileWriter devNull("/dev/null");
    devNull.write("discarded");
    devNull.commit();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    util::AtomicFileWriter devFull("/dev/full");
    EXPECT_THROW(devFull.write("no room"), std::runtime_error);
}

// A rename onto the link's own path would replace the link with a regular file and leave "real"
// with the old text; the two checks catch one half of that each.
TEST(AtomicFileWriter, ALinkKeepsPointingAtTheReplacedFile) {
    TempDir dir;
    WriteAll(dir.file("real"), "old");
    std::filesystem::create_symlink(dir.file("real"), dir.file("link"));
    util::ReplaceFile(dir.file("link"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    EXPECT_EQ(ReadAll(dir.file("real")), "new");
}

struct NameCase {
    const char* name;
    std::string fileName;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter by its
// name; it must stay in the namespace of the type.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class LongFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LongFileName, IsSavedWithoutLeavingATemporaryFile) {
    TempDir dir;
    const auto path = dir.file(GetParam().fileName);
    WriteAll(path, "old");
    util::ReplaceFile(path, "new");
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(EntriesIn(dir), 1u);
    // The added "-" takes the longest names from 254 to 255 bytes, the most Linux allows in one
    // name, so a temporary name made by appending to the target's would not fit. This call also
    // creates a new file, where the one above replaced an old one.
    util::ReplaceFile(dir.file(GetParam().fileName + "-"), "fresh");
    EXPECT_EQ(ReadAll(dir.file(GetParam().fileName + "-")), "fresh");
    EXPECT_EQ(EntriesIn(dir), 2u);
}

std::string Repeated(std::string_view part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// In "Utf8Bytes254" the letters start at even offsets (0, 2, 4); the leading "x" of "Utf8Bytes253"
// moves them to odd ones (1, 3, 5). A name cut inside the letters at a fixed byte count therefore
// splits a letter in one of the two cases.
INSTANTIATE_TEST_SUITE_P(
    AtTheLimit, LongFileName,
    ::testing::Values(NameCase{"Bytes243", std::string(243, 'a')},
                      NameCase{"Bytes250", std::string(250, 'b')},
                      NameCase{"Bytes254", std::string(254, 'c')},
                      // Two-byte letters, so that a cut in the middle of one is possible.
                      NameCase{"Utf8Bytes254", Repeated("\xc3\xa9", 127)},
                      NameCase{"Utf8Bytes253", "x" + Repeated("\xc3\xa9", 126)}),
    [](const auto& info) { return std::string(info.param.name); });

// `links` must hold an entry called "link", the path the test saves through. Targets are relative
// and are resolved from the folder of the link that holds them. `written` is read only when
// `error` is empty.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // link name, what it points to
    std::string written;                                    // the file that gets the bytes
    std::string error;                                      // the reason, when refused
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteThroughLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WriteThroughLink, WritesTheFileTheLinkPointsTo) {
    const LinkCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    for (const auto& [link, target] : c.links) {
        // The target comes first in this call, and it need not exist, which is what makes dangling
        // links and loops possible here.
        std::filesystem::create_symlink(target, dir.file(link));
    }
    try {
        util::ReplaceFile(dir.file("link"), "new");
        EXPECT_EQ(c.error, "") << "no failure";
    } catch (const std::runtime_error& e) {
        // Also catches an unexpected failure: with an empty `c.error` the expected text ends after
        // the file name, so a message that gives a reason does not match.
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + dir.file("link") + "\". " + c.error);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link")));
    if (c.error.empty()) {
        EXPECT_EQ(ReadAll(dir.file(c.written)), "new");
    }
}

// In "ChainEndingNowhere", "link" leads to sub/second, whose "../made.xml" counts from sub and so
// ends at made.xml in the test's folder. Resolved from the first link's folder, it would fall
// outside that folder.
INSTANTIATE_TEST_SUITE_P(
    Links, WriteThroughLink,
    ::testing::Values(
        LinkCase{"Dangling", {{"link", "made.xml"}}, "made.xml", ""},
        LinkCase{"DanglingIntoAFolder", {{"link", "sub/made.xml"}}, "sub/made.xml", ""},
        LinkCase{"ChainEndingNowhere",
                 {{"link", "sub/second"}, {"sub/second", "../made.xml"}},
                 "made.xml",
                 ""},
        LinkCase{"Loop",
                 {{"link", "other"}, {"other", "link"}},
                 "",
                 "Too many levels of symbolic links"},
        LinkCase{
            "IntoAMissingFolder", {{"link", "nowhere/made.xml"}}, "", "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `action` as an ordinary user, so that file rights count: as it is for such a user, in a
// child process that gives up root first when run as root. The result is the message of what the
// action threw, empty when it threw nothing.
std::string AsOrdinaryUser(const std::function<void()>& action) {
    // Turns the outcome into text, since an exception cannot cross from the child process to the
    // parent.
    const auto run = [&]() -> std::string {
        try {
            action();
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    };
    // Without root the action runs in this very process, so whatever it changes there, such as the
    // environment, must be put back by the action itself.
    if (::geteuid() != 0) {
        return run();
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    // The child works on a copy of the process: variables the action sets, and failed EXPECT
    // checks inside it, do not reach the parent. It must leave through `_exit`, since returning
    // would run the test's remaining code and remove its `TempDir` a second time.
    if (child == 0) {
        ::close(channel[0]);
        // The user id goes last, because after `setuid` the process no longer has the right to
        // drop its groups or change its group id.
        const std::string message =
            ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0
                ? run()
                : "cannot give up root";
        const ssize_t written = ::write(channel[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[256];
    // The parent has closed its own writing end just above; otherwise `read` would never report
    // the end of the data. Reading comes before `waitpid`, so a child blocked on a full pipe
    // cannot leave both processes waiting.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A signal or a message not fully sent gives the fixed text, so a crash is not mistaken for
    // the empty result of a success.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "the child failed";
}

struct RightsCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;     // 0: there is no file yet
    const char* content; // the target's content afterwards
    const char* error;   // the reason, when refused
};

void PrintTo(const RightsCase& c, std::ostream* os) {
    *os << c.name;
}

class FileRights : public ::testing::TestWithParam<RightsCase> {};

// The folder and the file belong to the user who saves; as root that user is nobody.
TEST_P(FileRights, AreTheRightsOfAPlainWrite) {
    const RightsCase& c = GetParam();
    TempDir dir;
    const auto path = dir.file("map.xml");
    // The file has to be made before the folder is locked further down: without root, a folder of
    // mode 0500 takes no new file.
    if (c.fileMode != 0) {
        WriteAll(path, "old");
    }
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), Nobody, Nobody), 0);
        ASSERT_TRUE(c.fileMode == 0 || ::chown(path.c_str(), Nobody, Nobody) == 0);
    }
    ::chmod(path.c_str(), c.fileMode);
    ::chmod(dir.path().c_str(), c.folderMode);

    const std::string message = AsOrdinaryUser([&] { util::ReplaceFile(path, "new"); });

    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(message, *c.error ? "Cannot create file \"" + path + "\". " + c.error : "");
    EXPECT_EQ(ReadAll(path), c.content);
    // The folder is empty only when a new file was refused; in the other cases the target itself
    // is the one entry. For that refused file `ReadAll` gives "", matching the empty `content` of
    // its case.
    EXPECT_EQ(EntriesIn(dir), c.fileMode != 0 || !*c.error ? 1u : 0u)
        << "no temporary file is left behind";
}

// A rename needs rights on the folder and none on the file, so on its own it would replace the
// 0444 file in the 0700 folder. The expected refusal holds saving to the rules of a plain write.
// Mode 0500 is the reverse: no entry can be added or renamed, yet a writable file can still be
// written.
INSTANTIATE_TEST_SUITE_P(
    Rights, FileRights,
    ::testing::Values(
        RightsCase{"WritableFileInOwnFolderIsReplaced", 0700, 0640, "new", ""},
        RightsCase{"ReadOnlyFileIsKept", 0700, 0444, "old", "Permission denied"},
        RightsCase{"ReadOnlyFileInLockedFolderIsKept", 0500, 0444, "old", "Permission denied"},
        RightsCase{"WritableFileInLockedFolderIsWrittenInPlace", 0500, 0640, "new", ""},
        RightsCase{"NewFileInLockedFolderIsRefused", 0500, 0, "", "Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

// In a sticky folder (the leading 1 of 01777) a user may add files but not rename over one owned
// by someone else. Here root owns both folder and file, so the save has to go into the existing
// file, and an owner id still 0 shows that it did.
TEST(FileRights, OthersWritableFileInStickyFolderIsWrittenInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file and the folder to someone else";
    }
    TempDir dir;
    const auto path = dir.file("shared.xml");
    WriteAll(path, "old");
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.path().c_str(), 01777);
    EXPECT_EQ(AsOrdinaryUser([&] { util::ReplaceFile(path, "new"); }), "");
    EXPECT_EQ(ReadAll(path), "new");
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_uid, 0u) << "the file still belongs to its owner";
}

// A writable file in a folder that takes no new files, written as an ordinary user whose
// temporary folder is `m_elsewhere`: the new content is made there first.
class LockedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        WriteAll(m_path, "the good old document");
        ::chmod(m_path.c_str(), 0640);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(m_path.c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(::chown(m_dir.path().c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(::chown(m_elsewhere.path().c_str(), Nobody, Nobody), 0);
        }
        ::chmod(m_dir.path().c_str(), 0500);
    }
    void TearDown() override { ::chmod(m_dir.path().c_str(), 0700); }

    // What `action` threw, run as an ordinary user with TMPDIR set to `tmpdir`. Run without
    // root, the action runs in this process, which must get its own TMPDIR back: the folder is
    // removed after the test.
    std::string asUser(const std::string& tmpdir, const std::function<void()>& action) const {
        return AsOrdinaryUser([&] {
            const testsupport::ScopedEnv temporaryFolder("TMPDIR", tmpdir.c_str());
            action();
        });
    }

    TempDir m_dir;
    TempDir m_elsewhere;
    // Must be declared after `m_dir`, since members are initialised in that order and this one
    // calls it.
    std::string m_path = m_dir.file("map.xml");
};

TEST_F(LockedFolder, IsReplacedWithTheCompleteNewContentAndKeepsItsRights) {
    const std::string big(3 * 1024 * 1024 + 5, 'x'); // longer than one piece of the copy
    EXPECT_EQ(asUser(m_elsewhere.dir(), [&] { util::ReplaceFile(m_path, big); }), "");
    EXPECT_EQ(ReadAll(m_path), big);
    // The short text follows the 3145733 bytes on purpose: if the file were overwritten without
    // being cut to its new length, the old tail would remain behind "short".
    EXPECT_EQ(asUser(m_elsewhere.dir(), [&] { util::ReplaceFile(m_path, "short"); }), "");
    EXPECT_EQ(ReadAll(m_path), "short");
    struct stat info {};
    ::stat(m_path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(EntriesIn(m_dir), 1u);
    EXPECT_EQ(EntriesIn(m_elsewhere), 0u);
}

TEST_F(LockedFolder, AWriteThatFailsPartWayKeepsTheOldContent) {
    const std::string message = asUser(m_elsewhere.dir(), [&] {
        // Set inside the action so that it applies to the process doing the save, and is lifted
        // again when the exception leaves the action.
        testsupport::FileSizeLimit limit(1000);
        util::ReplaceFile(m_path, std::string(5000, 'x'));
    });
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(ReadAll(m_path), "the good old document");
    EXPECT_EQ(EntriesIn(m_elsewhere), 0u) << "no temporary file is left behind";
}

TEST_F(LockedFolder, AnUncommittedWriterKeepsTheOldContent) {
    EXPECT_EQ(asUser(m_elsewhere.dir(),
                     [&] {
                         util::AtomicFileWriter writer(m_path);
                         writer.write("half a docu");
                     }),
              "");
    EXPECT_EQ(ReadAll(m_path), "the good old document");
    EXPECT_EQ(EntriesIn(m_elsewhere), 0u);
}

TEST_F(LockedFolder, IsRefusedWhenNoFolderTakesTheNewContent) {
    ::chmod(m_elsewhere.path().c_str(), 0500);
    const std::string message =
        asUser(m_elsewhere.dir(), [&] { util::ReplaceFile(m_path, "new"); });
    ::chmod(m_elsewhere.path().c_str(), 0700);
    // The message must name the file being saved, not the temporary folder that turned the new
    // content down.
    EXPECT_EQ(message, "Cannot create file \"" + m_path + "\". Permission denied");
    EXPECT_EQ(ReadAll(m_path), "the good old document");
}

class Fifo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0); }

    TempDir m_dir;
    std::string m_path = m_dir.file("pipe");
};

// Opening a pipe for writing normally waits until someone reads it; a non-blocking open fails with
// ENXIO instead, whose text is expected here. A writer that waited would hang the test.
TEST_F(Fifo, WithoutAReaderIsRefusedAtOnce) {
    try {
        util::AtomicFileWriter writer(m_path);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create file \"" + m_path + "\". No such device or address");
    }
}

TEST_F(Fifo, WithAReaderGetsTheBytes) {
    // O_NONBLOCK lets this open succeed while there is no writer yet; a plain open would wait for
    // one that this same thread creates later.
    const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    util::ReplaceFile(m_path, "through the pipe");
    // Zero-filled and longer than the 16 bytes expected, so the text read ends in a zero for
    // EXPECT_STREQ.
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    EXPECT_STREQ(buffer, "through the pipe");
    ::close(reader);
}

TEST_F(Fifo, AReaderThatLeavesFailsTheWriteAndNotTheProgram) {
    const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The writer is opened while the reader still exists, or the opening would fail as in the
    // first test. Writing after the reader has gone raises SIGPIPE, which by default ends the
    // process, so reaching the exception shows that the signal was held off.
    util::AtomicFileWriter writer(m_path);
    ::close(reader);
    EXPECT_THROW(writer.write("nobody reads this"), std::runtime_error);
}

} // namespace
