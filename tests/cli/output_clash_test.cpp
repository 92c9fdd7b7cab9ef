/*
 * Runs the command line with an output that would land on another output or on a file the run
 * reads, and expects a refusal that leaves the folder as it was. The fixture fills the folder and
 * then records its regular files, and the test body compares that record with a second one taken
 * after the run. The last case has no clash but a mask that cannot be created, which must also
 * leave the old document alone.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include <gtest/gtest.h>

#include <map>

namespace clitest {
namespace {

// A run whose outputs would overwrite each other or what the run reads. "$/" stands for the
// temporary folder, which holds a picture "p.bmp", a document "map.xml" and the lists in "app/"
// and "lists/"; `message` is the whole of standard error.
struct ClashCase {
    std::string name;
    std::vector<std::string> args;
    // Holds neither the program name in front nor the full stop and line end behind; the test adds
    // these.
    std::string message;
};

// GoogleTest finds this through the namespace of ClashCase, so it has to stay beside the type.
void PrintTo(const ClashCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputClashTest : public testing::TestWithParam<ClashCase>, public CliRunner {
protected:
    void SetUp() override {
        writePicture("p.bmp", Picture(2, 1, {Red, Item4608}));
        writeFile("map.xml", "the old document");
        // The same single pair goes into both folders: cases with --lists read "lists/", the other
        // convert cases fall back on "app/".
        writeLists("app", {"4608"}, {std::to_string(Item4608)});
        writeLists("lists", {"4608"}, {std::to_string(Item4608)});
        // Has to come last, or the files written above would count as changes made by the run.
        m_before = snapshot();
    }

    // Every file of the folder with its bytes.
    std::map<std::string, std::string> snapshot() const {
        // Keyed by path, so two snapshots compare equal whatever order the folder is walked in,
        // and an added, missing or changed file makes them differ.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path())) {
            if (entry.is_regular_file()) {
                files[entry.path().string()] = testsupport::ReadAll(entry.path().string());
            }
        }
        return files;
    }

    std::map<std::string, std::string> m_before;
};

TEST_P(OutputClashTest, IsRefusedBeforeAnythingIsWritten) {
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        args.push_back(expand(arg));
    }

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 1);
    // Catches a document sent to standard output, which the folder snapshot cannot show.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "tilvrane-cli: " + expand(GetParam().message) + ".\n");
    EXPECT_EQ(snapshot(), m_before);
}

// The second case needs paths compared by the file they lead to: "$/lists/../new.xml" is
// "$/new.xml", though the text differs and the file does not exist yet. The message then uses the
// spelling given to -o.
INSTANTIATE_TEST_SUITE_P(
    Runs, OutputClashTest,
    testing::Values(
        ClashCase{"MaskOverTheDocument",
                  {"convert", "$/p.bmp", "-o", "$/map.xml", "--unmatched", "$/map.xml"},
                  "The document and the mask would both be written to \"$/map.xml\"; write them "
                  "to different files"},
        ClashCase{"MaskOverANewDocumentSpelledOtherwise",
                  {"convert", "$/p.bmp", "-o", "$/new.xml", "--unmatched", "$/lists/../new.xml"},
                  "The document and the mask would both be written to \"$/new.xml\"; write them "
                  "to different files"},
        ClashCase{"BothToStandardOutput",
                  {"convert", "$/p.bmp", "--unmatched", "-"},
                  "The document and the mask would both be written to standard output; write "
                  "them to different files"},
        ClashCase{"DocumentOverTheItemList",
                  {"convert", "$/p.bmp", "-o", "$/app/listId.txt"},
                  "The output \"$/app/listId.txt\" is the item list \"$/app/listId.txt\" itself; "
                  "write to another file"},
        ClashCase{"DocumentOverANamedColourList",
                  {"convert", "$/p.bmp", "-o", "$/lists/ListColor.txt", "--lists", "$/lists"},
                  "The output \"$/lists/ListColor.txt\" is the colour list "
                  "\"$/lists/ListColor.txt\" itself; write to another file"},
        ClashCase{"MaskOverTheColourList",
                  {"convert", "$/p.bmp", "-o", "$/map.xml", "--unmatched", "$/app/ListColor.txt"},
                  "The output \"$/app/ListColor.txt\" is the colour list "
                  "\"$/app/ListColor.txt\" itself; write to another file"},
        ClashCase{"MaskOverThePicture",
                  {"convert", "$/p.bmp", "-o", "$/map.xml", "--unmatched", "$/p.bmp"},
                  "The output \"$/p.bmp\" is the picture \"$/p.bmp\" itself; write to another "
                  "file"},
        ClashCase{"ColorsMaskOverTheItemList",
                  {"colors", "$/p.bmp", "--mask", "$/lists/listId.txt", "--lists", "$/lists"},
                  "The output \"$/lists/listId.txt\" is the item list \"$/lists/listId.txt\" "
                  "itself; write to another file"},
        ClashCase{"MaskThatCannotBeWrittenKeepsTheOldDocument",
                  {"convert", "$/p.bmp", "-o", "$/map.xml", "--unmatched", "$/no/such/m.png"},
                  "Cannot create file \"$/no/such/m.png\". No such file or directory"}),
    [](const testing::TestParamInfo<ClashCase>& info) { return info.param.name; });

} // namespace
} // namespace clitest
