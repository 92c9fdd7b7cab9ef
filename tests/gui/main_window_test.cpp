/*
 * Checks the main window as a whole: where its parts sit at the opening size, how they follow a
 * resize, and how the list files are read at start and written at close. The tests use the shared
 * fixture directly, which has a window open before each test starts. Tests that need other list
 * files write them and call createForm again, because the lists are read when the window is
 * created. Expected rectangles are relative to each widget's parent, so the numbers of nested
 * panels do not add up across levels.
 */
#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "widgets/panel.h"
#include "widgets/scroll_box.h"
#include "widgets/status_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

namespace {

using testsupport::FormTest;
using widgets::Panel;

// Left to right on the bar and also the Tab order; one test relies on both. The hidden btnEdit is
// not among them.
const char* const BarOrder[] = {"btnLoad", "btnMount", "btnOpt", "btnSave", "btnClose"};

TEST_F(FormTest, OpensWithTitleAndItsOpeningClientSize) {
    EXPECT_EQ(m_form->windowTitle(), "Tilvrane Lite (By Quorvek)");
    EXPECT_EQ(m_form->size(), QSize(762, 679));
    // isHidden looks at the widget's own state. isVisible would also be false for a child that is
    // merely inside a hidden panel.
    EXPECT_TRUE(find<QPushButton>("btnEdit")->isHidden());
    EXPECT_TRUE(find<Panel>("pnEdit")->isHidden());
    EXPECT_TRUE(find<Panel>("pnOpt")->isHidden());
    EXPECT_TRUE(find<QWidget>("imgArq")->isHidden());
    EXPECT_TRUE(find<QWidget>("mmZTM")->isEnabled());
}

TEST_F(FormTest, TheColourCaptionStaysInSightBesideSelectNew) {
    const QRect caption = find<QWidget>("lblClr")->geometry();
    const QRect button = find<QPushButton>("btnSel")->geometry();
    EXPECT_LT(caption.right(), button.left());
    // QRect::right() is the last column inside, left + width - 1, so the column after the button
    // is 169.
    EXPECT_EQ(button.right(), 168) << "the button keeps its right edge";
}

TEST_F(FormTest, EveryStatusPanelStaysInSightOnANarrowWindow) {
    // At 762 the bar is 649 wide, 113 less than the window. The same margins leave 147 here, too
    // little for four panels of 80, so they have to shrink.
    m_form->resize(260, 679);
    auto* bar = find<widgets::StatusBar>("statusbar");
    int covered = 0;
    // Panel 0 takes what is left and may shrink to nothing, so only the others need a least width.
    for (int i = 1; i < bar->panelCount(); ++i) {
        EXPECT_GT(bar->panel(i)->width(), 10) << "panel " << i;
        covered += bar->panel(i)->width();
    }
    // The widths add up to the bar exactly: no gap, and no panel pushed past the edge.
    EXPECT_EQ(covered + bar->panel(0)->width(), bar->width());
}

TEST_F(FormTest, DocksThePanelsToTheirEdges) {
    // The three bands fill the height: 538 + 107 + 34 = 679. Inside pnInfo a border of 2 leaves
    // 103, and pnFullInf starts at 2 + 105 = 107 and is 762 - 107 - 2 = 653 wide.
    EXPECT_EQ(find<Panel>("pnBot")->geometry(), QRect(0, 645, 762, 34));
    EXPECT_EQ(find<Panel>("pnInfo")->geometry(), QRect(0, 538, 762, 107));
    EXPECT_EQ(find<QWidget>("sbImg")->geometry(), QRect(0, 0, 762, 538));
    EXPECT_EQ(find<Panel>("pnZoom")->size(), QSize(105, 103));
    EXPECT_EQ(find<Panel>("pnFullInf")->geometry(), QRect(107, 2, 653, 103));
    EXPECT_EQ(find<QWidget>("statusbar")->geometry(), QRect(2, 82, 649, 19));
    EXPECT_EQ(find<QWidget>("mmZTM")->geometry(), QRect(2, 2, 649, 80));
    EXPECT_EQ(find<Panel>("pnBotColor")->geometry(), QRect(6, 337, 380, 34));
    EXPECT_EQ(find<Panel>("pnInfoColor")->geometry(), QRect(6, 6, 380, 36));
    EXPECT_EQ(find<QPushButton>("btnChange")->geometry(), QRect(4, 4, 374, 26));
}

TEST_F(FormTest, ZoomCellsFormAFiveByFiveGridWithTheCentreInTheMiddle) {
    // In reading order, row by row. pnZC stands at index 12 between pnZ12 and pnZ13, so from there
    // on the index equals the number in the name.
    const char* names[] = {"pnZ1",  "pnZ2",  "pnZ3",  "pnZ4",  "pnZ5",  "pnZ6",  "pnZ7",
                           "pnZ8",  "pnZ9",  "pnZ10", "pnZ11", "pnZ12", "pnZC",  "pnZ13",
                           "pnZ14", "pnZ15", "pnZ16", "pnZ17", "pnZ18", "pnZ19", "pnZ20",
                           "pnZ21", "pnZ22", "pnZ23", "pnZ24"};
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(find<Panel>(names[k])->geometry(),
                  QRect(3 + 20 * (k % 5), 3 + 20 * (k / 5), 20, 20))
            << names[k];
    }
}

TEST_F(FormTest, BottomButtonsShareTheBarInTabOrder) {
    int left = 4;
    for (const char* name : BarOrder) {
        EXPECT_EQ(find<QPushButton>(name)->geometry(), QRect(left, 4, 146, 26)) << name;
        // A step is a fifth of the window's width, 762 / 5 = 152, and a button is 6 narrower, 146.
        // At 1000 the step is 200, which puts the fifth button at 4 + 4 * 200 = 804 with a width
        // of 194.
        left += 152;
    }
    for (std::size_t i = 0; i + 1 < std::size(BarOrder); ++i) {
        // Looks at the very next widget in the chain, so anything placed between two buttons would
        // fail here.
        QWidget* next = find<QPushButton>(BarOrder[i])->nextInFocusChain();
        EXPECT_EQ(next->objectName(), BarOrder[i + 1]);
    }
    const QRect editBefore = find<QPushButton>("btnEdit")->geometry();
    m_form->resize(1000, 700);
    EXPECT_EQ(find<QPushButton>("btnEdit")->geometry(), editBefore);
    EXPECT_EQ(find<QPushButton>("btnClose")->geometry(), QRect(804, 4, 194, 26));
}

TEST_F(FormTest, StatusPanelZeroStretchesAtEveryRelayout) {
    auto* bar = find<widgets::StatusBar>("statusbar");
    // The widths go up, down and up again, so a panel that could only grow would be caught.
    for (const QSize size : {QSize(762, 679), QSize(1200, 800), QSize(500, 400), QSize(900, 679)}) {
        m_form->resize(size);
        // The other four panels take 4 * 80 = 320; at the opening width this leaves 649 - 320 =
        // 329.
        EXPECT_EQ(bar->panelWidth(0), bar->width() - 320) << size.width();
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(bar->panelWidth(i), 80);
        }
    }
    EXPECT_EQ(bar->panelText(1), "w");
    EXPECT_EQ(bar->panelText(2), "h");
    EXPECT_EQ(bar->panelText(3), "Y");
    EXPECT_EQ(bar->panelText(4), "X");
}

TEST_F(FormTest, OptionsPanelIsCentredByTheOuterSizeAlsoWhenCutOff) {
    auto* options = find<Panel>("pnOpt");
    // The second size is smaller than the 392 x 377 panel and the third is odd. Without a frame,
    // 300 x 200 gives (-46, -88) and a width of 1001 gives 304, as integer division drops the
    // half.
    for (const QSize size : {QSize(762, 679), QSize(300, 200), QSize(1001, 501)}) {
        m_form->resize(size);
        const QRect outer = m_form->frameGeometry();
        EXPECT_EQ(options->pos(), QPoint((outer.width() - 392) / 2, (outer.height() - 377) / 2));
    }
    m_form->resize(300, 200);
    EXPECT_LT(options->x(), 0);
    EXPECT_LT(options->y(), 0);
}

TEST_F(FormTest, EmptyPreviewHasNoAreaAfterTheFirstRelayout) {
    auto* preview = find<QWidget>("imgPrw");
    EXPECT_EQ(preview->size(), QSize(0, 0));
    // The left was set while the preview still had its opening size of 407 x 261.
    EXPECT_EQ(preview->pos(), QPoint((762 - 407) / 2, 538 / 2));
    m_form->resize(800, 679);
    // The preview has no width by now, so its left is half the window, 800 / 2. The top stays at
    // 269 because the height did not change.
    EXPECT_EQ(preview->pos(), QPoint(400, 269));
}

TEST_F(FormTest, OptionsControlsKeepTheirPlaces) {
    EXPECT_EQ(find<Panel>("Panel2")->geometry(), QRect(13, 51, 177, 273));
    EXPECT_EQ(find<QListView>("lstID")->geometry(), QRect(8, 38, 161, 199));
    EXPECT_EQ(find<QListView>("lstColor")->geometry(), QRect(8, 38, 161, 228));
    // Limits typing only; lines read from the file may be longer.
    EXPECT_EQ(find<QLineEdit>("txtID")->maxLength(), 4);
    EXPECT_EQ(find<Panel>("pnInfoColor")->caption(), "Colors and items");
}

TEST_F(FormTest, FirstStartSeedsTheDefaultsAndCloseWritesThem) {
    EXPECT_EQ(testsupport::ListControl(find<QListView>("lstID")).count(), 11);
    EXPECT_EQ(testsupport::ListControl(find<QListView>("lstColor")).count(), 11);
    click("btnClose");
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("listId.txt")),
              "4608\r\n2767\r\n101\r\n724\r\n231\r\n351\r\n598\r\n671\r\n918\r\n4756\r\n6353\r\n");
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListColor.txt")),
              "13369395\r\n26112\r\n0\r\n10066329\r\n10079487\r\n3368601\r\n26367\r\n16777164\r\n"
              "6710886\r\n52224\r\n65280\r\n");
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(FormTest, ListFilesAreReadAsTheyStand) {
    // One line ends in LF and one in CRLF; both are accepted, the spaces stay, and saving writes
    // CRLF throughout.
    testsupport::WriteAll(m_dir.file("listId.txt"), "7\n 8 \r\n");
    // An empty file is an empty list, unlike a missing one, which would bring in the defaults.
    testsupport::WriteAll(m_dir.file("ListColor.txt"), "");
    createForm();
    const testsupport::ListControl items(find<QListView>("lstID"));
    ASSERT_EQ(items.count(), 2);
    EXPECT_EQ(items.text(1), " 8 ");
    EXPECT_EQ(testsupport::ListControl(find<QListView>("lstColor")).count(), 0);
    m_form->close();
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("listId.txt")), "7\r\n 8 \r\n");
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListColor.txt")), "");
}

// Lists far beyond the table's 1000 pairs are kept whole and shown a screenful at a time; Start
// refuses them, and a line of megabytes is shown and named by its start.
TEST_F(FormTest, HugeListsAreKeptWholeAndStartRefusesThem) {
    std::string items;
    for (int i = 0; i < 1'000'000; ++i) {
        items += std::to_string(i) + "\r\n";
    }
    const std::string longLine(10'000'000, '8');
    testsupport::WriteAll(m_dir.file("listId.txt"), items);
    testsupport::WriteAll(m_dir.file("ListColor.txt"), longLine + "x\r\n");
    createForm();
    // The smallest picture will do; it is loaded so that Start gets as far as the lists.
    m_dialogs.setNextFileName(QString::fromStdString(writePicture("p.bmp", image::Bitmap(1, 1))));
    QTest::mouseClick(find<QPushButton>("btnLoad"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("btnMount"), Qt::LeftButton);
    // The number of lines is checked before their values, so the colour line, which is no number
    // either, is not reported yet.
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().back().text,
              "The item list has 1000000 lines; the colour-item table holds at most 1000 pairs.");

    QTest::mouseClick(find<QPushButton>("btnOpt"), Qt::LeftButton);
    const testsupport::ListControl itemList(find<QListView>("lstID"));
    const testsupport::ListControl colorList(find<QListView>("lstColor"));
    EXPECT_EQ(itemList.count(), 1'000'000);
    EXPECT_EQ(itemList.text(999'999), "999999");
    // Only the display is cut, to 256 characters and an ellipsis; the model keeps the full line.
    EXPECT_EQ(colorList.text(0), QString(256, '8') + QChar(0x2026));

    // With one item and one colour the size limit is met, and Start now reaches the value of the
    // colour line.
    itemList.model().setLines(lists::LineList(lists::Lines{"1"}));
    QTest::mouseClick(find<QPushButton>("btnChange"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>("btnMount"), Qt::LeftButton);
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    std::string named = "'";
    // The report quotes 100 characters, fewer than the list shows.
    named += longLine.substr(0, 100);
    named += "...' is not a valid integer value.";
    EXPECT_EQ(m_dialogs.messages().back().text.toStdString(), named);
    // Change has saved by now, and the line is still whole in the file, with the x at its end.
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListColor.txt")), longLine + "x\r\n");
}

TEST_F(FormTest, UnreadableItemFileIsReportedAndTheWindowStillOpens) {
    // A folder under the file's name exists but cannot be read as a file.
    std::filesystem::create_directory(m_dir.file("listId.txt"));
    createForm();
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    const auto& report = m_dialogs.messages().front();
    EXPECT_EQ(report.caption, "Tilvrane");
    EXPECT_EQ(report.icon, widgets::MessageIcon::Critical);
    EXPECT_EQ(report.text.toStdString(),
              "Cannot open file \"" + m_dir.file("listId.txt") + "\". Is a directory.");
    EXPECT_TRUE(m_form->isVisible());
    // Zero and not 11: after the failure the colour list is not given its defaults either.
    EXPECT_EQ(testsupport::ListControl(find<QListView>("lstColor")).count(), 0)
        << "the colour list is not loaded";
}

TEST_F(FormTest, CloseThatCannotSaveKeepsTheWindowOpenUntilItCan) {
    // A sibling name keeps the move on the same file system, where a rename works. With the folder
    // away, no list file can be created.
    const auto moved = m_dir.path().string() + "-away";
    std::filesystem::rename(m_dir.path(), moved);
    m_form->close();
    // Just one report: the save stops at the first file that fails and does not go on to the
    // colour list.
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages().front().text.toStdString(),
              "Cannot create file \"" + m_dir.file("listId.txt") +
                  "\". No such file or directory.");
    EXPECT_TRUE(m_form->isVisible());
    std::filesystem::rename(moved, m_dir.path());
    m_form->close();
    EXPECT_FALSE(m_form->isVisible());
    // Still the one report from before, so the second close added none.
    EXPECT_EQ(m_dialogs.messages().size(), 1u);
    // The colour list is written after the item list, so its file shows that the save ran to the
    // end.
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("ListColor.txt")));
}

} // namespace
