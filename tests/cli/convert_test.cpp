/*
 * Checks the convert command from picture to finished map document, on standard output and in a
 * file. Most tests write a picture into a temporary folder, run the program through CliRunner and
 * compare the result with the document the library builds for the same picture in one go. The
 * failure tests take their cases from one table and run each twice, once to a file and once to
 * standard output, to show that neither receives partial output. The progress tests add a stepping
 * clock and a terminal flag, which must be set before the run.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "lists/list_store.h"
#include "mapgen/band_rows.h"
#include "mapgen/map_document.h"
#include "tests/support/default_table.h"
#include "tests/support/file_size_limit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace clitest {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A picture whose rows mix the built-in colours with colours no pair holds.
image::Bitmap Pattern(int width, int height) {
    const image::ColorValue colors[] = {Item4608, Item2767, Red, Item101, Item724, Blue, 1};
    image::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Colours come in runs of three pixels, and each row starts five colours further on,
            // so neighbouring rows differ and the pattern repeats after seven rows. For x = 4, y =
            // 2 the index is (1 + 10) % 7 = 4, which is Item724.
            picture.setPixel(x, y, colors[(x / 3 + y * 5) % 7]);
        }
    }
    return picture;
}

std::string DefaultDocument(const image::Bitmap& picture) {
    return mapgen::CompletedMapDocument(picture, testsupport::DefaultTable()).text();
}

class ConvertTest : public testing::Test, public CliRunner {};

TEST_F(ConvertTest, APictureOfSeveralBandsGivesTheWholeDocument) {
    const int width = 16384;
    // Two full bands and three rows more, so the height is no multiple of the band size and the
    // joins between bands are covered as well as the end.
    const int height = 2 * mapgen::BandRows(width) + 3;
    ASSERT_LT(mapgen::BandRows(width), height);
    const image::Bitmap picture = Pattern(width, height);
    const std::string file = writePicture("tall.bmp", picture);

    const RunResult toStream = run({"convert", file});
    const RunResult toFile = run({"convert", file, "-o", path("map.xml")});

    const std::string expected = DefaultDocument(picture);
    EXPECT_EQ(toStream.status, 0) << toStream.err;
    EXPECT_EQ(toStream.out, expected);
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")), expected);
}

TEST_F(ConvertTest, WithoutAnOutputOrWithADashTheDocumentGoesToStandardOutput) {
    const image::Bitmap picture = Pattern(40, 7);
    const std::string file = writePicture("p.bmp", picture);

    // A dash means standard output in both spellings of the option, and the option may come before
    // the picture.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"convert", file}, {"convert", file, "-o", "-"}, {"convert", "--output=-", file}}) {
        const RunResult result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, DefaultDocument(picture));
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(ConvertTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    const std::string file = writePicture("p.bmp", Pattern(5, 4));

    for (const std::string sync : {"", "--sync"}) {
        writeFile("map.xml", "an older document");
        std::vector<std::string> args{"convert", file, "-o", path("map.xml")};
        // An empty string would reach the program as an argument of its own, so the run without
        // the option leaves it out.
        if (!sync.empty()) {
            args.push_back(sync);
        }

        const RunResult result = run(args);

        EXPECT_EQ(result.status, 0) << sync << result.err;
        EXPECT_EQ(testsupport::ReadAll(path("map.xml")), DefaultDocument(Pattern(5, 4))) << sync;
        // The whole folder is compared, so a leftover temporary file would show up under whatever
        // name it had.
        EXPECT_EQ(entries(), (std::vector<std::string>{"app", "map.xml", "p.bmp"})) << sync;
    }
}

TEST_F(ConvertTest, StatsGiveTilesPerItemAndUnmatchedPixelsOnStandardError) {
    // Red is 255 and belongs to item 7, which gets two tiles. Item 9 matches nothing but is still
    // listed with 0, and Blue has no pair, so it counts as the one unmatched pixel.
    const std::string lists = writeLists("lists", {"7", "9"}, {"255", "65280"});
    const std::string file = writePicture("p.bmp", Picture(3, 1, {Red, Red, Blue}));

    const RunResult result = run({"convert", file, "--lists", lists, "--stats"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "Tiles per item:\n  7: 2\n  9: 0\nTiles: 2\nUnmatched pixels: 1\n");
    // The statistics must not follow the document on standard output, where they would spoil the
    // XML.
    EXPECT_THAT(result.out, EndsWith("</map>"));
}

TEST_F(ConvertTest, AWriteFailingHalfWayLeavesTheOldFileWhole) {
    // All 4096 pixels match, so the document passes the 64 KiB limit below once a tile takes more
    // than 16 bytes.
    const std::string file =
        writePicture("p.bmp", Picture(64, 64, std::vector<image::ColorValue>(64 * 64, Item4608)));
    writeFile("map.xml", "an older document");

    // Declared outside the block so that the limit covers the run alone and not the checks after
    // it.
    RunResult result;
    {
        const testsupport::FileSizeLimit limit(64 * 1024);
        result = run({"convert", file, "-o", path("map.xml")});
    }

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tilvrane-cli: Stream write error.\n");
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")), "an older document");
    EXPECT_EQ(entries(), (std::vector<std::string>{"app", "map.xml", "p.bmp"}));
}

TEST_F(ConvertTest, AMissingOutputFolderFailsBeforeAnythingIsWritten) {
    const std::string file = writePicture("p.bmp", Pattern(3, 3));
    const std::string output = path("no/such/map.xml");

    const RunResult result = run({"convert", file, "-o", output});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tilvrane-cli: Cannot create file \"" + output + "\". No such file or directory.\n");
    EXPECT_EQ(result.out, "");
    // The missing folders are not created either.
    EXPECT_EQ(entries(), (std::vector<std::string>{"app", "p.bmp"}));
}

TEST_F(ConvertTest, APictureNameWithWildcardsIsANameAsTheShellLeftIt) {
    writePicture("p.bmp", Pattern(3, 3));

    // The picture written above would match the pattern, so a program that expanded wildcards
    // itself would succeed here.
    for (const std::string command : {"convert", "info"}) {
        const RunResult result = run({command, path("*.bmp")});

        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(result.err, "tilvrane-cli: Cannot open file \"" + path("*.bmp") +
                                  "\". No such file or directory.\n")
            << command;
    }
}

TEST_F(ConvertTest, AnOutputThatIsThePictureItselfIsRefused) {
    const std::string picture = writePicture("p.bmp", Pattern(3, 3));
    const std::string bytes = testsupport::ReadAll(picture);
    // A hard link has a path of its own and resolves to no other, so comparing paths, even
    // resolved ones, would not reveal that it is the same file.
    std::filesystem::create_hard_link(picture, path("hard.bmp"));
    std::filesystem::create_symlink(picture, path("soft.bmp"));
    // The folder has to exist, or the path "sub/../p.bmp" would not lead to the picture.
    std::filesystem::create_directory(path("sub"));

    for (const std::string& output :
         {picture, path("hard.bmp"), path("soft.bmp"), path("sub/../p.bmp")}) {
        for (const std::string command : {"convert", "decode"}) {
            const RunResult result = run({command, picture, "-o", output});

            EXPECT_EQ(result.status, 1) << command << " " << output;
            EXPECT_EQ(result.err, "tilvrane-cli: The output \"" + output + "\" is the picture \"" +
                                      picture + "\" itself; write to another file.\n")
                << command;
            // Checked after each run, since opening the output for writing could already have
            // emptied the picture.
            EXPECT_EQ(testsupport::ReadAll(picture), bytes) << command << " " << output;
        }
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"app", "hard.bmp", "p.bmp", "soft.bmp", "sub"}));
}

// A failing run: what the temporary folder holds, the arguments after "convert" and the message.
// "$/" in arguments and message stands for the temporary folder.
struct FailureCase {
    // Also the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    std::string name;
    std::optional<std::string> pictureBytes; // written to "p.bmp"; nothing when missing
    lists::Lines items;
    lists::Lines colors;
    // Without the program's name in front and the line end, which expectedError() adds.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the case.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Used by the cases about lists, so that the lists are the only possible cause of the failure.
std::string ValidPicture() {
    return testsupport::AsString(testsupport::EncodeBmp(Picture(2, 1, {Item4608, Red}), {}));
}

const lists::Lines DefaultItems = lists::DefaultLines(lists::Column::Item);
const lists::Lines DefaultColors = lists::DefaultLines(lists::Column::Color);

std::vector<FailureCase> FailureCases() {
    // The header case gives its length because the text holds zero bytes, which would end it after
    // three characters; its six bytes carry the bitmap signature but fall short of the 14-byte
    // file header. NoPixels writes an empty file, while MissingPicture writes none. Numbers are
    // quoted without the blanks around them, so " 1x " is reported as '1x'. With three items and
    // two colours the unreadable third item is reported, not the difference in length. Line
    // numbers in messages count from 1, list indexes from 0.
    return {
        {"MissingPicture", std::nullopt, DefaultItems, DefaultColors,
         "Cannot open file \"$/p.bmp\". No such file or directory."},
        {"NotABitmap", std::string("GIF89a and some more bytes"), DefaultItems, DefaultColors,
         "$/p.bmp: Bitmap image is not valid."},
        {"ShorterThanTheFileHeader", std::string("BM\x10\0\0\0", 6), DefaultItems, DefaultColors,
         "$/p.bmp: Stream read error."},
        {"NoPixels", std::string(), DefaultItems, DefaultColors,
         "The picture \"$/p.bmp\" has no pixels to convert."},
        {"ItemNotAnInteger",
         ValidPicture(),
         {"4608", " 1x "},
         {"1", "2"},
         "$/lists/listId.txt:2: '1x' is not a valid integer value."},
        {"ColorOfBlanks",
         ValidPicture(),
         {"4608"},
         {"   "},
         "$/lists/ListColor.txt:1: '' is not a valid integer value."},
        {"ItemPastTheColorList",
         ValidPicture(),
         {"4608", "0", "a"},
         {"1", "2"},
         "$/lists/listId.txt:3: 'a' is not a valid integer value."},
        {"ItemListLonger",
         ValidPicture(),
         {"1", "2", "3", "4"},
         {"1", "2", "3"},
         "List index out of bounds (3)"},
        {"MoreThanATableOfPairs", ValidPicture(), lists::Lines(1001, "1"), lists::Lines(1001, "2"),
         "The item list has 1001 lines; the colour-item table holds at most 1000 pairs."},
    };
}

class ConvertFailureTest : public testing::TestWithParam<FailureCase>, public CliRunner {
protected:
    void SetUp() override {
        const FailureCase& c = GetParam();
        // An empty string still creates a file; only a missing value leaves the folder without a
        // picture.
        if (c.pictureBytes) {
            writeFile("p.bmp", *c.pictureBytes);
        }
        m_lists = writeLists("lists", c.items, c.colors);
    }

    std::string expectedError() const {
        return "tilvrane-cli: " + expand(GetParam().message) + "\n";
    }

    std::string m_lists;
};

TEST_P(ConvertFailureTest, ToAFileLeavesTheOldFileWhole) {
    writeFile("map.xml", "an older document");
    // Taken after the old document is written, so that any difference comes from the run.
    const auto before = entries();

    const RunResult result =
        run({"convert", path("p.bmp"), "--lists", m_lists, "-o", path("map.xml")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, expectedError());
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(testsupport::ReadAll(path("map.xml")), "an older document");
    EXPECT_EQ(entries(), before);
}

TEST_P(ConvertFailureTest, ToStandardOutputWritesNothing) {
    const RunResult result = run({"convert", path("p.bmp"), "--lists", m_lists});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, expectedError());
    // Holds for faults in the picture as well as in the lists, so a reader of a pipe never gets
    // the start of a document that cannot be finished.
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertFailureTest, testing::ValuesIn(FailureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return info.param.name;
                         });

// A clock that moves on by one second at every reading, so that every update is due.
cli::Environment::Clock SteppingClock() {
    // The time is held by pointer so that copies of the clock share it and go on from one
    // another's readings. It also lets the lambda, whose own members are const, move the time on.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now] { return *now += std::chrono::seconds(1); };
}

// Sets up a picture of three full bands and the stepping clock, so that a run has several points
// at which progress can be shown.
class ConvertProgressTest : public ConvertTest {
protected:
    void SetUp() override {
        m_environment.clock = SteppingClock();
        m_picture = Pattern(16384, 3 * mapgen::BandRows(16384));
        m_file = writePicture("p.bmp", m_picture);
    }

    image::Bitmap m_picture;
    std::string m_file;
};

TEST_F(ConvertProgressTest, OnATerminalABarIsDrawnOnStandardErrorOnly) {
    m_environment.errIsTerminal = true;

    const RunResult result = run({"convert", m_file});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, DefaultDocument(m_picture));
    // The carriage return takes the cursor back to the start of the line, so each update draws
    // over the one before.
    EXPECT_THAT(result.err, StartsWith("\r["));
    EXPECT_THAT(result.err, HasSubstr(" rows/s"));
    EXPECT_THAT(result.err, HasSubstr(" left"));
    const std::string total = std::to_string(m_picture.height());
    EXPECT_THAT(result.err, HasSubstr(" 100%  " + total + "/" + total + " rows"));
    EXPECT_THAT(result.err, EndsWith(" in all\n"));
}

TEST_F(ConvertProgressTest, QuietOrNotATerminalDrawsNothing) {
    // The flag is on for the first run, so only --quiet can be what silences the bar; the second
    // run drops the option and turns the flag off.
    m_environment.errIsTerminal = true;
    EXPECT_EQ(run({"convert", m_file, "--quiet"}).err, "");
    m_environment.errIsTerminal = false;
    EXPECT_EQ(run({"convert", m_file}).err, "");
}

TEST_F(ConvertProgressTest, AFailureAfterTheBarEndsItsLineBeforeTheMessage) {
    m_environment.errIsTerminal = true;
    RunResult result;
    {
        // Half the document's size lets the run get far enough to draw the bar before the write
        // fails.
        const testsupport::FileSizeLimit limit(DefaultDocument(m_picture).size() / 2);
        result = run({"convert", m_file, "-o", path("map.xml")});
    }

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, StartsWith("\r["));
    // The line end comes first because the bar leaves the cursor on its own line, where the
    // message would otherwise be appended to it.
    EXPECT_THAT(result.err, EndsWith("\ntilvrane-cli: Stream write error.\n"));
}

} // namespace
} // namespace clitest
