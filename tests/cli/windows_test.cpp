// The converter as a Windows program: names in any script, bytes as on Linux, the list folder of
// the program, folders as Windows spells them, the wildcards that cmd leaves to the program.
// (windows_interrupt.sh interrupts it.)
#include "cli_runner.h"
#include "golden_cases.h"
#include "windows_process.h"

#include "util/file_io.h"
#include "util/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace clitest {
namespace {

namespace fs = std::filesystem;

// An empty file name gives the folder itself with a slash at its end, which the tests below pass
// to --lists.
std::string GoldenFile(const std::string& name, const std::string& file) {
    return std::string(TILVRANE_SOURCE_DIR) + "/tests/golden/" + name + "/" + file;
}

// Runs tilvrane-cli of this build as a process inside a fresh temporary folder.
class WindowsCliTest : public testing::Test, public CliRunner {
protected:
    // The exit code, with standard output and error in "out.txt" and "err.txt".
    DWORD runProgram(const std::vector<std::string>& args,
                     const std::string& program = TILVRANE_CLI) {
        // The program's path goes first, since ChildProcess starts the first element and also puts
        // it at the head of the command line.
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        // Both files are created anew for each run, so a test that runs the program twice must
        // read out() and err() before the second run.
        const ChildProcess child(all, path("out.txt"), path("err.txt"));
        return child.wait();
    }
    std::string out() const { return testsupport::ReadAll(path("out.txt")); }
    std::string err() const { return testsupport::ReadAll(path("err.txt")); }
};

struct NameCase {
    std::string name;
    std::string folder; // UTF-8
    std::string picture;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowsNamesTest : public WindowsCliTest, public testing::WithParamInterface<NameCase> {};

TEST_P(WindowsNamesTest, ConvertsToTheSameBytesAsOnLinux) {
    const NameCase& c = GetParam();
    // Names that may hold other scripts become paths through util::PathOf, because how a
    // std::filesystem::path reads narrow text on Windows depends on the library.
    const fs::path folder = m_dir.path() / util::PathOf(c.folder);
    fs::create_directories(folder);
    const std::string picture = util::TextOf(folder / util::PathOf(c.picture));
    fs::copy_file(util::PathOf(GoldenFile("order_2x2", "picture.bmp")), util::PathOf(picture));
    // The lists go into the folder with the tested name, so the picture, the list folder and the
    // output all carry that name through one command line.
    for (const char* list : {"listId.txt", "ListColor.txt"}) {
        fs::copy_file(util::PathOf(GoldenFile("order_2x2", list)), folder / list);
    }
    const std::string output = util::TextOf(folder / util::PathOf(c.picture + ".xml"));

    const DWORD status =
        runProgram({"convert", picture, "--lists", util::TextOf(folder), "-o", output});

    EXPECT_EQ(status, 0u) << err();
    EXPECT_EQ(err(), "");
    // Binary mode keeps the CR LF line ends; text mode would turn them into LF and the comparison
    // would fail.
    std::ifstream document(util::PathOf(output), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(document), {}};
    EXPECT_EQ(bytes, testsupport::ReadAll(GoldenFile("order_2x2", "expected.xml")));
}

// Some names are split into two literals because a hex escape takes every hex digit that follows:
// the "ce" after \xa8 and the "1" after \x96 would otherwise be read as part of it. Two of the
// names hold a space, which tests the quoting of the command line as well. The last row uses
// characters of four UTF-8 bytes, which are surrogate pairs in the UTF-16 that Windows receives.
INSTANTIATE_TEST_SUITE_P(
    Names, WindowsNamesTest,
    testing::Values(NameCase{"Ascii", "maps", "picture.bmp"},
                    NameCase{"Accents", "cartes",
                             "pi\xc3\xa8"
                             "ce \xc3\xa9t\xc3\xa9.bmp"},
                    NameCase{"Cyrillic", "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd1\x8b",
                             "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.bmp"},
                    NameCase{"Japanese", "\xe5\x9c\xb0\xe5\x9b\xb3",
                             "\xe5\xb3\xb6 \xe2\x84\x96"
                             "1.bmp"},
                    NameCase{"OutsideTheBasicPlane", "\xf0\x9f\x97\xba",
                             "\xf0\x9f\x8f\x9d\xef\xb8\x8f.bmp"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST_F(WindowsCliTest, AListFolderOfAnyNameIsCheckedAsOnLinux) {
    const std::string file = path("\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.txt");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // program looks at it.
    std::ofstream(util::PathOf(file)).put('1');
    const std::string missing = path("cartes \xe5\x9c\xb0\xe5\x9b\xb3");

    // A bad list folder is refused as a wrong usage, hence 2. err() is read before the next run
    // overwrites err.txt.
    EXPECT_EQ(runProgram({"check", "--lists", missing}), 2u);
    EXPECT_EQ(err(), "tilvrane-cli: --lists: Directory does not exist: " + missing +
                         ".\nRun tilvrane-cli --help for more information.\n");
    EXPECT_EQ(runProgram({"check", "--lists", file}), 2u);
    EXPECT_EQ(err(), "tilvrane-cli: --lists: Directory is actually a file: " + file +
                         ".\nRun tilvrane-cli --help for more information.\n");
}

// A --lists folder as a Windows user may write it ("$/" for the temporary folder, whose "lists"
// holds both list files and "half" only listId.txt) and the message of the run; none when it
// converts.
struct ListFolderCase {
    std::string name;
    std::string folder;
    std::string message;
};

void PrintTo(const ListFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowsListFolderTest : public WindowsCliTest,
                              public testing::WithParamInterface<ListFolderCase> {};

TEST_P(WindowsListFolderTest, ListFilesFollowTheFolderWithOneSeparator) {
    const ListFolderCase& c = GetParam();
    writeLists("lists", {"1"}, {"255"});
    // This folder lacks ListColor.txt, so a run that uses it fails with the path it tried to open.
    // That message shows how folder and file name were joined.
    fs::create_directory(path("half"));
    writeFile("half\\listId.txt", "1\r\n");
    const std::string picture = writePicture("p.bmp", Picture(1, 1, {Red}));

    const RunResult result = run({"convert", picture, "--lists", expand(c.folder), "-o", "-"});

    // An empty message stands for a conversion that succeeds, so it decides both the exit code and
    // the expected standard error.
    EXPECT_EQ(result.status, c.message.empty() ? 0 : 1);
    EXPECT_EQ(result.err, c.message.empty() ? "" : "tilvrane-cli: " + expand(c.message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, WindowsListFolderTest,
    testing::Values(
        ListFolderCase{"LongPathPrefix", "\\\\?\\$/lists", ""},
        ListFolderCase{"LongPathPrefixWithASeparator", "\\\\?\\$/lists\\", ""},
        ListFolderCase{
            "LongPathPrefixMissingAFile", "\\\\?\\$/half",
            "Cannot open file \"\\\\?\\$/half\\ListColor.txt\". No such file or directory."},
        ListFolderCase{"WithoutASeparator", "$/half",
                       "Cannot open file \"$/half\\ListColor.txt\". No such file or directory."},
        ListFolderCase{"WithABackslash", "$/half\\",
                       "Cannot open file \"$/half\\ListColor.txt\". No such file or directory."},
        ListFolderCase{"WithASlash", "$/half/",
                       "Cannot open file \"$/half/ListColor.txt\". No such file or directory."}),
    [](const testing::TestParamInfo<ListFolderCase>& info) { return info.param.name; });

// A picture argument with wildcards, as cmd hands it over ("$/" for the temporary folder, whose
// "maps" WindowsWildcardTest fills), and the files it names in their order.
struct WildcardCase {
    std::string name;
    std::string argument;
    std::vector<std::string> pictures;
};

void PrintTo(const WildcardCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowsWildcardTest : public WindowsCliTest,
                            public testing::WithParamInterface<WildcardCase> {
protected:
    // Files that are no pictures, so that a batch names each file it reads, in its order; and a
    // folder that a pattern matches.
    void SetUp() override {
        // One call makes both levels. The folder sub.bmp matches *.bmp and * by its name, yet it
        // is in no expected list, so taking it for a picture would fail those rows.
        fs::create_directories(m_dir.path() / "maps" / "sub.bmp");
        for (const char* name : {"b.bmp", "a.bmp", "ab.bmp", "c.png", "x.bmpx", "\xc3\xa9.bmp",
                                 "\xf0\x9f\x97\xba.bmp"}) {
            std::ofstream(m_dir.path() / "maps" / util::PathOf(name))
                << "these words are no picture";
        }
    }
};

TEST_P(WindowsWildcardTest, NamesTheMatchingFilesInOrder) {
    const WildcardCase& c = GetParam();

    // The files hold words, so each one taken from the pattern leaves one line on standard error,
    // and those lines reveal which files were chosen and in what order. A single job keeps the
    // lines in the order of the files. The batch must also go on after a failure, or the later
    // names would be missing.
    const RunResult result =
        run({"convert", expand(c.argument), "--output-dir", path("out"), "-j", "1"});

    std::string failures;
    for (const std::string& picture : c.pictures) {
        failures += "tilvrane-cli: " + expand(picture) + ": Bitmap image is not valid.\n";
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, failures);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, WindowsWildcardTest,
    testing::Values(
        WildcardCase{"Star",
                     "$/maps\\*.bmp",
                     {"$/maps\\a.bmp", "$/maps\\ab.bmp", "$/maps\\b.bmp", "$/maps\\\xc3\xa9.bmp",
                      "$/maps\\\xf0\x9f\x97\xba.bmp"}},
        WildcardCase{"AnyLetterCase", "$/maps\\A*.BMP", {"$/maps\\a.bmp", "$/maps\\ab.bmp"}},
        WildcardCase{"QuestionMarkIsOneCharacterOfAnyPlane",
                     "$/maps\\?.bmp",
                     {"$/maps\\a.bmp", "$/maps\\b.bmp", "$/maps\\\xc3\xa9.bmp",
                      "$/maps\\\xf0\x9f\x97\xba.bmp"}},
        WildcardCase{"StarInTheMiddle", "$/maps\\a*p", {"$/maps\\a.bmp", "$/maps\\ab.bmp"}},
        WildcardCase{"EveryFileButFolders",
                     "$/maps\\*",
                     {"$/maps\\a.bmp", "$/maps\\ab.bmp", "$/maps\\b.bmp", "$/maps\\c.png",
                      "$/maps\\x.bmpx", "$/maps\\\xc3\xa9.bmp", "$/maps\\\xf0\x9f\x97\xba.bmp"}},
        WildcardCase{"TheFolderAsTyped", "$/maps/*.png", {"$/maps/c.png"}},
        WildcardCase{"NoWildcard", "$/maps\\b.bmp", {"$/maps\\b.bmp"}}),
    [](const testing::TestParamInfo<WildcardCase>& info) { return info.param.name; });

TEST_F(WindowsWildcardTest, APatternThatMatchesNothingIsAWrongUsageAndMakesNoFolder) {
    // The first pattern looks in a folder that exists but holds no such file, the second in a
    // folder that does not exist; both get the same message.
    for (const std::string pattern : {"$/maps\\*.gif", "$/none\\*.bmp"}) {
        // A valid picture comes first, so one pattern without a match is enough to refuse the
        // whole run, and this happens before the output folder is made.
        const RunResult result =
            run({"convert", expand("$/maps\\a.bmp"), expand(pattern), "--output-dir", path("out")});

        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "tilvrane-cli: picture: No file matches \"" + expand(pattern) +
                                  "\"\nRun tilvrane-cli --help for more information.\n");
        EXPECT_FALSE(fs::exists(path("out")));
    }
}

TEST_F(WindowsWildcardTest, ACommandOfOnePictureTakesAPatternOfOneFile) {
    // c* matches just c.png, so the command goes on to read it and fails on its content with 1.
    // a*.bmp matches a.bmp and ab.bmp and is refused with 2 before any picture is read.
    const RunResult one = run({"info", expand("$/maps\\c*")});
    const RunResult several = run({"info", expand("$/maps\\a*.bmp")});

    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(one.err, "tilvrane-cli: " + path("maps\\c.png") + ": Bitmap image is not valid.\n");
    EXPECT_EQ(several.status, 2);
    EXPECT_EQ(several.err, "tilvrane-cli: picture: \"" + expand("$/maps\\a*.bmp") +
                               "\" matches 2 files; info takes one picture.\nRun tilvrane-cli "
                               "--help for more information.\n");
}

TEST_F(WindowsCliTest, ABatchFromAPatternTypedInCmdIsConverted) {
    fs::create_directory(path("maps"));
    // Two copies of one picture must give two equal documents, each named after its own picture:
    // one.bmp becomes one.xml.
    for (const char* name : {"one.bmp", "two.bmp"}) {
        fs::copy_file(GoldenFile("order_2x2", "picture.bmp"), path("maps\\") + name);
    }

    const DWORD status = runProgram({"convert", path("maps\\*.bmp"), "--lists",
                                     GoldenFile("order_2x2", ""), "--output-dir", path("out")});

    EXPECT_EQ(status, 0u) << err();
    EXPECT_EQ(err(), "");
    for (const char* name : {"one.xml", "two.xml"}) {
        EXPECT_EQ(testsupport::ReadAll(path("out\\") + name),
                  testsupport::ReadAll(GoldenFile("order_2x2", "expected.xml")));
    }
}

TEST_F(WindowsCliTest, TheDocumentOnStandardOutputKeepsItsLineEnds) {
    // Without -o the document goes to standard output. A stream in text mode would write CR LF as
    // CR CR LF on Windows, so equal bytes show that the output is binary.
    const DWORD status = runProgram({"convert", GoldenFile("order_2x2", "picture.bmp"), "--lists",
                                     GoldenFile("order_2x2", "")});

    EXPECT_EQ(status, 0u) << err();
    EXPECT_EQ(out(), testsupport::ReadAll(GoldenFile("order_2x2", "expected.xml")));
}

TEST_F(WindowsCliTest, WithoutListFilesBesideTheProgramTheBuiltInPairsApply) {
    // A copy of the program in a folder of its own, which holds no list files.
    const std::string program = path("app\\tilvrane-cli.exe");
    // The runner has already made the folder app, since copy_file does not create one. The copy is
    // passed to runProgram as the program, because the lists are looked for beside the executable
    // that runs.
    fs::copy_file(TILVRANE_CLI, program);

    const DWORD status = runProgram(
        {"convert", GoldenFile("one_pixel_4608", "picture.bmp"), "-o", path("map.xml")}, program);

    EXPECT_EQ(status, 0u) << err();
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")),
              testsupport::ReadAll(GoldenFile("one_pixel_4608", "expected.xml")));
}

TEST_F(WindowsCliTest, ListFilesBesideTheProgramAreItsLists) {
    const std::string program = path("app\\tilvrane-cli.exe");
    fs::copy_file(TILVRANE_CLI, program);
    // Both files go beside the copy under the names a list folder uses. The command below has no
    // --lists, so the program must find them by its own location.
    fs::copy_file(GoldenFile("duplicates", "listId.txt"), path("app\\listId.txt"));
    fs::copy_file(GoldenFile("duplicates", "ListColor.txt"), path("app\\ListColor.txt"));

    const DWORD status = runProgram(
        {"convert", GoldenFile("duplicates", "picture.bmp"), "-o", path("map.xml")}, program);

    EXPECT_EQ(status, 0u) << err();
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")),
              testsupport::ReadAll(GoldenFile("duplicates", "expected.xml")));
}

TEST_F(WindowsCliTest, ABadPictureFailsWithTheWindowsMessageAndTheOldDocumentStays) {
    const std::string picture = writeFile("bad.bmp", "this is no picture, only words in a file");
    writeFile("map.xml", "an older document");

    // The output file already exists, so this also shows that a picture that cannot be read leaves
    // the older document untouched.
    const DWORD status = runProgram({"convert", picture, "-o", path("map.xml")});

    EXPECT_EQ(status, 1u);
    EXPECT_EQ(err(), "tilvrane-cli: " + picture + ": Bitmap image is not valid.\n");
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")), "an older document");
    // The full content of the folder is compared, so a temporary file left by the failed run would
    // show up. out.txt and err.txt come from runProgram, and app is the runner's own folder.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"app", "bad.bmp", "err.txt", "map.xml", "out.txt"}));
}

TEST_F(WindowsCliTest, VersionNamesTheProgram) {
    EXPECT_EQ(runProgram({"--version"}), 0u);
    EXPECT_EQ(out(), "tilvrane-cli 2.0.0.0\n");
}

TEST_F(WindowsCliTest, HelpNamesTheListFolderOfWindows) {
    EXPECT_EQ(runProgram({"--help"}), 0u);
    // The help text is streamed into the assertion, since find() by itself would report just a
    // position on failure.
    EXPECT_NE(out().find("; otherwise from %APPDATA%\\tilvrane\\ once it holds a list file"),
              std::string::npos)
        << out();
    // The variable that names the folder on other systems must not appear in the help on Windows.
    EXPECT_EQ(out().find("XDG_DATA_HOME"), std::string::npos) << out();
}

TEST_F(WindowsCliTest, ANonAsciiArgumentReachesMessagesWhole) {
    // The name mixes two scripts and a space. It goes to the program as UTF-16 and must come back
    // in the message as the same UTF-8 bytes.
    const std::string missing = m_dir.dir() + "\xc3\xa9t\xc3\xa9 \xe5\x9c\xb0\xe5\x9b\xb3.bmp";

    // A missing picture is a failed run, hence 1, unlike a missing list folder, which is refused
    // with 2. The message gives the full path, so the expected text goes through util::FullPath.
    EXPECT_EQ(runProgram({"convert", missing, "-o", path("map.xml")}), 1u);
    EXPECT_EQ(err(), "tilvrane-cli: Cannot open file \"" + util::FullPath(missing) +
                         "\". No such file or directory.\n");
}

} // namespace
} // namespace clitest
