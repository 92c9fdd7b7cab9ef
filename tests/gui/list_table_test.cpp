#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "image/ui/image_control.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace {

using testsupport::FormTest;
using testsupport::ListControl;

// The item list and the colour list read as one table: row i beside row i, whichever scrolls.
class ListTableTest : public FormTest {
protected:
    void SetUp() override {
        std::string items;
        std::string colors;
        for (int i = 0; i < 200; ++i) {
            items += std::to_string(1000 + i) + "\r\n";
            colors += std::to_string(i * 70000) + "\r\n";
        }
        testsupport::WriteAll(m_dir.file("listId.txt"), items);
        testsupport::WriteAll(m_dir.file("ListColor.txt"), colors);
        FormTest::SetUp();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    void openOptions() {
        click("btnOpt");
        settle();
    }

    // List views lay their rows out after a change, from the event loop.
    static void settle() { QTest::qWait(20); }

    ListControl items() { return ListControl(find<QListView>("lstID")); }
    ListControl colors() { return ListControl(find<QListView>("lstColor")); }

    // The rows of both lists in sight line up: the same row at the same height.
    void expectRowsBesideEachOther(const char* when) {
        const int top = items().view->indexAt(QPoint(5, 1)).row();
        ASSERT_GE(top, 0) << when;
        EXPECT_EQ(colors().view->indexAt(QPoint(5, 1)).row(), top) << when;
        for (int row = top; row < top + 10 && row < colors().count(); ++row) {
            EXPECT_EQ(items().rowRect(row).top(), colors().rowRect(row).top()) << when << row;
        }
    }

    bool rowInSight(const ListControl& list, int row) {
        const QRect rect = list.rowRect(row);
        return rect.top() >= 0 && rect.bottom() < list.view->viewport()->height();
    }

    bool rowIsCurrentAndSelected(const ListControl& list, int row) {
        const QModelIndex current = list.view->currentIndex();
        return current.row() == row && list.view->selectionModel()->isSelected(current);
    }
};

TEST_F(ListTableTest, EitherListScrollsBothToTheEndOfTheLonger) {
    openOptions();
    expectRowsBesideEachOther("at the start");
    items().view->verticalScrollBar()->setValue(50);
    expectRowsBesideEachOther("item list scrolled");
    EXPECT_EQ(colors().view->verticalScrollBar()->value(), 50);
    colors().view->verticalScrollBar()->setValue(120);
    expectRowsBesideEachOther("colour list scrolled");
    items().view->scrollToBottom();
    EXPECT_TRUE(rowInSight(items(), 199));
    expectRowsBesideEachOther("the shorter list at its end");
    colors().view->scrollToTop();
    expectRowsBesideEachOther("back at the top");
    EXPECT_EQ(items().view->verticalScrollBar()->value(), 0);

    // A list much shorter than the other lets the longer one reach its end.
    colors().clear();
    colors().addAll({"255", "65280"});
    settle();
    items().view->scrollToBottom();
    EXPECT_TRUE(rowInSight(items(), 199));
}

TEST_F(ListTableTest, AddAndAPickScrollToTheNewLineAndSelectIt) {
    image::Bitmap picture(2, 2);
    picture.setPixel(1, 1, 4242);
    load(picture);
    openOptions();
    find<QLineEdit>("txtID")->setText("77");
    click("btnAddItem");
    settle();
    ASSERT_EQ(items().count(), 201);
    EXPECT_TRUE(rowIsCurrentAndSelected(items(), 200));
    EXPECT_TRUE(rowInSight(items(), 200));
    expectRowsBesideEachOther("after Add");

    items().view->verticalScrollBar()->setValue(0);
    click("btnSel");
    auto* preview = find<image::ImageControl>("imgPrw");
    QTest::mousePress(preview, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(1, 1));
    settle();
    ASSERT_EQ(colors().count(), 201);
    EXPECT_EQ(colors().text(200), "4242");
    EXPECT_TRUE(rowIsCurrentAndSelected(colors(), 200));
    EXPECT_TRUE(rowInSight(colors(), 200));
    expectRowsBesideEachOther("after a pick");
}

TEST_F(ListTableTest, BothListsShowTheRowIndex) {
    openOptions();
    items().clear();
    items().addAll({"4608", "4608", "4608"});
    colors().clear();
    colors().addAll({"16777215", "0", "65280"});
    settle();
    const QImage itemRows = items().view->viewport()->grab().toImage();
    const QImage colorRows = colors().view->viewport()->grab().toImage();
    const auto band = [](const QImage& image, const QRect& row, int from, int to) {
        return image.copy(QRect(row.left() + from, row.top(), to - from, row.height()));
    };
    // Rows of one text differ where their index is drawn and nowhere else.
    const int indexWidth = 12;
    const QRect first = items().rowRect(0);
    const QRect second = items().rowRect(1);
    EXPECT_NE(band(itemRows, first, 0, indexWidth), band(itemRows, second, 0, indexWidth));
    EXPECT_EQ(band(itemRows, first, indexWidth, first.width()),
              band(itemRows, second, indexWidth, second.width()));

    // A colour row's index is black on a light colour and white on a dark one.
    const auto inkOf = [&](int row) {
        const QRect rect = colors().rowRect(row);
        const QColor fill = colorRows.pixelColor(rect.right() - 3, rect.center().y());
        // The ink farthest from the fill: the middle of a stroke, not its smoothed edge.
        QColor ink = fill;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x < rect.left() + 8; ++x) {
                const QColor pixel = colorRows.pixelColor(x, y);
                if (std::abs(pixel.lightness() - fill.lightness()) >
                    std::abs(ink.lightness() - fill.lightness())) {
                    ink = pixel;
                }
            }
        }
        return std::pair(fill, ink);
    };
    const auto [white, onWhite] = inkOf(0);
    EXPECT_EQ(white, QColor(Qt::white));
    EXPECT_LT(onWhite.lightness(), 128);
    const auto [black, onBlack] = inkOf(1);
    EXPECT_EQ(black, QColor(Qt::black));
    EXPECT_GT(onBlack.lightness(), 128);
    const auto [green, onGreen] = inkOf(2);
    EXPECT_EQ(green, QColor(0, 255, 0));
    EXPECT_LT(onGreen.lightness(), 128) << "bright green takes black";
}

// Delete removes the focused list's selected row; the Menu key and Shift+F10 open the lists' menu
// at the current row.
TEST_F(ListTableTest, DeleteAndTheMenuKeysWorkOnTheFocusedList) {
    openOptions();
    colors().setCurrentRow(3);
    colors().view->setFocus();
    QTest::keyClick(colors().view, Qt::Key_Delete);
    EXPECT_EQ(colors().count(), 199);
    EXPECT_EQ(colors().text(3), QString::number(4 * 70000));
    EXPECT_EQ(items().count(), 200);

    auto* menu = find<QMenu>("popList");
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)}) {
        items().setCurrentRow(5);
        items().view->setFocus();
        QTest::keyClick(items().view, key.key(), key.keyboardModifiers());
        ASSERT_TRUE(menu->isVisible());
        const QPoint rowAt = items().view->viewport()->mapToGlobal(items().rowRect(5).bottomLeft());
        EXPECT_LT((menu->pos() - rowAt).manhattanLength(), 6);
        // As a click on the menu's item does: the menu closes, then the action runs.
        menu->hide();
        find<QAction>("Delete1")->trigger();
    }
    EXPECT_EQ(items().count(), 198);
    EXPECT_EQ(items().text(5), "1007");
}

} // namespace
