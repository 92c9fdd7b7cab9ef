/*
 * Loads pictures through the window's file dialog, whose answers the tests set beforehand, and
 * checks the two image controls, the status bar and the reports. A good file replaces the picture
 * in both controls and re-centres the preview; a cancelled or failed load must leave all of them
 * as they were. Expected positions come from the 762 x 538 area that holds the preview.
 */
#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "widgets/status_bar.h"

#include <filesystem>

namespace {

using testsupport::FormTest;

class LoadPictureTest : public FormTest {
protected:
    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }
    image::ImageControl* source() { return find<image::ImageControl>("imgArq"); }
    widgets::StatusBar* bar() { return find<widgets::StatusBar>("statusbar"); }

    // One colour fills the picture, so a single pixel is enough to tell which picture a control
    // holds.
    static image::Bitmap Picture(int width, int height, image::ColorValue color) {
        image::Bitmap picture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                picture.setPixel(x, y, color);
            }
        }
        return picture;
    }
};

TEST_F(LoadPictureTest, BothImagesTakeThePictureAndTheBarShowsItsSize) {
    load(Picture(640, 480, 255));
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(source()->size(), QSize(640, 480));
    EXPECT_EQ(preview()->size(), QSize(640, 480));
    // The last pixel, at the bottom right, shows that the picture arrived in full.
    EXPECT_EQ(preview()->picture().pixel(639, 479), 255);
    // Both controls refer to one pixel buffer, so a large picture is not held twice.
    EXPECT_TRUE(preview()->picture().sharesPixelsWith(source()->picture()));
    EXPECT_EQ(bar()->panelText(1), "H: 480");
    EXPECT_EQ(bar()->panelText(2), "W: 640");
    // Here that is (61, 29).
    EXPECT_EQ(preview()->pos(), QPoint((762 - 640) / 2, (538 - 480) / 2)) << "centred";
}

TEST_F(LoadPictureTest, TheDialogStartsInTheProgramFolderAndOffersTheLastChoice) {
    const std::string first = writePicture("first.bmp", Picture(2, 2, 0));
    load(first);
    // No file name stands for Cancel. This second request is made only to see what the dialog
    // offers after a successful load.
    m_dialogs.setNextFileName(std::nullopt);
    click("btnLoad");
    ASSERT_EQ(m_dialogs.openRequests().size(), 2u);
    const auto& request = m_dialogs.openRequests().front();
    EXPECT_EQ(request.directory.toStdString(), m_dir.dir());
    EXPECT_EQ(request.filter, "Pictures (*.bmp *.png);;Bitmaps (*.bmp);;PNG pictures (*.png)");
    EXPECT_TRUE(request.initialFile.isEmpty());
    EXPECT_EQ(m_dialogs.openRequests().back().initialFile.toStdString(), first);
}

TEST_F(LoadPictureTest, CancelChangesNothing) {
    load(Picture(10, 8, 65280));
    // An unchanged position shows that Cancel did not move the preview either.
    const QPoint where = preview()->pos();
    m_dialogs.setNextFileName(std::nullopt);
    click("btnLoad");
    EXPECT_EQ(preview()->size(), QSize(10, 8));
    EXPECT_EQ(preview()->pos(), where);
    EXPECT_EQ(bar()->panelText(2), "W: 10");
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(LoadPictureTest, BadFilesAreReportedAndLeaveEverythingAsItWas) {
    load(Picture(10, 8, 65280));
    testsupport::WriteAll(m_dir.file("photo.jpg"), "\xFF\xD8\xFF\xE0JFIF-0000000000000000000");
    const std::string missing = m_dir.file("typed-name.bmp");
    // The two cases fail at different steps: the first file opens but its content is refused, the
    // second cannot be opened at all.
    const std::pair<std::string, std::string> cases[] = {
        {m_dir.file("photo.jpg"), "Bitmap image is not valid."},
        {missing, "Cannot open file \"" + missing + "\". No such file or directory."},
    };
    for (const auto& [path, report] : cases) {
        // Drops the report of the case before, so that the count of one is for this case alone.
        m_dialogs.clear();
        load(path);
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_EQ(m_dialogs.messages().front().caption, "Tilvrane");
        EXPECT_EQ(m_dialogs.messages().front().text.toStdString(), report);
        EXPECT_EQ(preview()->size(), QSize(10, 8));
        EXPECT_EQ(source()->picture().pixel(0, 0), 65280);
        EXPECT_EQ(bar()->panelText(1), "H: 8");
    }
}

// An empty file counts as a picture without pixels, not as an error. The source control and the
// bar keep 30 x 20, while the preview shrinks to nothing.
TEST_F(LoadPictureTest, AZeroByteFileEmptiesThePicturesButKeepsTheSizes) {
    load(Picture(30, 20, 255));
    testsupport::WriteAll(m_dir.file("empty.bmp"), "");
    load(m_dir.file("empty.bmp"));
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_TRUE(source()->picture().isEmpty());
    EXPECT_EQ(source()->size(), QSize(30, 20));
    EXPECT_EQ(bar()->panelText(2), "W: 30");
    EXPECT_EQ(bar()->panelText(1), "H: 20");
    EXPECT_EQ(preview()->size(), QSize(0, 0)) << "placed by the re-layout with no picture";
}

TEST_F(LoadPictureTest, ALargePictureKeepsTheCornerOfTheSmallerOneBefore) {
    load(Picture(100, 50, 255));
    const QPoint centred = preview()->pos();
    EXPECT_EQ(centred, QPoint((762 - 100) / 2, (538 - 50) / 2));
    load(Picture(900, 40, 0));
    EXPECT_EQ(preview()->size(), QSize(900, 40));
    // The corner stays at (331, 244) on both axes. A height of 40 would fit and centre at 249, but
    // one side too large is enough to skip the centring.
    EXPECT_EQ(preview()->pos(), centred) << "too wide to centre, so it stays";
    EXPECT_EQ(bar()->panelText(2), "W: 900");
    // A picture that fits is centred again, at (371, 264), so the skipped step leaves no lasting
    // effect.
    load(Picture(20, 10, 0));
    EXPECT_EQ(preview()->pos(), QPoint((762 - 20) / 2, (538 - 10) / 2));
}

} // namespace
