/*
 * Checks the PNG masks that colors and convert write to show which pixels matched an item. The
 * fixture writes one picture with both kinds of pixel; the tests decode the mask, compare it with
 * a reference and check that the usual output stays the same. A picture without pixels and a batch
 * both have to be refused.
 */
#include "cli_runner.h"
#include "golden_cases.h"

#include "image/png_file.h"

#include <gtest/gtest.h>

namespace clitest {
namespace {

class MaskTest : public testing::Test, public CliRunner {
protected:
    void SetUp() override {
        // Three quarters of the way to 255 turns #3300CC into red 51 + 153 = 204, green 191 (from
        // 191.25) and blue 242 (from 242.25); black becomes 191 in all three. Red has no built-in
        // pair and turns magenta.
        m_picture = writePicture("p.bmp", Picture(2, 2, {Item4608, Red, Item101, Red}));
    }

    image::Bitmap mask(const std::string& name) const {
        const std::string bytes = testsupport::ReadAll(path(name));
        return image::DecodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }

    // Matched pixels faded three quarters towards white, unmatched ones magenta.
    const image::Bitmap m_reference = Picture(2, 2,
                                              {image::MakeColorValue(204, 191, 242), 0xFF00FF,
                                               image::MakeColorValue(191, 191, 191), 0xFF00FF});
    std::string m_picture;
};

TEST_F(MaskTest, ColorsWritesTheMaskBesideItsReport) {
    const RunResult withMask = run({"colors", m_picture, "--mask", path("mask.png")});

    EXPECT_EQ(withMask.status, 0) << withMask.err;
    // Asking for a mask must not change the report, so a second run without the option supplies
    // the expected text.
    EXPECT_EQ(withMask.out, run({"colors", m_picture}).out);
    EXPECT_EQ(mask("mask.png"), m_reference);
}

TEST_F(MaskTest, ConvertWritesTheMaskOfUnmatchedPixels) {
    const RunResult withMask = run({"convert", m_picture, "--unmatched", path("holes.png")});

    EXPECT_EQ(withMask.status, 0) << withMask.err;
    EXPECT_EQ(withMask.out, run({"convert", m_picture}).out);
    EXPECT_EQ(mask("holes.png"), m_reference);
}

TEST_F(MaskTest, AnEmptyPictureHasNoMask) {
    const std::string empty = writeFile("empty.bmp", "");

    const RunResult result = run({"colors", empty, "--mask", path("mask.png")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tilvrane-cli: The mask \"" + path("mask.png") +
                              "\" cannot be written: the picture has no pixels.\n");
    // The refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(path("mask.png")));
}

TEST_F(MaskTest, ABatchTakesNoMask) {
    // path("") gives the temporary folder itself. Status 2 marks options that do not go together,
    // where a run that fails on its input gives 1.
    EXPECT_EQ(
        run({"convert", m_picture, "--output-dir", path(""), "--unmatched", path("m.png")}).status,
        2);
}

} // namespace
} // namespace clitest
