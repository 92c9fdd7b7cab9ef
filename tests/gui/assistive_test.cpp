/*
 * Checks what the main window tells assistive tools, reading roles, names and descriptions through
 * Qt's accessibility interfaces, and checks the contrast of its teal captions. Tests look controls
 * up by object name in a freshly built window. Where a description depends on the inspected pixel,
 * a picture is loaded first, then a synthetic mouse move or key press picks the pixel.
 * Parameterised fixtures repeat the zoom cell and dark palette checks with a new window for each
 * case.
 */
#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "tests/gui/list_control.h"
#include "widgets/panel.h"
#include "widgets/readable_color.h"
#include "widgets/scroll_box.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>

namespace {

using testsupport::FormTest;

// Qt keeps the returned interface in its own cache, so callers must not delete it. It is null for
// a null object or one that has no accessible interface.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The pointer moved over the preview to `at`, as the window system reports it.
void MovePointer(image::ImageControl* preview, QPoint at) {
    // One position is given in three frames, the preview's, its window's and the screen's, all
    // derived from `at` so that they agree. With no button held, the move is a hover, not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), preview->mapTo(preview->window(), QPointF(at)),
                     preview->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &move);
}

TEST_F(FormTest, TheMainWindowIsAnnouncedAsAWindowByItsTitle) {
    QAccessibleInterface* window = Accessible(m_form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), m_form->windowTitle());
    EXPECT_GT(window->childCount(), 0);
}

// The panels, picture areas and pictures say what they are, not what the code calls them; the
// hidden ones too, as assistive tools list them.
TEST_F(FormTest, EveryPanelAndPictureHasANameOfItsOwn) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : m_form->findChildren<QWidget*>()) {
        if (qobject_cast<widgets::Panel*>(widget) || qobject_cast<widgets::ScrollBox*>(widget) ||
            qobject_cast<image::ImageControl*>(widget)) {
            controls.push_back(widget);
        }
    }
    // The exact count keeps the loop below from passing on an empty or shortened list. Adding or
    // removing one of these controls means updating the number.
    EXPECT_EQ(controls.size(), 42u) << "37 panels, 2 boxes, 3 pictures";
    for (QWidget* control : controls) {
        const QString name = Accessible(control)->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
        EXPECT_NE(name, control->objectName()) << "named by its object name";
    }
    EXPECT_EQ(Accessible(find<QWidget>("sbImg"))->text(QAccessible::Name), "Picture area");
    EXPECT_EQ(Accessible(find<QWidget>("imgPrw"))->text(QAccessible::Name), "Picture");
    EXPECT_EQ(Accessible(find<QWidget>("Panel1"))->text(QAccessible::Name), "Editor tools");
    EXPECT_EQ(find<widgets::Panel>("Panel1")->caption(), "Panel1") << "the panel shows as it did";
}

struct CellCase {
    const char* object;
    const char* name;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CellCase;
// otherwise failures print the struct's raw bytes.
void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.object;
}

class ZoomCellName : public FormTest, public testing::WithParamInterface<CellCase> {};

TEST_P(ZoomCellName, SaysItsRowAndColumn) {
    EXPECT_EQ(Accessible(find<widgets::Panel>(GetParam().object))->text(QAccessible::Name),
              QString::fromLatin1(GetParam().name));
}

// The centre cell pnZC has no number, so the cells after it sit one place later than their number
// says. Counting row by row in fives, pnZ12 is the 12th cell (row 3, column 2), pnZC the 13th and
// pnZ13 the 14th (row 3, column 4).
INSTANTIATE_TEST_SUITE_P(Cells, ZoomCellName,
                         testing::Values(CellCase{"pnZ1", "zoom cell, row 1, column 1"},
                                         CellCase{"pnZ5", "zoom cell, row 1, column 5"},
                                         CellCase{"pnZ12", "zoom cell, row 3, column 2"},
                                         CellCase{"pnZC", "zoom cell, row 3, column 3"},
                                         CellCase{"pnZ13", "zoom cell, row 3, column 4"},
                                         CellCase{"pnZ24", "zoom cell, row 5, column 5"}),
                         [](const testing::TestParamInfo<CellCase>& info) {
                             return std::string(info.param.object);
                         });

// The picture's description follows the inspected pixel, by the pointer or by the keys.
TEST_F(FormTest, ThePictureDescribesItsSizeAndTheInspectedPixel) {
    auto* preview = find<image::ImageControl>("imgPrw");
    EXPECT_EQ(Accessible(preview)->text(QAccessible::Description), "No picture");
    image::Bitmap picture(3, 2, image::MakeColorValue(255, 0, 0));
    picture.setPixel(2, 1, image::MakeColorValue(0, 0, 255));
    load(picture);
    MovePointer(preview, {1, 1});
    preview->setFocus();
    // Steps from pixel (1, 1) to (2, 1), the single blue one. The description counts from 1, hence
    // column 3, row 2. Blue is the high byte of a colour value: 255 * 65536 = 16711680.
    QTest::keyClick(preview, Qt::Key_Right);
    EXPECT_EQ(Accessible(preview)->text(QAccessible::Description).toStdString(),
              "3 x 2 pixels; column 3, row 2: #0000FF, colour value 16711680");
    QTest::keyClick(preview, Qt::Key_Right);
    EXPECT_EQ(Accessible(preview)->text(QAccessible::Description).toStdString(),
              "3 x 2 pixels; column 4, row 2: #000000, colour value 0")
        << "outside the picture, as the readouts show it";
}

// Each row of the colour list is heard as the colour it holds; the item list's rows as they read.
TEST_F(FormTest, ColourRowsAreHeardAsTheirColour) {
    testsupport::ListControl colors(find<QListView>("lstColor"));
    testsupport::ListControl items(find<QListView>("lstID"));
    colors.clear();
    // The rows test both ends of the valid range, 0 to 16777215 (0xFFFFFF); 16777216 is one too
    // many and is announced like text that is no number. Red is the low byte, so 255 is heard as
    // #FF0000.
    colors.addAll({"255", "16777215", "0", "abc", "16777216"});
    items.clear();
    items.add("4608");
    QAccessibleInterface* list = Accessible(colors.view);
    ASSERT_NE(list, nullptr);
    const auto row = [](QAccessibleInterface* list, int row) {
        QAccessibleTableInterface* table = list->tableInterface();
        return table ? table->cellAt(row, 0)->text(QAccessible::Name).toStdString() : "";
    };
    EXPECT_EQ(row(list, 0), "#FF0000, colour value 255");
    EXPECT_EQ(row(list, 1), "#FFFFFF, colour value 16777215");
    EXPECT_EQ(row(list, 2), "#000000, colour value 0");
    EXPECT_EQ(row(list, 3), "abc, not a colour value");
    EXPECT_EQ(row(list, 4), "16777216, not a colour value");
    EXPECT_EQ(colors.text(0), "255") << "the row itself still reads as its line";
    EXPECT_EQ(row(Accessible(items.view), 0), "4608");
}

// Each zoom cell is described by where it lies from the pixel under the pointer and by the
// colour it shows.
TEST_F(FormTest, ZoomCellsDescribeTheirOffsetAndColour) {
    image::Bitmap picture(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Red encodes the column and green the row, so a wrong neighbour shows up as a wrong
            // colour. The constant blue of 5 tells the corner pixel (0, 0), #000005, from the
            // #000000 reported outside the picture.
            picture.setPixel(x, y, image::MakeColorValue(x * 100, y * 100, 5));
        }
    }
    load(picture);
    auto* preview = find<image::ImageControl>("imgPrw");
    MovePointer(preview, {1, 1});

    const auto description = [this](const char* name) {
        return Accessible(find<widgets::Panel>(name))->text(QAccessible::Description).toStdString();
    };
    EXPECT_EQ(description("pnZC"), "The pixel under the pointer: #646405, colour value 353380");
    EXPECT_EQ(description("pnZ17"), "1 down: #64C805, colour value 378980") << "the pixel (1, 2)";
    EXPECT_EQ(description("pnZ13"), "1 right: #C86405, colour value 353480");
    EXPECT_EQ(description("pnZ1"), "2 left, 2 up: #000000, colour value 0") << "outside";
}

// Expects the exact teal, where the dark cases set only a minimum contrast. It depends on the
// application palette still being the initial one, which DarkPalette restores after each case.
TEST_F(FormTest, TealCaptionsStayTealOnTheLightPalette) {
    for (const char* name : {"lblItm", "lblClr"}) {
        EXPECT_EQ(find<QLabel>(name)->palette().color(QPalette::WindowText), QColor(0, 128, 128));
    }
    EXPECT_EQ(find<widgets::Panel>("pnInfoColor")->palette().color(QPalette::WindowText),
              QColor(0, 128, 128));
}

struct DarkCase {
    const char* name;
    QColor window;
};

void PrintTo(const DarkCase& c, std::ostream* out) {
    *out << c.name;
}

class DarkPalette : public FormTest, public testing::WithParamInterface<DarkCase> {
protected:
    void SetUp() override {
        m_saved = QApplication::palette();
        QPalette dark = m_saved;
        dark.setColor(QPalette::Window, GetParam().window);
        dark.setColor(QPalette::WindowText, Qt::white);
        // The palette belongs to the whole application and has to be dark before the base SetUp
        // builds the window, so that the captions get their colours under it.
        QApplication::setPalette(dark);
        FormTest::SetUp();
    }
    void TearDown() override {
        FormTest::TearDown();
        QApplication::setPalette(m_saved);
    }
    QPalette m_saved;
};

TEST_P(DarkPalette, TealCaptionsReachFourAndAHalfToOne) {
    const QColor window = GetParam().window;
    for (QWidget* caption : {static_cast<QWidget*>(find<QLabel>("lblItm")),
                             static_cast<QWidget*>(find<QLabel>("lblClr")),
                             static_cast<QWidget*>(find<widgets::Panel>("pnInfoColor"))}) {
        const QColor text = caption->palette().color(QPalette::WindowText);
        // By the WCAG formula, plain teal reaches only about 4.4 against black and about 1.4
        // against QColor(90, 90, 90), so an unchanged caption colour would not pass.
        EXPECT_GE(widgets::ContrastRatio(text, window), 4.5) << caption->objectName().toStdString();
        EXPECT_GT(text.green(), text.red()) << "still a teal";
    }
}

INSTANTIATE_TEST_SUITE_P(Window, DarkPalette,
                         testing::Values(DarkCase{"Black", QColor(0, 0, 0)},
                                         DarkCase{"Breeze", QColor(49, 54, 59)},
                                         DarkCase{"Adwaita", QColor(53, 53, 53)},
                                         DarkCase{"DimGrey", QColor(90, 90, 90)}),
                         [](const testing::TestParamInfo<DarkCase>& info) {
                             return info.param.name;
                         });

} // namespace
