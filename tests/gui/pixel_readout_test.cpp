/*
 * Moves the pointer over the preview by synthetic mouse events and checks the position and colour
 * in the status bar and the 5 x 5 block of cells showing the surrounding pixels. Two plain tests
 * first fix how a cell index maps to an offset and how a colour is read for it. The fixture then
 * uses the same offsets to work out the expected colour of each cell, with black beyond the
 * picture's edges.
 */
#include "tests/gui/form_fixture.h"

#include "image/ui/image_control.h"
#include "image/ui/neighbourhood.h"
#include "widgets/panel.h"
#include "widgets/status_bar.h"

#include <QMouseEvent>

namespace {

using testsupport::FormTest;

// In index order, row by row. The centre pnZC takes place 13, so the numbers behind it lag by one:
// index 14 is pnZ13 and index 25 is pnZ24.
const char* const CellNames[] = {"pnZ1",  "pnZ2",  "pnZ3",  "pnZ4",  "pnZ5",  "pnZ6",  "pnZ7",
                                 "pnZ8",  "pnZ9",  "pnZ10", "pnZ11", "pnZ12", "pnZC",  "pnZ13",
                                 "pnZ14", "pnZ15", "pnZ16", "pnZ17", "pnZ18", "pnZ19", "pnZ20",
                                 "pnZ21", "pnZ22", "pnZ23", "pnZ24"};

TEST(NeighbourOffset, IndexesRunRowByRowAroundThePointer) {
    for (int index = 1; index <= 25; ++index) {
        const image::CellOffset offset = image::NeighbourOffset(index);
        // Worked for index 8: 7 % 5 - 2 = 0 and 7 / 5 - 2 = -1, the cell straight above the
        // centre.
        EXPECT_EQ(offset.dx, (index - 1) % 5 - 2) << index;
        EXPECT_EQ(offset.dy, (index - 1) / 5 - 2) << index;
    }
    EXPECT_EQ(image::NeighbourOffset(1).dx, -2);
    EXPECT_EQ(image::NeighbourOffset(13).dx, 0);
    EXPECT_EQ(image::NeighbourOffset(13).dy, 0);
    EXPECT_EQ(image::NeighbourOffset(25).dy, 2);
}

TEST(NeighbourColor, MarksTheColourAndReadsZeroOutside) {
    image::Bitmap picture(1, 1);
    picture.setPixel(0, 0, 255);
    // The value carries 33554432, 2 to the power 25, on top of the colour. That lies above the 24
    // colour bits, and a position outside the picture gives the mark with colour 0.
    EXPECT_EQ(image::NeighbourColor(picture, 0, 0, 13), 255 + 33554432);
    EXPECT_EQ(image::NeighbourColor(picture, 0, 0, 1), 33554432);
}

// A 6 x 4 picture whose pixel (x, y) has red x * 40 + 1, green y * 50 + 1 and blue 7.
image::Bitmap Gradient() {
    // Red reaches 201 and green 151, so both fit a byte. No pixel is black, which keeps pixels
    // inside the picture apart from the black outside.
    image::Bitmap picture(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            picture.setPixel(x, y, image::MakeColorValue(x * 40 + 1, y * 50 + 1, 7));
        }
    }
    return picture;
}

class PixelReadoutTest : public FormTest {
protected:
    image::ImageControl* preview() { return find<image::ImageControl>("imgPrw"); }
    widgets::StatusBar* bar() { return find<widgets::StatusBar>("statusbar"); }

    // A pointer move delivered to the preview as the system delivers it, with `buttons` held.
    void move(QPoint at, Qt::MouseButtons buttons = Qt::NoButton) {
        // Qt wants the position in the control, in its window and on the screen. The button
        // argument is empty because a move changes no button; those held down go in the next one.
        QMouseEvent event(
            QEvent::MouseMove, QPointF(at), preview()->mapTo(preview()->window(), QPointF(at)),
            preview()->mapToGlobal(QPointF(at)), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(preview(), &event);
    }

    // Checks every cell against the picture around (x, y), black outside.
    void expectCells(const image::Bitmap& picture, int x, int y) {
        for (int index = 1; index <= 25; ++index) {
            const auto offset = image::NeighbourOffset(index);
            // Positions outside the picture are read as well and give 0, hence black.
            const image::ColorValue color = picture.pixel(x + offset.dx, y + offset.dy);
            const QColor expected(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
            EXPECT_EQ(find<widgets::Panel>(CellNames[index - 1])->backgroundColor(), expected)
                << CellNames[index - 1];
        }
    }
};

// Under a scale factor such as 1.25, 1.5 or 2 the pointer lies between device pixels; every
// position inside a picture pixel reads that pixel, never its neighbour.
TEST_F(PixelReadoutTest, APositionWithAFractionReadsThePixelItLiesIn) {
    load(Gradient());
    // All three points lie in pixel (1, 2), so the fraction must be cut off and not rounded: 1.99
    // still reads column 1, shown as X:2.
    for (const QPointF at : {QPointF(1.5, 2.75), QPointF(1.25, 2.5), QPointF(1.99, 2.01)}) {
        QMouseEvent event(QEvent::MouseMove, at, preview()->mapTo(preview()->window(), at),
                          preview()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(preview(), &event);
        EXPECT_EQ(bar()->panelText(4), "X:2") << at.x();
        EXPECT_EQ(bar()->panelText(3), "Y:3") << at.y();
        expectCells(Gradient(), 1, 2);
    }
}

TEST_F(PixelReadoutTest, ShowsColourValuesOfRedWhiteAndBlack) {
    image::Bitmap picture(3, 1);
    picture.setPixel(0, 0, image::MakeColorValue(255, 0, 0));
    picture.setPixel(1, 0, image::MakeColorValue(255, 255, 255));
    load(picture);
    // White is 255 + 65280 + 16711680 = 16777215. Pixel 2 was never set and keeps the bitmap's
    // initial 0.
    const std::pair<int, const char*> cases[] = {
        {0, "ColorId: 255"}, {1, "ColorId: 16777215"}, {2, "ColorId: 0"}};
    for (const auto& [x, text] : cases) {
        move({x, 0});
        EXPECT_EQ(bar()->panelText(0), text);
    }
}

TEST_F(PixelReadoutTest, CornersShowPositionsFromOneAndBlackBeyondTheEdges) {
    const image::Bitmap picture = Gradient();
    load(picture);
    move({0, 0});
    EXPECT_EQ(bar()->panelText(4), "X:1");
    EXPECT_EQ(bar()->panelText(3), "Y:1");
    expectCells(picture, 0, 0);
    // Around (0, 0) the first cell looks at (-2, -2), outside the picture, while the centre shows
    // the pixel itself.
    EXPECT_EQ(find<widgets::Panel>("pnZ1")->backgroundColor(), QColor(0, 0, 0));
    EXPECT_EQ(find<widgets::Panel>("pnZC")->backgroundColor(), QColor(1, 1, 7));

    move({5, 3});
    EXPECT_EQ(bar()->panelText(4), "X:6");
    EXPECT_EQ(bar()->panelText(3), "Y:4");
    expectCells(picture, 5, 3);
    // The last cell looks at (5 + 2, 3 + 2) = (7, 5), beyond the 6 x 4 picture.
    EXPECT_EQ(find<widgets::Panel>("pnZ24")->backgroundColor(), QColor(0, 0, 0));

    // Here the block covers columns 0 to 4 and rows -1 to 3, so only its top row is black.
    move({2, 1});
    expectCells(picture, 2, 1);
}

TEST_F(PixelReadoutTest, OnlyTheCentreCellOfAOnePixelPictureHasColour) {
    image::Bitmap picture(1, 1);
    picture.setPixel(0, 0, image::MakeColorValue(10, 20, 30));
    load(picture);
    move({0, 0});
    expectCells(picture, 0, 0);
    EXPECT_EQ(find<widgets::Panel>("pnZC")->backgroundColor(), QColor(10, 20, 30));
}

TEST_F(PixelReadoutTest, DraggingBeyondTheEdgeGoesOnWithPositionsOutside) {
    const image::Bitmap picture = Gradient();
    load(picture);
    QTest::mousePress(preview(), Qt::LeftButton, {}, {1, 1});
    // With the button held, moves go on arriving from outside the control. Shown positions are one
    // higher than the real ones, so -3 becomes -2 and -1 becomes 0.
    move({-3, -1}, Qt::LeftButton);
    EXPECT_EQ(bar()->panelText(4), "X:-2");
    EXPECT_EQ(bar()->panelText(3), "Y:0");
    EXPECT_EQ(bar()->panelText(0), "ColorId: 0");
    QTest::mouseRelease(preview(), Qt::LeftButton, {}, {-3, -1});
}

TEST_F(PixelReadoutTest, ALoadKeepsTheReadouts) {
    load(Gradient());
    move({2, 1});
    const QString colour = bar()->panelText(0);
    // The new picture has only two columns, so X:3 afterwards can only be left from before the
    // load.
    load(image::Bitmap(2, 2));
    EXPECT_EQ(bar()->panelText(0), colour);
    EXPECT_EQ(bar()->panelText(4), "X:3");
}

TEST_F(PixelReadoutTest, ARunKeepsTheReadoutsAndAfterItTheSourceColoursShowAgain) {
    const image::Bitmap picture = Gradient();
    load(picture);
    move({2, 1});
    const QString before = bar()->panelText(0);
    click("btnMount");
    EXPECT_EQ(bar()->panelText(0), before);
    move({3, 2});
    // Pixel (3, 2) of the loaded picture has red 121, green 101 and blue 7: 121 + 101 * 256 + 7 *
    // 65536 = 484729. The readout after a run must give this value.
    EXPECT_EQ(bar()->panelText(0), QStringLiteral("ColorId: %1").arg(picture.pixel(3, 2)));
    expectCells(picture, 3, 2);
}

} // namespace
