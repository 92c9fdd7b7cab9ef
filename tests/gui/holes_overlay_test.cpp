/*
 * Tests the overlay that marks the pixels of the loaded picture whose colour has no pair in the
 * lists. The fixture writes both list files, opens the window and supplies a small striped
 * picture. Tests then toggle the overlay, grab what the preview draws and compare it with the mask
 * the converter's own functions compute from the same lists. Tooltips, list edits, unusable lists
 * and zoom are checked on the same picture.
 */
#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "mapgen/unmatched_mask.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QWheelEvent>

namespace {

using testsupport::FormTest;

constexpr image::ColorValue Red = 255;
constexpr image::ColorValue Green = 65280;
// By squared channel differences it lies 27457 from green and 60097 from red. The tooltip shows it
// in decimal as 6332512.
constexpr image::ColorValue Greenish = 0x60A060; // #60A060, nearer green than red

class HolesOverlayTest : public FormTest {
protected:
    void SetUp() override {
        // Red makes item 4608; green and greenish make no tile.
        testsupport::WriteAll(m_dir.file("listId.txt"), "4608\r\n");
        testsupport::WriteAll(m_dir.file("ListColor.txt"), "255\r\n");
        // Comes last because the window reads the list files when it is created; files written
        // later would need another createForm().
        FormTest::SetUp();
    }

    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }
    QAction* holes() { return find<QAction>("actHoles"); }

    // Columns red, green, red, greenish, four rows high.
    static image::Bitmap Stripes() {
        image::Bitmap picture(4, 4);
        const image::ColorValue columns[] = {Red, Green, Red, Greenish};
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                picture.setPixel(x, y, columns[x]);
            }
        }
        return picture;
    }

    // Items and colours pair up by position: {"4608", "7"} with {"255", "65280"} gives red item
    // 4608 and green item 7.
    mapgen::ColorItemTable table(std::vector<std::string> items, std::vector<std::string> colors) {
        mapgen::ColorItemTable result;
        mapgen::BuildColorItemTable(result, items, colors);
        return result;
    }

    void move(QPoint at) {
        QMouseEvent event(
            QEvent::MouseMove, QPointF(at), preview()->mapTo(preview()->window(), QPointF(at)),
            preview()->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(preview(), &event);
    }
};

TEST_F(HolesOverlayTest, TheKeyShowsTheMaskOfTheConverterOverThePictureAndHidesItAgain) {
    load(Stripes());
    const image::Bitmap plain = previewDrawn();
    // The mask comparisons below only mean something if the preview draws one screen pixel for
    // each picture pixel, so the test stops here otherwise.
    ASSERT_TRUE(plain == Stripes());
    EXPECT_TRUE(preview()->toolTip().isEmpty()) << "no tooltip without the holes";

    QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(holes()->isChecked());
    EXPECT_TRUE(previewDrawn() == mapgen::UnmatchedMask(Stripes(), table({"4608"}, {"255"})));
    EXPECT_TRUE(preview()->picture() == Stripes()) << "the picture itself is untouched";

    QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_FALSE(holes()->isChecked());
    EXPECT_TRUE(previewDrawn() == plain);
    EXPECT_TRUE(preview()->toolTip().isEmpty());
}

TEST_F(HolesOverlayTest, ThePreviewMenuHoldsTheToggleAndTheZoom) {
    auto* menu = find<QMenu>("popPicture");
    QStringList names;
    for (const QAction* action : menu->actions()) {
        names << action->objectName();
    }
    EXPECT_TRUE(names.contains("actHoles"));
    EXPECT_TRUE(names.contains("actZoomIn"));
    EXPECT_TRUE(names.contains("actFit"));
    load(Stripes());
    holes()->trigger();
    EXPECT_TRUE(previewDrawn() == mapgen::UnmatchedMask(Stripes(), table({"4608"}, {"255"})));
}

TEST_F(HolesOverlayTest, TheTooltipNamesTheColourItsItemOrTheNearestAndCountsTheHoles) {
    load(Stripes());
    holes()->trigger();
    move({0, 1});
    EXPECT_EQ(preview()->toolTip().toStdString(),
              "#FF0000  ColorId: 255  item 4608\n8 pixels of the picture match no pair");
    // Column 1 is green, and red is the only colour in the table, so red is the nearest however
    // far away. The count covers columns 1 and 3, four rows each: 8 pixels.
    move({1, 1});
    EXPECT_EQ(preview()->toolTip().toStdString(),
              "#00FF00  ColorId: 65280  no tile; nearest table colour #FF0000 (255, item 4608)\n"
              "8 pixels of the picture match no pair");
}

TEST_F(HolesOverlayTest, TheOverlayFollowsTheListsAsTheyAreEdited) {
    load(Stripes());
    holes()->trigger();
    click("btnOpt");
    find<QLineEdit>("txtID")->setText("7");
    click("btnAddItem");
    EXPECT_TRUE(previewDrawn() == mapgen::UnmatchedMask(Stripes(), table({"4608"}, {"255"})))
        << "the item waits for its colour";
    click("btnSel");
    // Completes the waiting pair: the clicked pixel (1, 2) is green, so 65280 joins item 7. Only
    // the greenish column remains unmatched, which leaves 4 pixels, and its nearest table colour
    // changes from red to green.
    QTest::mouseClick(preview(), Qt::LeftButton, Qt::NoModifier, {1, 2});
    EXPECT_TRUE(previewDrawn() ==
                mapgen::UnmatchedMask(Stripes(), table({"4608", "7"}, {"255", "65280"})));
    move({3, 0});
    EXPECT_EQ(preview()->toolTip().toStdString(),
              "#60A060  ColorId: 6332512  no tile; nearest table colour #00FF00 (65280, item 7)\n"
              "4 pixels of the picture match no pair");

    find<QLineEdit>("txtID")->setText("x");
    click("btnAddItem");
    EXPECT_TRUE(previewDrawn() ==
                mapgen::UnmatchedMask(Stripes(), table({"4608", "7"}, {"255", "65280"})));
}

// One bad item spoils the whole table, even though the pair 4608 and 255 is valid. The files are
// rewritten after SetUp has already opened a window, so createForm() must run again to read them.
TEST_F(HolesOverlayTest, ListsThatMakeNoTableSayWhyAndShowThePlainPicture) {
    testsupport::WriteAll(m_dir.file("listId.txt"), "4608\r\nabc\r\n");
    testsupport::WriteAll(m_dir.file("ListColor.txt"), "255\r\n65280\r\n");
    createForm();
    load(Stripes());
    holes()->trigger();
    EXPECT_TRUE(previewDrawn() == Stripes());
    EXPECT_EQ(preview()->toolTip().toStdString(),
              "The lists make no table: 'abc' is not a valid integer value");
}

TEST_F(HolesOverlayTest, TheHolesShowAtEveryZoom) {
    load(Stripes());
    holes()->trigger();
    QTest::keyClick(m_form.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(m_form.get(), Qt::Key_Plus, Qt::ControlModifier);
    const image::Bitmap mask = mapgen::UnmatchedMask(Stripes(), table({"4608"}, {"255"}));
    const image::Bitmap shown = previewDrawn();
    // Two zoom steps enlarge 4 pixels to 12, a factor of 3, so x / 3 maps screen columns 0 to 2 to
    // mask column 0 and 9 to 11 to column 3. A different width would make that mapping wrong, so
    // the test stops.
    ASSERT_EQ(shown.width(), 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(shown.pixel(x, y), mask.pixel(x / 3, y / 3)) << x << "," << y;
        }
    }
}

} // namespace
