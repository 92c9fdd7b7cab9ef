/*
 * Tests how names read from ListName.txt reach the tooltips of both lists and of the picture, and
 * how edits and saving treat them. The fixture writes three list files, lets the base class open
 * the window over them and opens the options. Row i of the three files forms one pair. The tests
 * then work the window through its controls and read back tooltips or the saved files. The last
 * test runs without a name list.
 */
#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "image/ui/image_control.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <filesystem>

namespace {

using testsupport::FormTest;
using testsupport::ListControl;

// The name list beside the pair: the window shows the names and keeps them in step with the items.
class ItemNamesTest : public FormTest {
protected:
    // The files have to be on disk before FormTest::SetUp, as the window takes its lists from
    // them. The empty second name line holds pair 2's place, so that "Deep water" stays with item
    // 101.
    void SetUp() override {
        testsupport::WriteAll(m_dir.file("listId.txt"), "4608\r\n598\r\n101\r\n");
        testsupport::WriteAll(m_dir.file("ListColor.txt"), "255\r\n65280\r\n16711680\r\n");
        testsupport::WriteAll(m_dir.file("ListName.txt"), "Gr\xC3\xA4s\r\n\r\nDeep water\r\n");
        FormTest::SetUp();
        click("btnOpt");
    }

    ListControl items() { return ListControl(find<QListView>("lstID")); }
    ListControl colors() { return ListControl(find<QListView>("lstColor")); }

    // The move event goes straight to the control with sendEvent, which returns only after it is
    // handled, so the tooltip read next belongs to `at`.
    QString pictureTooltip(QPoint at) {
        auto* preview = find<image::ImageControl>("imgPrw");
        QMouseEvent event(
            QEvent::MouseMove, QPointF(at), preview->mapTo(preview->window(), QPointF(at)),
            preview->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(preview, &event);
        return preview->toolTip();
    }
};

TEST_F(ItemNamesTest, TheRowsAndThePictureShowThePairsName) {
    EXPECT_EQ(items().tooltip(0), QString::fromUtf8("Gr\xC3\xA4s"));
    EXPECT_EQ(colors().tooltip(0), QString::fromUtf8("Gr\xC3\xA4s")) << "the pair's name";
    EXPECT_EQ(items().tooltip(1), "") << "an empty line names nothing";
    EXPECT_EQ(colors().tooltip(2), "Deep water");

    click("btnChange");
    image::Bitmap picture(3, 1);
    picture.setPixel(0, 0, 255);
    picture.setPixel(1, 0, 65280);
    picture.setPixel(2, 0, 200); // nearest to 255
    load(picture);
    find<QAction>("actHoles")->trigger();
    // Red is the low byte of a colour number: 255 is #FF0000, 65280 is #00FF00 and 200 (0xC8) is
    // #C80000. Only the 200 has no pair, hence the one pixel counted in each text.
    EXPECT_EQ(pictureTooltip({0, 0}).toStdString(),
              "#FF0000  ColorId: 255  item 4608 \"Gr\xC3\xA4s\"\n"
              "1 pixel of the picture match no pair");
    EXPECT_EQ(pictureTooltip({1, 0}).toStdString(),
              "#00FF00  ColorId: 65280  item 598\n1 pixel of the picture match no pair");
    EXPECT_EQ(pictureTooltip({2, 0}).toStdString(),
              "#C80000  ColorId: 200  no tile; nearest table colour #FF0000 (255, item 4608 "
              "\"Gr\xC3\xA4s\")\n1 pixel of the picture match no pair");
}

TEST_F(ItemNamesTest, DeletedAndAddedItemsKeepTheNamesInStepAndChangeSavesThem) {
    items().setCurrentRow(0);
    items().view->setFocus();
    find<QAction>("Delete1")->trigger();
    // Items are now 598 and 101 and the names "" and "Deep water", so the name has moved up with
    // its item from row 2 to row 1.
    EXPECT_EQ(items().tooltip(1), "Deep water");
    colors().setCurrentRow(0);
    colors().view->setFocus();
    find<QAction>("Delete1")->trigger();
    EXPECT_EQ(items().tooltip(1), "Deep water") << "a colour line takes no name along";

    find<QLineEdit>("txtID")->setText("7");
    click("btnAddItem");
    EXPECT_EQ(items().tooltip(2), "") << "a new item has no name";
    click("btnChange");

    EXPECT_EQ(testsupport::ReadAll(m_dir.file("listId.txt")), "598\r\n101\r\n7\r\n");
    // Three items but two name lines: the nameless item 7 at the end adds no line, while the empty
    // line before "Deep water" stays because it holds row 0.
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListName.txt")), "\r\nDeep water\r\n");
}

using NoNameListTest = FormTest;

TEST_F(NoNameListTest, RowsHaveNoTooltipAndChangeMakesNoNameList) {
    click("btnOpt");
    const ListControl items(find<QListView>("lstID"));
    // Asks the model itself, since ListControl::tooltip gives an empty string both for an empty
    // tooltip and for none.
    EXPECT_FALSE(items.model().index(0).data(Qt::ToolTipRole).isValid());
    click("btnChange");
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("listId.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("ListName.txt")));
}

} // namespace
