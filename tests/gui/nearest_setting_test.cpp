/*
 * Drives the form as a user would, to check that the colour distance typed in the Options panel
 * reaches the saved map and the holes drawn in the preview. Expected results come from calling the
 * mapgen functions directly on the same three-pixel row, with a table of that distance. One pixel
 * equals the single listed colour; the others lie at and just past the tested distance.
 */
#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "mapgen/map_document.h"
#include "mapgen/unmatched_mask.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>

namespace {

using testsupport::FormTest;

constexpr image::ColorValue Gray = image::MakeColorValue(100, 100, 100);   // item 10
// The channel differences 3, 4 and 0 give the root of 9 + 16 + 0 = 25, so a distance of 5 just
// takes this colour in and leaves AtSix out.
constexpr image::ColorValue AtFive = image::MakeColorValue(103, 104, 100); // 5 from Gray
constexpr image::ColorValue AtSix = image::MakeColorValue(100, 100, 106);  // 6 from Gray

class NearestSettingTest : public FormTest {
protected:
    void SetUp() override {
        testsupport::WriteAll(m_dir.file("listId.txt"), "10\r\n");
        testsupport::WriteAll(m_dir.file("ListColor.txt"), std::to_string(Gray) + "\r\n");
        FormTest::SetUp();
    }

    QDoubleSpinBox* nearest() { return find<QDoubleSpinBox>("spnNearest"); }

    // Types `text` into the field of the Options panel, as the user does, and confirms it.
    void typeNearest(const QString& text) {
        click("btnOpt");
        QLineEdit* edit = nearest()->findChild<QLineEdit*>();
        // Selecting first makes the typed text replace the old value instead of joining it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static image::Bitmap Row() {
        image::Bitmap picture(3, 1);
        picture.setPixel(0, 0, Gray);
        picture.setPixel(1, 0, AtFive);
        picture.setPixel(2, 0, AtSix);
        return picture;
    }

    static mapgen::ColorItemTable Table(double distance) {
        mapgen::ColorItemTable table;
        mapgen::BuildColorItemTable(table, {"10"}, {std::to_string(Gray)});
        table.setNearest(distance);
        return table;
    }
};

TEST_F(NearestSettingTest, StartMatchesTheColoursWithinTheDistanceAndTheSettingIsKept) {
    EXPECT_EQ(nearest()->value(), 0) << "exact colours only at first";
    typeNearest("5");
    EXPECT_EQ(nearest()->value(), 5);
    click("btnChange");

    load(Row());
    click("btnMount");
    EXPECT_EQ(save(m_dir.file("map.xml")), mapgen::CompletedMapDocument(Row(), Table(5)).text());

    createForm();
    EXPECT_EQ(nearest()->value(), 5) << "read back from the settings file";
}

TEST_F(NearestSettingTest, TheHolesShowWhatStaysUnmatchedUnderTheDistance) {
    load(Row());
    QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(find<QAction>("actHoles")->isChecked());
    EXPECT_TRUE(previewDrawn() == mapgen::UnmatchedMask(Row(), Table(0)));

    typeNearest("5");
    const image::Bitmap near = mapgen::UnmatchedMask(Row(), Table(5));
    // At 0 both neighbours of Gray stay unmatched, at 5 only AtSix. If the masks were equal, the
    // last check would pass even with a preview that ignores the setting.
    ASSERT_FALSE(near == mapgen::UnmatchedMask(Row(), Table(0))) << "the mask itself changes";
    EXPECT_TRUE(previewDrawn() == near);
}

} // namespace
