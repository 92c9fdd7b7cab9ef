/*
 * Checks the stored golden files against the case table, and then the converter against the stored
 * files. The first test ties picture, lists and expected document to GoldenCases; the other three
 * take their input from the same folder and compare with its expected.xml, by way of an output
 * file, standard output and the library calls without the command line.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "image/bmp_decoder.h"
#include "image/bmp_file.h"
#include "image/bmp_info.h"
#include "lists/list_store.h"
#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"

#include <gtest/gtest.h>

#include <span>

namespace clitest {
namespace {

// The trailing slash lets callers append a bare file name, and the same string serves as the
// --lists folder.
std::string GoldenDir(const GoldenCase& c) {
    return std::string(TILVRANE_SOURCE_DIR) + "/tests/golden/" + c.name + "/";
}

class GoldenTest : public testing::TestWithParam<GoldenCase>, public CliRunner {};

TEST_P(GoldenTest, FilesMatchTheCase) {
    const GoldenCase& c = GetParam();
    const std::string dir = GoldenDir(c);
    const std::string bytes = testsupport::ReadAll(dir + "picture.bmp");
    // The span only points into bytes, so that string has to outlive the uses of picture.
    const std::span picture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(image::DecodeBmp(picture), Picture(c.width, c.height, c.pixels));
    const image::BmpInfo info = image::ReadBmpInfo(picture);
    EXPECT_EQ(info.bitsPerPixel, c.rle8 ? 8 : 24);
    EXPECT_EQ(info.compression, c.rle8 ? image::BmpCompression::Rle8 : image::BmpCompression::None);
    EXPECT_EQ(testsupport::ReadAll(dir + "listId.txt"), lists::JoinLines(c.items));
    EXPECT_EQ(testsupport::ReadAll(dir + "ListColor.txt"), lists::JoinLines(c.colors));
    EXPECT_EQ(testsupport::ReadAll(dir + "expected.xml"), ExpectedDocument(c));
}

TEST_P(GoldenTest, ConvertWritesTheExpectedDocument) {
    const std::string dir = GoldenDir(GetParam());
    const std::string output = path("map.xml");

    const RunResult result = run({"convert", dir + "picture.bmp", "--lists", dir, "-o", output});

    EXPECT_EQ(result.status, 0) << result.err;
    // With -o the document goes to the file, so both standard streams have to stay empty.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(testsupport::ReadAll(output), testsupport::ReadAll(dir + "expected.xml"));
}

TEST_P(GoldenTest, ConvertToStandardOutputWritesTheSameBytes) {
    const std::string dir = GoldenDir(GetParam());

    // Names the two list files one by one, where the test above gives their folder; the document
    // has to be the same.
    const RunResult result = run({"convert", dir + "picture.bmp", "--items", dir + "listId.txt",
                                  "--colors", dir + "ListColor.txt"});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, testsupport::ReadAll(dir + "expected.xml"));
}

TEST_P(GoldenTest, TheDocumentLibraryAgrees) {
    const std::string dir = GoldenDir(GetParam());
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, lists::ReadListFile(dir + "listId.txt"),
                                lists::ReadListFile(dir + "ListColor.txt"));

    EXPECT_EQ(mapgen::CompletedMapDocument(image::LoadBmpFile(dir + "picture.bmp"), table).text(),
              testsupport::ReadAll(dir + "expected.xml"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, testing::ValuesIn(GoldenCases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores
                             // here, which limits the folder names under tests/golden as well.
                             return info.param.name;
                         });

} // namespace
} // namespace clitest
