// The converter's memory grows with what a command needs: a mask costs a row beside the picture,
// not a second picture.
#include "cli_runner.h"
#include "golden_cases.h"

#include "image/picture_file.h"
#include "tests/image/address_space_limit.h"

#include <gtest/gtest.h>

#include <optional>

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

} // namespace
} // namespace clitest
