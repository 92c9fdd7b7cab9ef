#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "image/ui/zoom.h"
#include "widgets/panel.h"
#include "widgets/scroll_box.h"
#include "widgets/status_bar.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace {

using image::Zoom;

// Run on a real X server (Xvfb) under a scale factor: the X server moves the pointer device pixel
// by device pixel, and the pixel readout must name the picture pixel drawn under it, read back
// from the screen. Offscreen, Qt's own rounding of the pointer position never happens.
class PointerAtScaleTest : public testsupport::FormTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") {
            GTEST_SKIP() << "needs an X server";
        }
        FormTest::SetUp();
        m_x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(m_x11, nullptr);
    }

    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }

    // A picture whose every pixel has a colour of its own, so the screen tells which one is drawn.
    static image::Bitmap Numbered(int size) {
        image::Bitmap picture(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                picture.setPixel(x, y, image::MakeColorValue(x, y, 99));
            }
        }
        return picture;
    }

    // The picture pixel a screen colour shows; (-1, -1) for the background.
    static QPoint Shown(QColor color) {
        return color.blue() == 99 ? QPoint(color.red(), color.green()) : QPoint(-1, -1);
    }

    // Loads the picture and starts counting the readouts.
    void loadNumbered(int size) {
        load(Numbered(size));
        QObject::connect(preview(), &image::ImageControl::mouseMoved, [this] { ++m_moves; });
    }

    // Moves the pointer to a device pixel of the screen, as a user's mouse does, and waits for the
    // preview to hear of it. The X server itself warps the pointer: its motion event comes to Qt
    // as one from a mouse.
    bool movePointer(QPoint device) {
        const int before = m_moves;
        QEventLoop heard;
        QObject::connect(preview(), &image::ImageControl::mouseMoved, &heard, &QEventLoop::quit);
        QTimer::singleShot(2000, &heard, &QEventLoop::quit);
        xcb_connection_t* connection = m_x11->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_warp_pointer(connection, XCB_NONE, root, 0, 0, 0, 0,
                         static_cast<std::int16_t>(device.x()),
                         static_cast<std::int16_t>(device.y()));
        xcb_flush(connection);
        heard.exec();
        return m_moves != before;
    }

    // The screen in device pixels, with the window painted as it is now.
    QImage screen() {
        QCoreApplication::processEvents();
        m_form->repaint();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }

    // The device pixels of the screen where the part of the preview inside its box lies (under
    // a large scale factor the window reaches beyond the screen).
    QRect visibleDevicePixels() {
        const QRect visible = preview()->visibleRegion().boundingRect();
        const qreal ratio = preview()->devicePixelRatioF();
        const QPointF topLeft = preview()->mapToGlobal(QPointF(visible.topLeft())) * ratio;
        const QPointF bottomRight =
            preview()->mapToGlobal(
                QPointF(visible.topLeft() + QPoint(visible.width(), visible.height()))) *
            ratio;
        const QRect onScreen(QPoint(0, 0), QGuiApplication::primaryScreen()->size() * ratio);
        return onScreen & QRect(QPoint(static_cast<int>(std::floor(topLeft.x())),
                                       static_cast<int>(std::floor(topLeft.y()))),
                                QPoint(static_cast<int>(std::ceil(bottomRight.x())) - 1,
                                       static_cast<int>(std::ceil(bottomRight.y())) - 1));
    }

    // The picture pixel the readout names.
    QPoint readout() {
        auto* bar = find<widgets::StatusBar>("statusbar");
        return {bar->panelText(4).mid(2).toInt() - 1, bar->panelText(3).mid(2).toInt() - 1};
    }

    // Odd, so that the centred picture starts inside a device pixel under a scale of 1.5.
    static constexpr int Size = 71;
    QNativeInterface::QX11Application* m_x11 = nullptr;
    int m_moves = 0;
};

// The zoom, reached with Ctrl+plus and Ctrl+minus from 1.
class PointerAtScaleAndZoomTest : public PointerAtScaleTest,
                                  public ::testing::WithParamInterface<Zoom> {};

TEST_P(PointerAtScaleAndZoomTest, TheReadoutNamesThePixelDrawnUnderThePointer) {
    loadNumbered(Size);
    const Zoom zoom = GetParam();
    while (preview()->zoom().factor() < zoom.factor()) {
        find<QAction>("actZoomIn")->trigger();
    }
    while (preview()->zoom().factor() > zoom.factor()) {
        find<QAction>("actZoomOut")->trigger();
    }
    ASSERT_EQ(preview()->zoom(), zoom);
    auto* centre = find<widgets::Panel>("pnZC");
    const QImage shown = screen();
    // Along the device row and column through the middle of what is seen, a device pixel beyond
    // it on each side.
    const QRect inside = visibleDevicePixels();
    const QRect visible = inside.adjusted(-1, -1, 1, 1);
    std::vector<QPoint> path;
    for (int x = visible.left(); x <= visible.right(); ++x) {
        path.emplace_back(x, visible.center().y());
    }
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        path.emplace_back(visible.center().x(), y);
    }

    int drawn = 0;
    int wrong = 0;
    for (const QPoint& device : path) {
        const QColor color = shown.pixelColor(device);
        const QPoint pixel = Shown(color);
        if (pixel.x() < 0) {
            continue; // not the picture
        }
        ++drawn;
        ASSERT_TRUE(movePointer(device))
            << "no readout at device pixel " << device.x() << "," << device.y();
        const QPoint named = readout();
        if (named != pixel || centre->backgroundColor() != color) {
            ADD_FAILURE() << "device pixel " << device.x() << "," << device.y() << " shows "
                          << pixel.x() << "," << pixel.y() << ", the readout names " << named.x()
                          << "," << named.y();
            if (++wrong == 5) {
                break;
            }
        }
    }
    EXPECT_GE(drawn, (inside.width() + inside.height()) * 9 / 10) << "the picture is shown";
}

std::string ZoomName(const ::testing::TestParamInfo<Zoom>& info) {
    return info.param.reduce() > 1 ? "OneIn" + std::to_string(info.param.reduce())
                                   : "Times" + std::to_string(info.param.magnify());
}

INSTANTIATE_TEST_SUITE_P(Zooms, PointerAtScaleAndZoomTest,
                         ::testing::Values(Zoom::reduced(16), Zoom::reduced(8), Zoom::reduced(4),
                                           Zoom::reduced(2), Zoom(), Zoom::magnified(2),
                                           Zoom::magnified(3), Zoom::magnified(4),
                                           Zoom::magnified(6), Zoom::magnified(8),
                                           Zoom::magnified(12), Zoom::magnified(16),
                                           Zoom::magnified(24), Zoom::magnified(32)),
                         ZoomName);

// Ctrl+wheel with the pointer over a picture larger than its box: the pixel under the pointer
// stays under it at every step in and out. The pointer goes to places all over the box, the
// picture first zoomed to 4 by the keys about the place before, so that the steps start from
// many positions of the scroll bars.
TEST_F(PointerAtScaleTest, CtrlWheelKeepsThePixelUnderThePointer) {
    loadNumbered(201);
    auto* box = find<widgets::ScrollBox>("sbImg");
    for (int across = 1; across < 8; ++across) {
        for (int down = 1; down < 8; ++down) {
            find<QAction>("actActualSize")->trigger();
            while (preview()->zoom() != Zoom::magnified(4)) {
                find<QAction>("actZoomIn")->trigger();
            }
            const QRect visible = visibleDevicePixels();
            const QPoint device(visible.left() + visible.width() * across / 8 + down,
                                visible.top() + visible.height() * down / 8 + across);
            ASSERT_TRUE(movePointer(device))
                << "no readout at device pixel " << device.x() << "," << device.y();
            const QPoint under = readout();
            const QPoint first = Shown(screen().pixelColor(device));
            ASSERT_EQ(first, under)
                << "device pixel " << device.x() << "," << device.y() << " shows " << first.x()
                << "," << first.y() << ", the readout names " << under.x() << "," << under.y();
            const QPointF global = QPointF(device) / preview()->devicePixelRatioF();
            const QPointF inViewport = box->viewport()->mapFromGlobal(global);
            // From 4 to 16 and back to 6, in steps of one and two.
            for (const int notches : {1, 1, 1, 1, -1, -2, 2, -1, -1}) {
                QWheelEvent wheel(inViewport, global, QPoint(), QPoint(0, 120 * notches),
                                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(box->viewport(), &wheel);
                const QPoint drawn = Shown(screen().pixelColor(device));
                ASSERT_EQ(drawn, under)
                    << "device pixel " << device.x() << "," << device.y() << " shows " << drawn.x()
                    << "," << drawn.y() << " at zoom " << preview()->zoom().factor();
            }
        }
    }
}

} // namespace
