/*
 * Writes small picture files into a temporary folder, hands them to a PicturePreviewPane and
 * checks what it then shows, either a scaled pixmap or a note in its place. The cases cover
 * readable bitmaps and PNGs, a file that is no picture, and files that declare far more pixels
 * than they hold.
 */
#include "image/ui/picture_preview_pane.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

#include <QImage>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(PicturePreviewPane, ShowsABitmapAndANoteForOtherFiles) {
    testsupport::TempDir dir;
    image::Bitmap picture(8, 4);
    picture.setPixel(0, 0, 255);
    testsupport::WriteAll(dir.file("a.bmp"),
                          testsupport::AsString(testsupport::EncodeBmp(picture, {})));
    testsupport::WriteAll(dir.file("b.bmp"), "not a picture at all, but long enough");

    image::PicturePreviewPane pane;
    pane.showFile(QString::fromStdString(dir.file("a.bmp")));
    ASSERT_FALSE(pane.pixmap().isNull());
    // The pane may scale the picture, so the checks use the 2 to 1 proportion of the 8 x 4 source
    // and a corner pixel, not exact sizes.
    const QImage shown = pane.pixmap().toImage();
    EXPECT_EQ(shown.width(), 2 * shown.height()) << "keeps the picture's proportions";
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(255, 0, 0));

    // The same pane is used again, so this also shows that the earlier pixmap is removed.
    pane.showFile(QString::fromStdString(dir.file("b.bmp")));
    EXPECT_TRUE(pane.pixmap().isNull());
    EXPECT_EQ(pane.text(), "No preview");
}

TEST(PicturePreviewPane, ShowsAPngAsLoadImageReadsIt) {
    testsupport::TempDir dir;
    testsupport::PngImage png;
    png.width = 2;
    png.height = 1;
    // Two RGB triples, blue then red; mixing up the channel order would swap the colours checked
    // at the two ends.
    png.samples = {0, 0, 255, 255, 0, 0};
    testsupport::WriteAll(dir.file("a.png"), png.bytes());
    image::PicturePreviewPane pane;
    pane.showFile(QString::fromStdString(dir.file("a.png")));
    ASSERT_FALSE(pane.pixmap().isNull());
    const QImage shown = pane.pixmap().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 1, 0)), QColor(255, 0, 0));
}

// Pictures the pane would take a second and hundreds of megabytes to decode, declared by files of a
// few bytes, are not decoded to be browsed past.
TEST(PicturePreviewPane, LeavesPicturesTooLargeToPreviewUndecoded) {
    testsupport::TempDir dir;
    testsupport::BmpFields rle;
    rle.width = 12000;
    rle.height = 12000;
    rle.bitsPerPixel = 8;
    rle.compression = testsupport::BmpRle8;
    rle.colorTable = {0x0000FF};
    rle.colorsUsed = 1;
    // Ends the bitmap at once, so a few bytes stand for 12000 * 12000 = 144 million declared
    // pixels.
    rle.pixels = {0, testsupport::RleEndOfBitmap};
    testsupport::BmpFields uncompressed;
    uncompressed.width = 12000;
    uncompressed.height = 12000;
    uncompressed.pixels.assign(6, 0x80);
    for (const auto& [name, fields] : {std::pair{"rle.bmp", rle}, {"60 bytes.bmp", uncompressed}}) {
        testsupport::WriteAll(dir.file(name), testsupport::AsString(fields.bytes()));
        // A new pane for each file, so the note cannot be left over from the one before.
        image::PicturePreviewPane pane;
        pane.showFile(QString::fromStdString(dir.file(name)));
        EXPECT_TRUE(pane.pixmap().isNull()) << name;
        EXPECT_EQ(pane.text(), "Too large to preview") << name;
    }
}

} // namespace
