/*
 * Tests the variants that ListVariant.txt gives each pair, from reading to saving. The fixture
 * writes three pairs, the second without variants, and opens the window with its options showing.
 * The tests follow a variant line through the colour rows' tooltips, the conversion by Start, the
 * deletion of an item and the edit box, then compare the saved files or the reported messages.
 */
#include "tests/gui/form_fixture.h"
#include "tests/gui/list_control.h"

#include "mapgen/color_item_table.h"
#include "mapgen/map_document.h"

#include <QAction>
#include <QListView>

namespace {

using testsupport::FormTest;
using testsupport::ListControl;

// The variant list beside the pair: the window shows a pair's variants, converts with them as the
// converter does and keeps them in step with the items.
class ItemVariantsTest : public FormTest {
protected:
    void SetUp() override {
        testsupport::WriteAll(m_dir.file("listId.txt"), "4608\r\n598\r\n101\r\n");
        testsupport::WriteAll(m_dir.file("ListColor.txt"), "255\r\n65280\r\n16711680\r\n");
        // Line i belongs to pair i, and the number after a star is a weight. No variant repeats an
        // item number from listId.txt, so a saved map shows which of the two was used.
        testsupport::WriteAll(m_dir.file("ListVariant.txt"), "10*3 11 12*2\r\n\r\n7\r\n");
        FormTest::SetUp();
        click("btnOpt");
    }

    ListControl items() { return ListControl(find<QListView>("lstID")); }
    ListControl colors() { return ListControl(find<QListView>("lstColor")); }
};

TEST_F(ItemVariantsTest, TheColourRowsShowTheirPairsVariants) {
    EXPECT_EQ(colors().tooltip(0), "Variants: 10*3 11 12*2");
    EXPECT_EQ(colors().tooltip(1), "") << "an empty line lists none";
    EXPECT_EQ(colors().tooltip(2), "Variants: 7");
}

TEST_F(ItemVariantsTest, StartPicksTheVariantsTheConverterPicks) {
    click("btnChange");
    // Of the 600 pixels, ten get pair 3's colour, at x = 0, 3 up to 27 with y = x % 20, so x = 21
    // lands on y = 1. The other 590 keep pair 1's colour, enough for its variants to turn up.
    image::Bitmap picture(30, 20, 255);
    for (int x = 0; x < 30; x += 3) {
        picture.setPixel(x, x % 20, 16711680);
    }
    load(picture);
    click("btnMount");
    const std::string saved = save(m_dir.file("saved.xml"));

    // The expected text is built without the window, from the same lines as SetUp writes. The two
    // can be equal only if the picks are repeatable for the same picture and table.
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, {"4608", "598", "101"}, {"255", "65280", "16711680"});
    mapgen::BuildTableVariants(table, {"10*3 11 12*2", "", "7"}, "ListVariant.txt");
    std::string expected;
    mapgen::CompletedMapDocument(picture, table)
        .write([&expected](std::string_view piece) { expected.append(piece); }, {});
    EXPECT_EQ(saved, expected);
    // Equality alone would also hold if both sides ignored the variants. These two checks show
    // that variant 12 is used and that pair 1's own item 4608 is not.
    EXPECT_NE(saved.find("ground=\"12\""), std::string::npos);
    EXPECT_EQ(saved.find("ground=\"4608\""), std::string::npos);
}

TEST_F(ItemVariantsTest, ADeletedItemTakesItsVariantsAlongAndChangeSavesThem) {
    items().setCurrentRow(1);
    items().view->setFocus();
    find<QAction>("Delete1")->trigger();
    // Only the item and its empty variant line are gone. The colour list keeps its three rows, so
    // row 1 still holds 65280 but now shows the variants that moved up from row 2.
    EXPECT_EQ(colors().tooltip(1), "Variants: 7");
    click("btnChange");
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("listId.txt")), "4608\r\n101\r\n");
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListVariant.txt")), "10*3 11 12*2\r\n7\r\n");
}

TEST_F(ItemVariantsTest, ABadVariantLineStopsStartWithTheLineNamed) {
    testsupport::WriteAll(m_dir.file("ListVariant.txt"), "\r\n6*0\r\n");
    // The window from SetUp has already read the good file, so a new one is made over the bad
    // line. Clearing the dialogs after the load leaves only what Start reports.
    createForm();
    load(image::Bitmap(2, 2, 255));
    m_dialogs.clear();
    click("btnMount");
    ASSERT_FALSE(m_dialogs.messages().empty());
    EXPECT_EQ(m_dialogs.messages().back().text, "ListVariant.txt:2: '6*0' has weight 0.");
}

TEST_F(ItemVariantsTest, TheVariantsBoxEditsAPairsLineAndChangeSavesIt) {
    colors().setCurrentRow(1);
    colors().view->setFocus();
    // The answer is set before the action is triggered, because the box is asked and answered
    // within that call. The spaces around the text do not reach the stored line.
    m_dialogs.setNextText(QString(" 20 21*4 "));
    find<QAction>("actVariants")->trigger();
    ASSERT_EQ(m_dialogs.textRequests().size(), 1u);
    EXPECT_EQ(m_dialogs.textRequests().back().first, "Variants of pair 2");
    EXPECT_EQ(m_dialogs.textRequests().back().second, "") << "the pair's line as it is";
    EXPECT_EQ(colors().tooltip(1), "Variants: 20 21*4");

    // The same action works from the item list too, on the pair of its current row.
    items().setCurrentRow(2);
    items().view->setFocus();
    m_dialogs.setNextText(QString("7*0"));
    find<QAction>("actVariants")->trigger();
    ASSERT_FALSE(m_dialogs.messages().empty());
    EXPECT_EQ(m_dialogs.messages().back().text, "'7*0' has weight 0.");
    EXPECT_EQ(colors().tooltip(2), "Variants: 7") << "a refused line changes nothing";

    // An answer without a value stands for Cancel, unlike an empty string, which would be a text.
    m_dialogs.setNextText(std::nullopt);
    find<QAction>("actVariants")->trigger();
    EXPECT_EQ(colors().tooltip(2), "Variants: 7") << "Cancel changes nothing";

    click("btnChange");
    EXPECT_EQ(testsupport::ReadAll(m_dir.file("ListVariant.txt")),
              "10*3 11 12*2\r\n20 21*4\r\n7\r\n");
}

} // namespace
