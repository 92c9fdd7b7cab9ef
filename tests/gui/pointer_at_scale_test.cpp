#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "widgets/panel.h"
#include "widgets/status_bar.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Run on a real X server (Xvfb) under a scale factor: the pointer is moved there device pixel by
// device pixel, and the pixel readout must name the picture pixel drawn under it, read back from
// the screen. Offscreen, Qt's own rounding of the pointer position never happens.
class PointerAtScaleTest : public testsupport::FormTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "needs an X server";
        }
        FormTest::SetUp();
    }

    // A picture whose every pixel has a colour of its own, so the screen tells which one is drawn.
    static image::Bitmap Numbered() {
        image::Bitmap picture(Size, Size);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                picture.setPixel(x, y, image::MakeColorValue(x * 20 + 5, y * 20 + 5, 99));
            }
        }
        return picture;
    }

    // Moves the pointer to a device pixel of the screen, as a user's mouse does, and waits for the
    // preview to hear of it.
    bool movePointer(int x, int y) {
        const int before = m_moves;
        const int status =
            QProcess::execute("xdotool", {"mousemove", QString::number(x), QString::number(y)});
        if (status != 0) {
            return false;
        }
        for (int i = 0; i < 200 && m_moves == before; ++i) {
            QTest::qWait(5);
        }
        return m_moves != before;
    }

    static constexpr int Size = 9;
    int m_moves = 0;
};

// The zoom steps from 1 (Ctrl+plus: positive, Ctrl+minus: negative) before the pointer moves.
class PointerAtScaleAndZoomTest : public PointerAtScaleTest,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(PointerAtScaleAndZoomTest, TheReadoutNamesThePixelDrawnUnderThePointer) {
    load(Numbered());
    auto* preview = find<image::ImageControl>("imgPrw");
    auto* bar = find<widgets::StatusBar>("statusbar");
    auto* centre = find<widgets::Panel>("pnZC");
    for (int step = 0; step < std::abs(GetParam()); ++step) {
        find<QAction>(GetParam() > 0 ? "actZoomIn" : "actZoomOut")->trigger();
    }
    const double zoom = preview->zoom().factor();
    ASSERT_EQ(zoom, GetParam() >= 0 ? GetParam() + 1 : 1.0 / (1 - GetParam()));
    QObject::connect(preview, &image::ImageControl::mouseMoved, [this] { ++m_moves; });
    QTest::qWait(100);

    const qreal ratio = preview->devicePixelRatioF();
    const QPoint origin = preview->mapToGlobal(QPoint(0, 0));
    QScreen* screen = QGuiApplication::primaryScreen();
    // The whole screen in device pixels, where the preview may begin inside a device pixel.
    const QImage shown = screen->grabWindow(0).toImage();
    const int left = static_cast<int>(std::floor(origin.x() * ratio)) - 1;
    const int top = static_cast<int>(std::floor(origin.y() * ratio)) - 1;
    // Magnified, the corner of 5 x 5 picture pixels holds every kind of edge; the rest would only
    // take time.
    const int checked = zoom > 1 ? 5 : Size;
    const int extent = static_cast<int>(std::ceil(checked * ratio * zoom)) + 3;

    int drawn = 0;
    for (int dy = top; dy < std::min(top + extent, shown.height()); ++dy) {
        for (int dx = left; dx < std::min(left + extent, shown.width()); ++dx) {
            const QColor color = shown.pixelColor(dx, dy);
            if (color.blue() != 99 || (color.red() - 5) % 20 != 0 ||
                (color.green() - 5) % 20 != 0) {
                continue; // not the picture
            }
            ++drawn;
            const int x = (color.red() - 5) / 20;
            const int y = (color.green() - 5) / 20;
            ASSERT_TRUE(movePointer(dx, dy)) << "no readout at device pixel " << dx << "," << dy
                                             << " (picture " << x << "," << y << ")";
            EXPECT_EQ(bar->panelText(4).toStdString(), "X:" + std::to_string(x + 1))
                << "device pixel " << dx << "," << dy;
            EXPECT_EQ(bar->panelText(3).toStdString(), "Y:" + std::to_string(y + 1))
                << "device pixel " << dx << "," << dy;
            EXPECT_EQ(centre->backgroundColor(), color) << "device pixel " << dx << "," << dy;
        }
    }
    const double side = std::floor(checked * zoom) * ratio;
    EXPECT_GE(drawn, static_cast<int>(side * side * 0.9)) << "the picture is shown";
}

std::string ZoomStepsName(const ::testing::TestParamInfo<int>& info) {
    return info.param == 0  ? std::string("AtZoom1")
           : info.param > 0 ? "Larger" + std::to_string(info.param)
                            : "Smaller" + std::to_string(-info.param);
}

INSTANTIATE_TEST_SUITE_P(Zooms, PointerAtScaleAndZoomTest, ::testing::Values(0, 1, 2, -1),
                         ZoomStepsName);

} // namespace
