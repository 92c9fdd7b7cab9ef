/*
 * Reads the main window as assistive technology does, through Qt's accessibility interfaces, and
 * checks that its teal captions stay readable. Some tests ask for role, name and description;
 * others take the WindowText colour from the captions' palettes. FormTest creates the window in
 * its SetUp, so a changed application palette must be in place before that call.
 */
#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "widgets/panel.h"
#include "widgets/readable_color.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>

namespace {

using testsupport::FormTest;

// Gives null when Qt has no interface for the object. Qt keeps ownership, so callers must not
// delete the result.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

TEST_F(FormTest, TheMainWindowIsAnnouncedAsAWindowByItsTitle) {
    QAccessibleInterface* window = Accessible(m_form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), m_form->windowTitle());
    EXPECT_GT(window->childCount(), 0);
}

// Each zoom cell is described by where it lies from the pixel under the pointer and by the
// colour it shows.
TEST_F(FormTest, ZoomCellsDescribeTheirOffsetAndColour) {
    // Red and green are 100 times the column and row, so a colour tells which pixel it came from:
    // (1, 2) gives 100, 200, 5, which is #64C805.
    image::Bitmap picture(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            picture.setPixel(x, y, image::MakeColorValue(x * 100, y * 100, 5));
        }
    }
    load(picture);
    auto* preview = find<image::ImageControl>("imgPrw");
    const QPoint at(1, 1);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), preview->mapTo(m_form.get(), QPointF(at)),
                     preview->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the cells can be read at once and the real pointer
    // is not needed.
    QApplication::sendEvent(preview, &move);

    const auto description = [this](const char* name) {
        return Accessible(find<widgets::Panel>(name))->text(QAccessible::Description).toStdString();
    };
    // The value counts red once, green 256 times and blue 65536 times: 100 + 25600 + 327680 =
    // 353380.
    EXPECT_EQ(description("pnZC"), "The pixel under the pointer: #646405, colour value 353380");
    EXPECT_EQ(description("pnZ17"), "1 down: #64C805, colour value 378980") << "the pixel (1, 2)";
    EXPECT_EQ(description("pnZ13"), "1 right: #C86405, colour value 353480");
    // Two left and two up from (1, 1) is (-1, -1), which has no pixel and must read as black.
    EXPECT_EQ(description("pnZ1"), "2 left, 2 up: #000000, colour value 0") << "outside";
}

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
        QApplication::setPalette(dark);
        // Must follow setPalette, so that the window is created under the dark colours.
        FormTest::SetUp();
    }
    void TearDown() override {
        FormTest::TearDown();
        // The palette belongs to the whole application; without this the dark colours would reach
        // later tests.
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
        // By the WCAG formula plain teal on black gives about 4.4 to 1, so even the black case
        // needs a lighter caption, and lighter windows need more.
        EXPECT_GE(widgets::ContrastRatio(text, window), 4.5) << caption->objectName().toStdString();
        // White or grey would pass the ratio as well, but there green equals red.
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
