#pragma once

#include <QSize>

namespace image {

// How large the preview shows its picture: a whole number of screen pixels a picture pixel
// (magnified), or one picture pixel in a whole number of them each way (reduced, nearest
// neighbour). Zoom 1 is the preview as it always was.
class Zoom {
public:
    static constexpr int MaxMagnify = 32;
    static constexpr int MaxReduce = 16;

    constexpr Zoom() = default;
    // `factor` is clamped to 1..MaxMagnify, `divisor` to 1..MaxReduce.
    static Zoom magnified(int factor);
    static Zoom reduced(int divisor);
    // The largest zoom that shows a picture of `picture` size whole inside `area`, from 1/16 to
    // 32x.
    static Zoom fitting(QSize picture, QSize area);

    int magnify() const { return m_magnify; }
    int reduce() const { return m_reduce; }
    bool isActualSize() const { return m_magnify == 1 && m_reduce == 1; }
    double factor() const { return static_cast<double>(m_magnify) / m_reduce; }

    // The next step up or down (1/16, 1/8, 1/4, 1/2, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32); the ends
    // stay where they are.
    Zoom larger() const;
    Zoom smaller() const;

    // The length on screen, in logical pixels, of `length` picture pixels; 0 when reduced so far
    // that no screen pixel would show one of them.
    int shown(int length) const;
    QSize shown(QSize picture) const { return {shown(picture.width()), shown(picture.height())}; }
    // Screen rows or columns [shownStart(first), shownEnd(end)) hold all that show picture rows or
    // columns [first, end).
    int shownStart(int first) const;
    int shownEnd(int end) const;

    // The point of the picture, in picture pixels, at the centre of device pixel `device`, counted
    // from the device pixel where the picture starts, at `ratio` device pixels a logical pixel.
    double pointAt(int device, double ratio) const;
    // The picture pixel drawn on device pixel `device`: the one its centre falls in. Painting,
    // the pointer and zooming about the pointer all use it, so they always agree.
    int pixelAt(int device, double ratio) const;

    // The device pixel where a picture with its corner at `corner` (logical, along one axis of
    // the window) starts: the one nearest the corner, the later one of two as near.
    static int deviceStart(double corner, double ratio);
    // The device pixel that logical position `at` of the window falls in (the division by the
    // ratio may leave it a hair below a whole number).
    static int deviceAt(double at, double ratio);
    // pointAt for the device pixel under `at`, the picture's corner at `corner`.
    double pointUnder(double at, double corner, double ratio) const {
        return pointAt(deviceAt(at, ratio) - deviceStart(corner, ratio), ratio);
    }

    friend bool operator==(const Zoom&, const Zoom&) = default;

private:
    constexpr Zoom(int magnify, int reduce) : m_magnify(magnify), m_reduce(reduce) {}

    int m_magnify = 1;
    int m_reduce = 1;
};

} // namespace image
