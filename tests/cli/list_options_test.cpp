/*
 * Checks which item and colour lists a run uses: those named by options, those beside the program,
 * or the built-in pairs. The first group of cases writes list files, converts a picture of two
 * pixels and reads the choice from the item numbers in the document. The second names lists that
 * do not exist and expects each command to fail with one exact message, although usable lists lie
 * beside the program. Both groups write their files before the run and replace "$/" in options
 * only when the temporary folder is known.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "util/file_io.h"

#include <gtest/gtest.h>

#include <utility>

namespace clitest {
namespace {

// Files written before the run, the list options given, and the tiles of a 2 x 1 picture of red
// (matched by no built-in pair) and #3300CC (item 4608 in the built-in pairs). "$/" stands for the
// temporary folder, where "app/" is the program's folder.
struct ListCase {
    std::string name;
    // Each pair is a name relative to the temporary folder and the exact bytes, so that line ends
    // and a missing last line end are part of a case.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> options;
    std::vector<std::string> tiles;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

// The ground number tells which lists were read: 1 comes from those beside the program, 2 from the
// --lists folder and 3 from separately named files. Red is the left pixel, at x 20.
const std::string RedIs1 = R"(<tile x="20" y="20" z="7" ground="1"/>)";
const std::string RedIs2 = R"(<tile x="20" y="20" z="7" ground="2"/>)";
const std::string RedIs3 = R"(<tile x="20" y="20" z="7" ground="3"/>)";
// The right pixel, one column further at x 21. With the built-in pairs it is the only tile, as red
// has no match and an unmatched pixel gives none.
const std::string Built4608 = R"(<tile x="21" y="20" z="7" ground="4608"/>)";

// The two lists are chosen separately. With only an item list of "9", its single line pairs with
// the first built-in colour, #3300CC, so the right pixel becomes item 9. An item file that exists
// but is empty counts as a list without pairs, so nothing matches and the document has no tiles.
std::vector<ListCase> ListCases() {
    // Cases that add these to other lists show that the options win over the program's folder.
    const std::pair<std::string, std::string> appLists[] = {{"app/listId.txt", "1\r\n"},
                                                            {"app/ListColor.txt", "255\r\n"}};
    return {
        {"BuiltInPairsWhenTheProgramFolderHasNoLists", {}, {}, {Built4608}},
        {"ListsBesideTheProgram", {appLists[0], appLists[1]}, {}, {RedIs1}},
        {"ListsFolder",
         {appLists[0], appLists[1], {"mine/listId.txt", "2\r\n"}, {"mine/ListColor.txt", "255"}},
         {"--lists", "$/mine"},
         {RedIs2}},
        {"ListsFolderWithASlash",
         {{"mine/listId.txt", "2\n"}, {"mine/ListColor.txt", "255\n"}},
         {"--lists", "$/mine/"},
         {RedIs2}},
        {"NamedFiles",
         {appLists[0], appLists[1], {"i.txt", "3\r\n"}, {"c.txt", "255\r\n"}},
         {"--items", "$/i.txt", "--colors", "$/c.txt"},
         {RedIs3}},
        {"OnlyTheColorFileMissing",
         {{"app/listId.txt", "9\r\n"}},
         {},
         {R"(<tile x="21" y="20" z="7" ground="9"/>)"}},
        {"AnEmptyItemFileIsAnEmptyListNotTheBuiltInOne",
         {{"app/listId.txt", ""}, {"app/ListColor.txt", "255\r\n"}},
         {},
         {}},
    };
}

class ListOptionsTest : public testing::TestWithParam<ListCase>, public CliRunner {};

TEST_P(ListOptionsTest, ChooseTheListsOfTheRun) {
    const ListCase& c = GetParam();
    for (const auto& [name, bytes] : c.files) {
        // Names such as "mine/listId.txt" need their folder first. A folder that exists already is
        // no error.
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        writeFile(name, bytes);
    }
    std::vector<std::string> args{"convert", writePicture("p.bmp", Picture(2, 1, {Red, Item4608}))};
    for (const std::string& option : c.options) {
        args.push_back(expand(option));
    }

    const RunResult result = run(args);

    GoldenCase expected;
    // Only the tiles differ between cases; the rest of the expected document comes from the
    // defaults of GoldenCase.
    expected.tiles = c.tiles;
    // A run that matches no pixel succeeds as well, as the case with the empty item file shows.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, ExpectedDocument(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListOptionsTest, testing::ValuesIn(ListCases()),
                         [](const testing::TestParamInfo<ListCase>& info) {
                             return info.param.name;
                         });

// List files the user names that do not exist: the files written before the run, the list
// options and the message. "$/" stands for the temporary folder.
struct MissingListCase {
    std::string name;
    // Names only: each file gets the same single line, because the runs fail before its content
    // could matter.
    std::vector<std::string> files;
    std::vector<std::string> options;
    // The text without the program's name in front and the line end behind, which the test adds.
    std::string message;
};

void PrintTo(const MissingListCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingListTest : public testing::TestWithParam<MissingListCase>, public CliRunner {};

TEST_P(MissingListTest, FailsNamingTheFile) {
    const MissingListCase& c = GetParam();
    // Windows' file systems find a name in any letter case, so there the file is simply read.
    writeFile("Case.probe", "");
    // Looks for the probe file under a name in other letter case. Only the cases whose message
    // speaks of letter case are skipped; the others hold on every file system.
    if (c.message.find("differs in letter case") != std::string::npos &&
        util::FileExists(path("CASE.PROBE"))) {
        GTEST_SKIP() << "this file system finds names in any letter case";
    }
    // Lists beside the program, which a missing named file must not fall back to either.
    writeLists("app", {"1"}, {"255"});
    for (const std::string& name : c.files) {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        writeFile(name, "2\r\n");
    }
    const std::string picture = writePicture("p.bmp", Picture(2, 1, {Red, Item4608}));
    for (const std::string command : {"convert", "colors", "check"}) {
        std::vector<std::string> args{command};
        // check reads only the lists, so it gets no picture.
        if (command != std::string("check")) {
            args.push_back(picture);
        }
        for (const std::string& option : c.options) {
            args.push_back(expand(option));
        }

        const RunResult result = run(args);

        EXPECT_EQ(result.status, 1) << command;
        // Compares the whole of standard error, so a second message would fail. When both files
        // are missing the item file is the one reported, even though --colors is given first.
        EXPECT_EQ(result.err, "tilvrane-cli: " + expand(c.message) + "\n") << command;
        // The lists fail before any output, so no part of a document or table is printed.
        EXPECT_EQ(result.out, "") << command;
    }
}

// Where --lists has no slash at its end, the message has the system's separator between folder and
// file. Where it is given as "$/mine/", the slash is kept and no second one is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingListTest,
    testing::Values(
        MissingListCase{"NamedFilesBothMissing",
                        {},
                        {"--colors", "$/none-c.txt", "--items", "$/none-i.txt"},
                        "Cannot open file \"$/none-i.txt\". No such file or directory."},
        MissingListCase{"NamedColorFileMissing",
                        {"i.txt"},
                        {"--items", "$/i.txt", "--colors", "$/c.txt"},
                        "Cannot open file \"$/c.txt\". No such file or directory."},
        MissingListCase{"NamedFileDiffersInCase",
                        {"Items.TXT", "c.txt"},
                        {"--items", "$/items.txt", "--colors", "$/c.txt"},
                        "Cannot open file \"$/items.txt\". No such file or directory; its folder "
                        "holds \"Items.TXT\", which differs in letter case."},
        MissingListCase{"ListsFolderWithoutLists",
                        {"mine/other.txt"},
                        {"--lists", "$/mine"},
                        "Cannot open file \"$/mine" + Separator +
                            "listId.txt\". No such file or directory."},
        MissingListCase{"ListsFolderWithAFileInAnotherCase",
                        {"mine/listId.txt", "mine/listcolor.txt"},
                        {"--lists", "$/mine/"},
                        "Cannot open file \"$/mine/ListColor.txt\". No such file or directory; "
                        "its folder holds \"listcolor.txt\", which differs in letter case."}),
    [](const testing::TestParamInfo<MissingListCase>& info) { return info.param.name; });

} // namespace
} // namespace clitest
