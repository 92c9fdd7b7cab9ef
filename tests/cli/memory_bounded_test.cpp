// The converter's memory grows with what a command needs: a mask costs a row beside the picture,
// not a second picture; a list check costs about the lists' size; a list too long to use is
// refused without being held.
#include "cli_runner.h"
#include "golden_cases.h"

#include "image/picture_file.h"
#include "tests/image/address_space_limit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace clitest {
namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

class MemoryBoundedTest : public testing::Test, public CliRunner {
protected:
    // Runs with at most `extra` bytes more address space than the process holds, where that can
    // be limited.
    RunResult runLimited(const std::vector<std::string>& args, std::uint64_t extra) const {
        std::optional<imagetest::AddressSpaceLimit> limit;
        if (imagetest::AddressSpaceCanBeLimited) {
            limit.emplace(extra);
        }
        return run(args);
    }

    // As runLimited, standard output going to the file `outName`, which a string would not hold
    // within the limit.
    int runLimitedToFile(const std::vector<std::string>& args, std::uint64_t extra,
                         const std::string& outName) const {
        std::ofstream out(path(outName), std::ios::binary);
        std::ostringstream err;
        std::optional<imagetest::AddressSpaceLimit> limit;
        if (imagetest::AddressSpaceCanBeLimited) {
            limit.emplace(extra);
        }
        return cli::run(args, out, err, m_environment);
    }

    // Lists of `count` lines each, items and colours 1, 2, ..., in the folder "long".
    std::string writeLongLists(int count) const {
        std::string lines;
        for (int i = 1; i <= count; ++i) {
            lines += std::to_string(i) + "\r\n";
        }
        std::filesystem::create_directory(path("long"));
        writeFile("long/listId.txt", lines);
        writeFile("long/ListColor.txt", lines);
        return path("long");
    }
};

// A 4096 x 4096 picture takes 64 MiB; a mask held whole would take as much again.
TEST_F(MemoryBoundedTest, AMaskIsWrittenInTheRoomOfThePictureAndLittleMore) {
    const std::string picture = writePicture("p.bmp", image::Bitmap(4096, 4096, Red));

    const RunResult result =
        runLimited({"convert", picture, "-o", path("map.xml"), "--unmatched", path("mask.png")},
                   64 * MiB + 56 * MiB);

    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(image::LoadPictureFile(path("mask.png")).pixel(4095, 4095), 0xFF00FF);
}

// Held as strings, the lines of each 17 MB list would take about 80 MB.
TEST_F(MemoryBoundedTest, AnItemListLongerThanTheTableIsRefusedWithoutBeingHeld) {
    const std::string lists = writeLongLists(2'000'000);
    const std::string picture = writePicture("p.bmp", Picture(1, 1, {Red}));

    for (const std::string command : {"convert", "colors"}) {
        const RunResult result = runLimited({command, picture, "--lists", lists}, 32 * MiB);

        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(result.err, "tilvrane-cli: The item list has 2000000 lines; the colour-item "
                              "table holds at most 1000 pairs.\n")
            << command;
    }
}

// Lists of 300,000 lines take 2.5 MB each; as one JSON document their lines would take hundreds.
TEST_F(MemoryBoundedTest, CheckJsonOfLongListsTakesAboutTheirSize) {
    const std::string lists = writeLongLists(300'000);

    const int status =
        runLimitedToFile({"check", "--json", "--lists", lists}, 48 * MiB, "out.json");

    EXPECT_EQ(status, 1);
    const std::string out = testsupport::ReadAll(path("out.json"));
    EXPECT_NE(
        out.find("    {\n      \"line\": 300000,\n      \"rgb\": \"#E09304\",\n      \"text\": "
                 "\"300000\",\n      \"value\": 300000\n    }\n  ],\n  \"colors\": {"),
        std::string::npos);
    EXPECT_TRUE(out.ends_with("300000 lines, but the table holds at most 1000 pairs: a run is "
                              "refused\"\n    }\n  ]\n}\n"));
}

} // namespace
} // namespace clitest
