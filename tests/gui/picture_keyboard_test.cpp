#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "widgets/scroll_box.h"
#include "widgets/status_bar.h"

#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <ostream>
#include <string>

namespace {

// The picture from the keyboard alone: Tab reaches it, its box shows the focus, the arrow keys
// move the inspected pixel and the menu keys open its menu there, with no click on it first. The
// window is active, as the keyboard focus needs; on a virtual X server the window system decides
// that, as it does for a user.
class PictureKeyboardTest : public testsupport::FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        // Each pixel its own colour, as column and row; small enough to be centred in its box.
        image::Bitmap picture(40, 30);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                picture.setPixel(x, y, image::MakeColorValue(x * 6, y * 8, 77));
            }
        }
        load(picture);
    }

    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }
    widgets::ScrollBox* box() { return find<widgets::ScrollBox>("sbImg"); }
    QPushButton* loadButton() { return find<QPushButton>("btnLoad"); }
    QString panel(int index) { return find<widgets::StatusBar>("statusbar")->panelText(index); }

    // Tab from the focused control, as the user presses it; returns the control that has the
    // focus then.
    QWidget* tab(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* from = QApplication::focusWidget();
        EXPECT_NE(from, nullptr);
        QTest::keyClick(from ? from : m_form.get(), Qt::Key_Tab, modifiers);
        return QApplication::focusWidget();
    }

    // Tabs into the picture from the Load button, without touching the picture.
    void tabIntoPicture() {
        loadButton()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(loadButton()->hasFocus());
        ASSERT_EQ(tab(Qt::ShiftModifier), preview());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST_F(PictureKeyboardTest, TabReachesThePictureJustBeforeTheButtonsAndNotItsBox) {
    tabIntoPicture();
    EXPECT_EQ(tab(), loadButton()) << "the picture comes before the bar's buttons";
    QSet<QWidget*> reached;
    for (int i = 0; i < 40 && !reached.contains(QApplication::focusWidget()); ++i) {
        reached.insert(QApplication::focusWidget());
        tab();
    }
    EXPECT_TRUE(reached.contains(preview())) << "the whole Tab cycle holds the picture";
    EXPECT_FALSE(reached.contains(box())) << "its box leaves the arrow keys to the picture";
}

TEST_F(PictureKeyboardTest, TheArrowKeysMoveTheInspectedPixelAsSoonAsTheFocusIsIn) {
    tabIntoPicture();
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(panel(4), "X:3");
    EXPECT_EQ(panel(3), "Y:2");
    EXPECT_EQ(panel(0), QStringLiteral("ColorId: %1").arg(image::MakeColorValue(12, 8, 77)));
    press(Qt::Key_Left);
    EXPECT_EQ(panel(4), "X:2");
}

// The ring lies on the box's edge, outside what it shows: the picture looks the same either way.
TEST_F(PictureKeyboardTest, TheBoxDrawsAFocusRingWhileThePictureHasTheFocus) {
    const QColor highlight = box()->palette().color(QPalette::Highlight);
    const auto edgeIs = [&](const QImage& shown, const QColor& color) {
        const int w = shown.width();
        const int h = shown.height();
        for (const QPoint at : {QPoint(w / 2, 0), QPoint(w / 2, 1), QPoint(0, h / 2),
                                QPoint(1, h / 2), QPoint(w / 2, h - 1), QPoint(w - 2, h / 2)}) {
            if (shown.pixelColor(at) != color) {
                return false;
            }
        }
        return true;
    };
    loadButton()->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = box()->grab().toImage();
    EXPECT_FALSE(edgeIs(unfocused, highlight));
    const QImage pictureBefore = preview()->grab().toImage();

    tabIntoPicture();
    const QImage focused = box()->grab().toImage();
    EXPECT_TRUE(edgeIs(focused, highlight));
    EXPECT_TRUE(preview()->grab().toImage() == pictureBefore);
    const QRect visible = box()->viewport()->geometry();
    EXPECT_TRUE(focused.copy(visible) == unfocused.copy(visible)) << "inside, nothing changes";

    tab();
    EXPECT_TRUE(box()->grab().toImage() == unfocused) << "the ring goes with the focus";
}

// Tab out of a picture larger than its box leaves the box scrolled where the user left it.
TEST_F(PictureKeyboardTest, TabOutOfALargePictureKeepsWhereItIsScrolled) {
    load(image::Bitmap(3000, 2000, image::MakeColorValue(1, 2, 3)));
    QScrollBar* across = box()->horizontalScrollBar();
    QScrollBar* down = box()->verticalScrollBar();
    ASSERT_GT(across->maximum(), 2000);
    across->setValue(1500);
    down->setValue(1000);
    tabIntoPicture();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), loadButton());
    EXPECT_EQ(across->value(), 1500);
    EXPECT_EQ(down->value(), 1000);
}

struct MenuKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const MenuKey& key, std::ostream* out) {
    *out << key.name;
}

class PictureMenuKeyTest : public PictureKeyboardTest,
                           public testing::WithParamInterface<MenuKey> {};

TEST_P(PictureMenuKeyTest, OpensThePictureMenuAtTheInspectedPixel) {
    tabIntoPicture();
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Right);
    }
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Down);
    }
    auto* menu = find<QMenu>("popPicture");
    press(GetParam().key, GetParam().modifiers);
    ASSERT_TRUE(menu->isVisible());
    const QPoint pixel = preview()->mapToGlobal(QPoint(7, 4));
    EXPECT_LT((menu->pos() - pixel).manhattanLength(), 3)
        << menu->pos().x() << "," << menu->pos().y() << " for " << pixel.x() << "," << pixel.y();
    menu->hide();
}

INSTANTIATE_TEST_SUITE_P(Keys, PictureMenuKeyTest,
                         testing::Values(MenuKey{"MenuKey", Qt::Key_Menu, Qt::NoModifier},
                                         MenuKey{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}),
                         [](const testing::TestParamInfo<MenuKey>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
