// A palette is read a piece at a time: blank lines cost nothing to hold, and a palette past the
// table's size is refused at the first colour too many, however long it goes on.
#include "cli_runner.h"

#include "tests/image/address_space_limit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clitest {
namespace {

using ::testing::HasSubstr;

class PaletteBoundedTest : public testing::Test, public CliRunner {};

TEST_F(PaletteBoundedTest, ALongPaletteIsReadNoFurtherThanItsFirstFault) {
    std::string text = "GIMP Palette\n" + std::string(48 << 20, '\n');
    for (int i = 0; i < 1001; ++i) {
        text += std::to_string(i % 256) + " " + std::to_string(i / 256) + " 0\t" +
                std::to_string(i) + "\n";
    }
    text += "not a colour\n";
    const std::string palette = writeFile("long.gpl", text);
    text = std::string();
    const std::string lists = writeLists("lists", {"1"}, {"255"});

    RunResult result;
    {
        // The whole file, or a line store of it, would not fit.
        std::optional<imagetest::AddressSpaceLimit> limit;
        if (imagetest::AddressSpaceCanBeLimited) {
            limit.emplace(32 << 20);
        }
        result = run({"palette", "import", palette, "--lists", lists});
    }

    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("long.gpl:50332650: more than 1000 colours"));
    EXPECT_EQ(testsupport::ReadAll(lists + "/listId.txt"), "1\r\n");
}

} // namespace
} // namespace clitest
