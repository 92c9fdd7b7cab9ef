/*
 * Checks the zoom arithmetic on its own and then the form's preview at various zooms. The plain
 * tests compare Zoom values with worked numbers. The fixture tests load a picture, change the zoom
 * by key or wheel events and read the result back from the preview's geometry, a grab of its
 * pixels, the status bar or a saved document. Numbered() gives each pixel its own colour, so a
 * grabbed colour tells which picture pixel a readout must name. Expected positions such as (762 -
 * 40) / 2 rest on a box viewport of 762 x 538.
 */
#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "image/ui/zoom.h"
#include "widgets/panel.h"
#include "widgets/scroll_box.h"
#include "widgets/status_bar.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <string>
#include <vector>

namespace {

using image::Zoom;
using testsupport::FormTest;

// Climbs from 1/16 until larger() returns the value it was given. That fixed point at 32 is what
// ends the loop, so larger() must not wrap or run past it.
TEST(Zoom, StepsRunFromOneSixteenthToThirtyTwoAndStopAtTheEnds) {
    std::vector<double> factors;
    Zoom zoom = Zoom::reduced(16);
    for (;;) {
        factors.push_back(zoom.factor());
        if (zoom.larger() == zoom) {
            break;
        }
        // Below the top, each step must be undone by the opposite one: from 4, larger() gives 6
        // and smaller() gives 4 again.
        EXPECT_EQ(zoom.larger().smaller(), zoom) << zoom.factor();
        zoom = zoom.larger();
    }
    EXPECT_EQ(factors, (std::vector<double>{1.0 / 16, 1.0 / 8, 1.0 / 4, 1.0 / 2, 1, 2, 3, 4, 6, 8,
                                            12, 16, 24, 32}));
    EXPECT_EQ(Zoom::reduced(16).smaller(), Zoom::reduced(16));
    EXPECT_EQ(Zoom::reduced(3).larger(), Zoom::reduced(2)) << "from a fitted zoom to the next step";
    EXPECT_EQ(Zoom::magnified(5).smaller(), Zoom::magnified(4));
}

// The tighter side decides, rounded towards the smaller zoom: 100 / 12 gives 8 although 300 / 8
// would allow 37. Fitting isn't bound to the key steps, as 9000 rows in 1000 give 1/9. Beyond 1/16
// the picture no longer fits, yet the result stays there.
TEST(Zoom, FitShowsTheWholePictureAsLargeAsItGoes) {
    EXPECT_EQ(Zoom::fitting({12, 8}, {500, 300}), Zoom::magnified(32)) << "capped";
    EXPECT_EQ(Zoom::fitting({12, 8}, {100, 300}), Zoom::magnified(8));
    EXPECT_EQ(Zoom::fitting({100, 50}, {100, 50}), Zoom());
    EXPECT_EQ(Zoom::fitting({9000, 9000}, {1900, 1000}), Zoom::reduced(9));
    EXPECT_EQ(Zoom::fitting({90000, 10}, {100, 100}), Zoom::reduced(16)) << "the smallest";
}

// pixelAt takes a position and a device pixel ratio, and uses the middle of the device pixel. At
// 3x, position 2 gives 2.5 / 3, so row 0, and position 3 gives 3.5 / 3, so row 1. At 1/4, position
// 1 gives 1.5 * 4 = 6.
TEST(Zoom, ADevicePixelShowsThePictureRowItsCentreFallsIn) {
    EXPECT_EQ(Zoom::magnified(3).pixelAt(2, 1.0), 0);
    EXPECT_EQ(Zoom::magnified(3).pixelAt(3, 1.0), 1);
    EXPECT_EQ(Zoom::reduced(4).pixelAt(0, 1.0), 2);
    EXPECT_EQ(Zoom::reduced(4).pixelAt(1, 1.0), 6);
    EXPECT_EQ(Zoom::reduced(3).pixelAt(1, 1.0), 4);
    EXPECT_EQ(Zoom::magnified(2).pixelAt(5, 1.5), 1) << "5.5 device pixels at 3 a pixel";
    // A reduced row counts only if its centre lies inside the picture. At 1/3 the fourth centre is
    // 3.5 * 3 = 10.5, past 10 rows; at 1/4 the eighth is 7.5 * 4 = 30, just past the last of 30
    // rows.
    EXPECT_EQ(Zoom::reduced(3).shown(10), 3) << "the centre of a fourth would lie outside";
    EXPECT_EQ(Zoom::reduced(4).shown(30), 7);
    EXPECT_EQ(Zoom::reduced(16).shown(7), 0);
    EXPECT_EQ(Zoom::magnified(3).shown(10), 30);
}

// A 40 x 30 picture whose every pixel has its own colour: red 5x + 3, green 7y + 1, blue 9.
image::Bitmap Numbered() {
    image::Bitmap picture(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The largest values are 5 * 39 + 3 = 198 and 7 * 29 + 1 = 204, so no channel
            // overflows and the colours stay distinct.
            picture.setPixel(x, y, image::MakeColorValue(5 * x + 3, 7 * y + 1, 9));
        }
    }
    return picture;
}

class PreviewZoomTest : public FormTest {
protected:
    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }
    widgets::ScrollBox* box() { return find<widgets::ScrollBox>("sbImg"); }
    widgets::StatusBar* bar() { return find<widgets::StatusBar>("statusbar"); }

    // The picture pixel the readouts name after a pointer move to `at` in the preview.
    QPoint readoutAt(QPoint at) {
        QMouseEvent event(
            QEvent::MouseMove, QPointF(at), preview()->mapTo(preview()->window(), QPointF(at)),
            preview()->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the panels already hold the new texts when they are read
        // below.
        QApplication::sendEvent(preview(), &event);
        // Panel 4 holds X and panel 3 holds Y, both counted from 1: "X:8" loses its first two
        // characters and becomes 7. A text without a number would give -1.
        return {bar()->panelText(4).mid(2).toInt() - 1, bar()->panelText(3).mid(2).toInt() - 1};
    }

    // The wheel turned by `notches` (up: larger) with the pointer at `at` in the box's viewport,
    // which the preview leaves the wheel to.
    void wheel(QPoint at, int notches, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // One notch is 120 units of angle, Qt's measure for a common wheel click. Several notches
        // arrive as a single event, so the handler has to take more than one step for it.
        QWheelEvent event(QPointF(at), box()->viewport()->mapToGlobal(QPointF(at)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(box()->viewport(), &event);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(m_form.get(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(PreviewZoomTest, KeysZoomInStepsAndBackToTheViewOfZoomOne) {
    load(Numbered());
    const QPoint centred = preview()->pos();
    EXPECT_EQ(centred, QPoint((762 - 40) / 2, (538 - 30) / 2));
    key(Qt::Key_Plus);
    EXPECT_EQ(preview()->size(), QSize(80, 60));
    key(Qt::Key_Equal);
    EXPECT_EQ(preview()->size(), QSize(120, 90));
    EXPECT_EQ(preview()->pos(), QPoint((762 - 120) / 2, (538 - 90) / 2)) << "centred when it fits";
    // Three steps down from 3 pass 2 and 1 and end at 1/2, which shows 40 x 30 as 20 x 15.
    key(Qt::Key_Minus);
    key(Qt::Key_Minus);
    key(Qt::Key_Minus);
    EXPECT_EQ(preview()->size(), QSize(20, 15));
    key(Qt::Key_9);
    EXPECT_EQ(preview()->zoom(), Zoom::fitting({40, 30}, box()->maximumViewportSize()));
    EXPECT_LE(preview()->width(), box()->maximumViewportSize().width());
    key(Qt::Key_0);
    EXPECT_EQ(preview()->size(), QSize(40, 30));
    // Coming back from the fitted zoom must restore the position as well as the size, and the grab
    // below must equal the unscaled picture.
    EXPECT_EQ(preview()->pos(), centred);
    EXPECT_TRUE(preview()->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
                image::ImageOf(preview()->picture()).convertToFormat(QImage::Format_RGB32))
        << "drawn as at start";
}

// The point under the pointer stays where it is as far as the scroll bars reach; a picture that
// fits the box is centred.
TEST_F(PreviewZoomTest, CtrlWheelKeepsThePixelUnderThePointerInPlace) {
    load(image::Bitmap(200, 150, 255));
    const QPoint at(100, 75);
    // The pointer's place in the viewport is fixed once, at zoom 1. The preview starts at (281,
    // 194), so this is (381, 269), the middle of the viewport.
    const QPoint inViewport = preview()->mapTo(box()->viewport(), at);
    ASSERT_EQ(readoutAt(at), at);
    // Each pair is a turn and the zoom it must reach from the one before: 3 notches go 1, 2, 3, 4.
    // The 5 notches from 12 need only three steps to 32 and must stop there.
    const std::pair<int, double> turns[] = {{3, 4},   {2, 8},  {1, 12}, {5, 32},
                                            {-2, 16}, {-3, 6}, {-1, 4}};
    for (const auto& [notches, factor] : turns) {
        wheel(inViewport, notches);
        ASSERT_EQ(preview()->zoom().factor(), factor) << notches << " notches";
        // The preview has moved and grown beneath the pointer, so the same viewport point is a new
        // position inside it.
        const QPoint now = preview()->mapFrom(box()->viewport(), inViewport);
        EXPECT_EQ(readoutAt(now), at) << "at zoom " << factor;
    }
    // At 4x the picture is 800 x 600 and overflows the box; at 3x it is 600 x 450 and fits, so
    // centring takes over from the pointer.
    wheel(inViewport, -1);
    EXPECT_EQ(preview()->pos(), QPoint((762 - 600) / 2, (538 - 450) / 2)) << "3x fits";
    wheel(inViewport, -2);
    EXPECT_EQ(preview()->zoom(), Zoom());
    EXPECT_EQ(preview()->geometry(), QRect((762 - 200) / 2, (538 - 150) / 2, 200, 150));

    // Nine notches are exactly the steps from 1 to 32, which leaves a picture tall enough to
    // scroll in the check that follows.
    wheel(inViewport, 9);
    ASSERT_EQ(preview()->zoom(), Zoom::magnified(32));
    ASSERT_GT(box()->verticalScrollBar()->maximum(), 0);
    const int scrolled = box()->verticalScrollBar()->value();
    wheel(inViewport, -1, Qt::NoModifier);
    EXPECT_EQ(preview()->zoom(), Zoom::magnified(32)) << "the plain wheel scrolls";
    EXPECT_NE(box()->verticalScrollBar()->value(), scrolled);
}

// At every zoom the readouts, the centre zoom cell and a pick name the pixel drawn under the
// pointer, everywhere on the preview.
class DrawnPixelTest : public PreviewZoomTest, public ::testing::WithParamInterface<Zoom> {};

TEST_P(DrawnPixelTest, ReadoutsAndPicksNameThePixelDrawnUnderThePointer) {
    load(Numbered());
    auto* centre = find<widgets::Panel>("pnZC");
    const image::Bitmap picture = Numbered();
    // At most one of these loops does the work. A parameter that isn't a key step would be passed
    // over, and the assertion after them would stop the test.
    while (preview()->zoom().factor() < GetParam().factor()) {
        key(Qt::Key_Plus);
    }
    while (preview()->zoom().factor() > GetParam().factor()) {
        key(Qt::Key_Minus);
    }
    ASSERT_EQ(preview()->zoom(), GetParam());
    const QImage drawn = preview()->grab().toImage();
    ASSERT_EQ(drawn.size(), preview()->size());
    // The strides keep the samples near 23 rows by 31 columns at large zooms. At 32x the preview
    // is 1280 x 960 and both strides are 42, not a multiple of 32, so samples fall on different
    // parts of the magnified pixels. Small previews are checked pixel by pixel.
    for (int y = 0; y < drawn.height(); y += 1 + drawn.height() / 23) {
        for (int x = 0; x < drawn.width(); x += 1 + drawn.width() / 31) {
            const QPoint pixel = readoutAt({x, y});
            const QColor colour = drawn.pixelColor(x, y);
            // The mask drops the alpha byte, so only red, green and blue are compared.
            ASSERT_EQ(colour.rgb() & 0xFFFFFF,
                      image::ImageOf(picture).pixelColor(pixel).rgb() & 0xFFFFFF)
                << "at " << x << "," << y << " the readout names " << pixel.x() << "," << pixel.y();
            EXPECT_EQ(centre->backgroundColor(), colour);
        }
    }

    click("btnOpt");
    click("btnSel");
    // The pick is made in the last column, where a rounding error would first lead outside the
    // picture. The readout is taken before the click and gives the expected colour value, which
    // the pick appends to the list.
    const QPoint at(drawn.width() - 1, drawn.height() / 2);
    const QPoint named = readoutAt(at);
    QTest::mouseClick(preview(), Qt::LeftButton, Qt::NoModifier, at);
    auto* colors = find<QAbstractItemView>("lstColor")->model();
    EXPECT_EQ(colors->index(colors->rowCount() - 1, 0).data().toString().toStdString(),
              std::to_string(picture.pixel(named.x(), named.y())));
}

std::string ZoomName(const ::testing::TestParamInfo<Zoom>& info) {
    return info.param.reduce() > 1 ? "OneIn" + std::to_string(info.param.reduce())
                                   : "Times" + std::to_string(info.param.magnify());
}

INSTANTIATE_TEST_SUITE_P(Zooms, DrawnPixelTest,
                         ::testing::Values(Zoom::reduced(4), Zoom::reduced(2), Zoom(),
                                           Zoom::magnified(2), Zoom::magnified(3),
                                           Zoom::magnified(32)),
                         ZoomName);

// Records the rows of each paint of a widget.
class PaintBands : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRect area = static_cast<QPaintEvent*>(event)->rect();
            // QRect::bottom() is the last row inside the rectangle, so one is added to store an
            // end row: rows 0 and 1 become {0, 2}.
            bands.emplace_back(area.top(), area.bottom() + 1);
        }
        return false;
    }
    std::vector<std::pair<int, int>> bands;
};

// Runs the conversion at zoom 1 and again at 2x, and expects equal documents. The bands are those
// of picture rows 0-1, 1-6 and 6-11, doubled.
TEST_F(PreviewZoomTest, StartRepaintsTheZoomedRowsAndMakesTheSameDocument) {
    image::Bitmap picture(3, 12, 255);
    load(picture);
    click("btnMount");
    const std::string atOne = save(m_dir.file("at-one.xml"));
    key(Qt::Key_Plus);
    const QImage before = preview()->grab().toImage();
    PaintBands recorder;
    bool restored = false;
    // The filter comes off as soon as the time message appears, so paints after the run aren't
    // recorded. The preview must already have its picture back by then.
    m_dialogs.setWhileMessageShown([&](const auto&) {
        preview()->removeEventFilter(&recorder);
        restored = preview()->blackRows() == 0 && preview()->picture() == picture;
    });
    preview()->installEventFilter(&recorder);
    click("btnMount");
    // The callback refers to local variables, so it is cleared once the run is over.
    m_dialogs.setWhileMessageShown({});
    EXPECT_EQ(recorder.bands, (std::vector<std::pair<int, int>>{{0, 2}, {2, 12}, {12, 22}}));
    EXPECT_TRUE(restored);
    EXPECT_EQ(save(m_dir.file("at-two.xml")), atOne);
    EXPECT_EQ(preview()->zoom(), Zoom::magnified(2));
    EXPECT_TRUE(preview()->grab().toImage() == before);
}

TEST_F(PreviewZoomTest, TheBlackRowsOfAScanAreDrawnAtTheZoom) {
    load(Numbered());
    key(Qt::Key_Plus);
    // Ten black picture rows cover rows 0 to 19 at 2x. Row 20 is the first of picture row 10,
    // whose green is 7 * 10 + 1 = 71.
    preview()->setBlackRows(10);
    const QImage drawn = preview()->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(79, 19), QColor(Qt::black));
    EXPECT_EQ(drawn.pixelColor(0, 20), QColor(3, 71, 9)) << "row 10 is shown";
}

TEST_F(PreviewZoomTest, ArrowKeysMoveTheInspectedPixelWhenThePictureHasTheFocus) {
    load(Numbered());
    EXPECT_EQ(readoutAt({5, 5}), QPoint(5, 5));
    // The click gives the preview the focus, without which the arrow keys wouldn't reach it. From
    // (5, 5), two steps right and one up lead to (7, 4), read as X:8 and Y:5.
    QTest::mouseClick(preview(), Qt::LeftButton, Qt::NoModifier, {5, 5});
    ASSERT_TRUE(preview()->hasFocus());
    QTest::keyClick(preview(), Qt::Key_Right);
    QTest::keyClick(preview(), Qt::Key_Right);
    QTest::keyClick(preview(), Qt::Key_Up);
    EXPECT_EQ(bar()->panelText(4), "X:8");
    EXPECT_EQ(bar()->panelText(3), "Y:5");
    EXPECT_EQ(find<widgets::Panel>("pnZC")->backgroundColor(), QColor(5 * 7 + 3, 7 * 4 + 1, 9));
    QTest::keyClick(preview(), Qt::Key_Left);
    QTest::keyClick(preview(), Qt::Key_Down);
    EXPECT_EQ(bar()->panelText(4), "X:7");
    EXPECT_EQ(bar()->panelText(3), "Y:6");
}

} // namespace
