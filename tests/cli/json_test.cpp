/*
 * Runs the commands that take --json and compares their output with expected documents as parsed
 * values, so the order of keys and the spacing do not matter while a missing or extra key fails.
 * Each run goes through one helper that also checks the exit status and that standard error is
 * empty. The cases cover picture headers, list checks and colour counts, and lastly the refusal of
 * two output formats at once.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "tests/support/png_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace clitest {
namespace {

using nlohmann::json;

class JsonTest : public testing::Test, public CliRunner {
protected:
    // The standard output of a run as JSON, after checking the exit status.
    json runJson(const std::vector<std::string>& args, int status = 0) const {
        // The checks are EXPECT, since ASSERT cannot be used in a function that returns a value. A
        // failed check therefore still goes on to parse, and output that is not JSON throws, which
        // fails the test.
        const RunResult result = run(args);
        EXPECT_EQ(result.status, status) << result.err;
        // Holds for runs with status 1 too: the problems that check finds belong in the document,
        // not on standard error.
        EXPECT_EQ(result.err, "");
        return json::parse(result.out);
    }
};

TEST_F(JsonTest, InfoGivesTheHeadersFields) {
    const std::string file = writePicture("p.bmp", Picture(3, 2, {Red, Red, Red, Blue, Blue, Blue}),
                                          {.headerSize = 108, .bitsPerPixel = 32, .topDown = true});
    const std::string empty = writeFile("empty.bmp", "");

    EXPECT_EQ(runJson({"info", file, "--json"}),
              (json{{"file", file},
                    {"format", "bmp"},
                    {"header", {{"kind", "extended"}, {"size", 108}}},
                    {"width", 3},
                    {"height", 2},
                    {"bits", 32},
                    {"compression", "none"},
                    {"colors", 0},
                    {"rowOrder", "top-down"},
                    {"transparent", 0}}));
    // For an empty file the header is null and the size 0 x 0, while "bits", "compression" and the
    // other fields of a header are left out altogether. The option also stands before the file
    // name here, unlike above.
    EXPECT_EQ(
        runJson({"info", "--json", empty}),
        (json{
            {"file", empty}, {"format", "bmp"}, {"header", nullptr}, {"width", 0}, {"height", 0}}));
}

TEST_F(JsonTest, InfoOfAPngGivesItsAlpha) {
    // Grey and alpha are two samples a pixel, so 3 x 2 pixels need 12 samples. All of them are 9,
    // so no pixel has an alpha of 0.
    const std::string file =
        writeFile("p.png", testsupport::PngImage{.width = 3,
                                                 .height = 2,
                                                 .colorType = SPNG_COLOR_TYPE_GRAYSCALE_ALPHA,
                                                 .interlaced = true,
                                                 .samples = std::vector<std::uint8_t>(12, 9)}
                               .bytes());

    EXPECT_EQ(runJson({"info", file, "--json"}), (json{{"file", file},
                                                       {"format", "png"},
                                                       {"width", 3},
                                                       {"height", 2},
                                                       {"bits", 8},
                                                       {"colorType", "grey and alpha"},
                                                       {"alpha", true},
                                                       {"interlaced", true},
                                                       {"transparent", 0}}));
}

TEST_F(JsonTest, CheckGivesSourcesColourLinesAndProblems) {
    // The byte E9 alone is not valid UTF-8, and JSON text must be. The report is expected to hold
    // the replacement character U+FFFD, the bytes EF BF BD, in its place.
    const std::string dir = writeLists("lists", {"1", "2", "3"}, {"255", "caf\xe9", "0x0000FF"});

    const json report = runJson({"check", "--lists", dir, "--json"}, 1);

    EXPECT_EQ(report["items"],
              (json{{"file", dir + Separator + "listId.txt"}, {"exists", true}, {"lines", 3}}));
    EXPECT_EQ(report["colors"],
              (json{{"file", dir + Separator + "ListColor.txt"}, {"exists", true}, {"lines", 3}}));
    EXPECT_EQ(
        report["colorLines"],
        (json{{{"line", 1}, {"text", "255"}, {"value", 255}, {"rgb", "#FF0000"}},
              {{"line", 2}, {"text", "caf\xef\xbf\xbd"}, {"value", nullptr}, {"rgb", nullptr}},
              {{"line", 3}, {"text", "0x0000FF"}, {"value", 255}, {"rgb", "#FF0000"}}}));
    // ASSERT, because indexing a constant JSON array past its end is undefined behaviour, and the
    // checks below read up to index 2.
    ASSERT_EQ(report["problems"].size(), 3u);
    EXPECT_EQ(report["problems"][0],
              (json{{"file", dir + Separator + "ListColor.txt"},
                    {"line", 2},
                    {"text", "'caf\xef\xbf\xbd' is not a valid integer value"}}));
    // A problem that belongs to no one line has null here rather than a made-up number.
    EXPECT_EQ(report["problems"][2]["line"], nullptr);
    // Without problems the field is an empty array, neither null nor absent, and the status is 0.
    EXPECT_EQ(runJson({"check", "--json"})["problems"], json::array());
}

TEST_F(JsonTest, ColorsGivesOneObjectAColour) {
    const std::string file = writePicture("p.bmp", Picture(3, 1, {Item4608, Red, Item4608}));

    // The colour with more pixels comes first, and x and y count from 1. Exactly one of "item" and
    // "nearest" is null in each object. Red's nearest table colour, #FF6600, differs from it only
    // in green, by 0x66 = 102, which is the distance.
    EXPECT_EQ(
        runJson({"colors", file, "--json"}),
        (json{{{"color", Item4608},
               {"rgb", "#3300CC"},
               {"pixels", 2},
               {"x", 1},
               {"y", 1},
               {"item", 4608},
               {"nearest", nullptr}},
              {{"color", Red},
               {"rgb", "#FF0000"},
               {"pixels", 1},
               {"x", 2},
               {"y", 1},
               {"item", nullptr},
               {"nearest",
                {{"color", 26367}, {"rgb", "#FF6600"}, {"item", 598}, {"distance", 102.0}}}}}));
}

TEST_F(JsonTest, ColorsTakesEitherCsvOrJson) {
    // No picture is written under this name: the two options together are refused as wrong usage,
    // with status 2, and need no file for it.
    const RunResult result = run({"colors", path("p.bmp"), "--csv", "--json"});

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace clitest
