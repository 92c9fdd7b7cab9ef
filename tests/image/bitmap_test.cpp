/*
 * Checks how image::Bitmap keeps its pixels: what a new picture holds, how a colour value maps to
 * the stored word, when copies share memory and what an empty picture answers. Colours are read
 * through pixel(), which gives the 24-bit value, and through row() or constBits(), which also show
 * the opacity byte. Each test builds its own pictures.
 */
#include "image/bitmap.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(Bitmap, NewPictureIsBlackAndOutsideReadsZero) {
    image::Bitmap bitmap(3, 2);
    EXPECT_EQ(bitmap.width(), 3);
    EXPECT_EQ(bitmap.height(), 2);
    EXPECT_EQ(bitmap.pixel(2, 1), 0);
    bitmap.setPixel(0, 0, 0xFFFFFF);
    // One step past each edge of the 3 x 2 picture: left, top, right and bottom.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}}) {
        EXPECT_EQ(bitmap.pixel(x, y), 0);
        bitmap.setPixel(x, y, 255); // ignored
    }
    EXPECT_EQ(bitmap.pixel(0, 0), 16777215);
}

TEST(Bitmap, NewPictureMayTakeAnyOneColour) {
    const image::Bitmap bitmap(2, 3, 0x123456);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(bitmap.row(y)[x], 0xFF123456u) << x << ", " << y;
        }
    }
}

TEST(Bitmap, PixelsAreStoredAsRgbxBytes) {
    image::Bitmap bitmap(1, 1);
    bitmap.setPixel(0, 0, image::MakeColorValue(0x11, 0x22, 0x33));
    const auto* bytes = reinterpret_cast<const unsigned char*>(bitmap.constBits());
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(bytes[3], 0xFF);
    // Red is the low byte of a colour value: 0x11, 0x22, 0x33 make 0x332211.
    EXPECT_EQ(bitmap.pixel(0, 0), 0x332211);
    bitmap.setPixel(0, 0, -1); // only the low 24 bits are a colour
    EXPECT_EQ(bitmap.pixel(0, 0), 0xFFFFFF);
}

TEST(Bitmap, CopiesShareUntilOneWrites) {
    image::Bitmap source(2, 2);
    source.setPixel(1, 1, 255);
    image::Bitmap preview = source;
    EXPECT_TRUE(preview.sharesPixelsWith(source));
    // The first write gives `preview` pixels of its own, so `source` keeps its 255.
    preview.setPixel(1, 1, 0);
    EXPECT_FALSE(preview.sharesPixelsWith(source));
    EXPECT_EQ(source.pixel(1, 1), 255);
    EXPECT_EQ(preview.pixel(1, 1), 0);
}

TEST(Bitmap, EmptyPictureHasNoArea) {
    image::Bitmap empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.pixel(0, 0), 0);
    EXPECT_TRUE(image::Bitmap(0, 5).isEmpty());
}

// A fully transparent pixel anywhere is found, the last one of a picture too; none in an empty one.
TEST(Bitmap, FindsAFullyTransparentPixelAnywhere) {
    EXPECT_FALSE(image::Bitmap().hasTransparentPixels());
    image::Bitmap picture(7, 5, 0x123456);
    EXPECT_FALSE(picture.hasTransparentPixels());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{6, 4}}) {
        image::Bitmap marked = picture;
        // Written as a raw word: the colour stays and only the top byte, the opacity, becomes 0.
        marked.mutableRow(y)[x] = 0x00123456;
        EXPECT_TRUE(marked.hasTransparentPixels()) << x << "," << y;
    }
}

} // namespace
