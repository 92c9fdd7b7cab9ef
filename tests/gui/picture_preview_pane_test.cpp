#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"
#include "image/ui/picture_preview_pane.h"

#include <QImage>
#include <gtest/gtest.h>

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
    const QImage shown = pane.pixmap().toImage();
    EXPECT_EQ(shown.width(), 2 * shown.height()) << "keeps the picture's proportions";
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(255, 0, 0));

    pane.showFile(QString::fromStdString(dir.file("b.bmp")));
    EXPECT_TRUE(pane.pixmap().isNull());
    EXPECT_EQ(pane.text(), "No preview");
}

} // namespace
