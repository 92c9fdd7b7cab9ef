/*
 * Runs the convert command in-process on several pictures with an output folder, and compares exit
 * status, messages and written files with what the library makes of the same bitmaps. Each test
 * body runs with one, two and three jobs, so the outcome must not depend on the number given to
 * -j. The files land under the "out" folder of the fixture's temporary directory, where outputs()
 * lists them.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "mapgen/map_document.h"
#include "tests/support/default_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;

class BatchTest : public testing::TestWithParam<int>, public CliRunner {
protected:
    // The folder has to exist before outputs() is called, because directory_iterator throws on a
    // missing one, even when a run wrote nothing.
    void SetUp() override { std::filesystem::create_directory(path("out")); }

    std::vector<std::string> outputs() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path("out"))) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration promises no order, so the names are sorted to compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(BatchTest, ABadPictureIsReportedWhileTheOthersAreWritten) {
    const image::Bitmap first = Picture(2, 1, {Item4608, Red});
    const image::Bitmap last = Picture(1, 2, {Item2767, Item724});
    const std::string bad = writeFile("bad.bmp", "not a bitmap at all");
    std::vector<std::string> args{"convert",
                                  writePicture("first.bmp", first),
                                  bad,
                                  path("missing.bmp"),
                                  writePicture("last.pic.bmp", last),
                                  "--output-dir",
                                  path("out"),
                                  "-j",
                                  std::to_string(GetParam())};

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, HasSubstr("tilvrane-cli: " + bad + ": Bitmap image is not valid.\n"));
    EXPECT_THAT(result.err,
                HasSubstr("tilvrane-cli: " + path("missing.bmp") + ": Cannot open file \"" +
                          path("missing.bmp") + "\". No such file or directory.\n"));
    // The two substring checks accept the messages in either order; counting line ends then rules
    // out any further line.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2);
    // Only the last extension is replaced: last.pic.bmp becomes last.pic.xml.
    EXPECT_EQ(outputs(), (std::vector<std::string>{"first.xml", "last.pic.xml"}));
    // The app folder holds no list files, so the run uses the built-in lists and the default table
    // gives the expected text.
    EXPECT_EQ(testsupport::ReadAll(path("out/first.xml")),
              mapgen::CompletedMapDocument(first, testsupport::DefaultTable()).text());
    EXPECT_EQ(testsupport::ReadAll(path("out/last.pic.xml")),
              mapgen::CompletedMapDocument(last, testsupport::DefaultTable()).text());
}

TEST_P(BatchTest, AllGoodPicturesExitWithZeroAndStatsNameEachPicture) {
    const std::vector<std::string> names{"p0", "p1", "p2", "p3", "p4"};
    std::vector<std::string> args{"convert"};
    for (const std::string& name : names) {
        args.push_back(writePicture(name + ".bmp", Picture(1, 1, {Item4608})));
    }
    args.insert(args.end(),
                {"--output-dir", path("out"), "--stats", "-j", std::to_string(GetParam())});

    const RunResult result = run(args);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(outputs(),
              (std::vector<std::string>{"p0.xml", "p1.xml", "p2.xml", "p3.xml", "p4.xml"}));
    for (const std::string& name : names) {
        EXPECT_THAT(result.err, HasSubstr(path(name + ".bmp") + ":\nTiles per item:\n"));
    }
}

TEST_P(BatchTest, AMissingOutputFolderIsCreated) {
    const std::string picture = writePicture("p.bmp", Picture(1, 1, {Item4608}));

    // SetUp made only "out", so the run has to create two levels, "new" and then "deeper".
    const RunResult result = run({"convert", picture, "--output-dir", path("out/new/deeper"), "-j",
                                  std::to_string(GetParam())});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testsupport::ReadAll(path("out/new/deeper/p.xml")),
              mapgen::CompletedMapDocument(Picture(1, 1, {Item4608}), testsupport::DefaultTable())
                  .text());
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchTest, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // gtest accepts only letters, digits and underscores in these names;
                             // a parameter of 2 gives "Jobs2".
                             return "Jobs" + std::to_string(info.param);
                         });

// Batches the options cannot write, refused before anything is read.
} // namespace
} // namespace clitest
