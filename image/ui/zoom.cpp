#include "image/ui/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace image {

namespace {

// The steps, as magnification over reduction.
struct Step {
    int magnify;
    int reduce;
};
// Must stay in ascending order: larger() takes the first match from the front, smaller() the first
// from the back.
constexpr std::array<Step, 14> Steps{{{1, 16},
                                      {1, 8},
                                      {1, 4},
                                      {1, 2},
                                      {1, 1},
                                      {2, 1},
                                      {3, 1},
                                      {4, 1},
                                      {6, 1},
                                      {8, 1},
                                      {12, 1},
                                      {16, 1},
                                      {24, 1},
                                      {32, 1}}};

} // namespace

Zoom Zoom::magnified(int factor) {
    return Zoom(std::clamp(factor, 1, MaxMagnify), 1);
}

Zoom Zoom::reduced(int divisor) {
    return Zoom(1, std::clamp(divisor, 1, MaxReduce));
}

Zoom Zoom::fitting(QSize picture, QSize area) {
    if (picture.isEmpty() || area.isEmpty()) {
        return {};
    }
    const auto fits = [&](Zoom zoom) {
        const QSize shown = zoom.shown(picture);
        return shown.width() <= area.width() && shown.height() <= area.height();
    };
    if (fits({})) {
        int factor = 1;
        while (factor < MaxMagnify && fits(magnified(factor + 1))) {
            ++factor;
        }
        return magnified(factor);
    }
    // For 1000 pixels in 300, a third shows 333 and a quarter 250, so 4 is taken. At MaxReduce the
    // picture may still not fit.
    int divisor = 2;
    while (divisor < MaxReduce && !fits(reduced(divisor))) {
        ++divisor;
    }
    return reduced(divisor);
}

Zoom Zoom::larger() const {
    for (const Step& step : Steps) {
        // Cross-multiplied to compare the fractions in whole numbers: 5x goes to 6x, 1/3 to 1/2.
        if (step.magnify * m_reduce > m_magnify * step.reduce) {
            return Zoom(step.magnify, step.reduce);
        }
    }
    return *this;
}

Zoom Zoom::smaller() const {
    for (auto step = Steps.rbegin(); step != Steps.rend(); ++step) {
        if (step->magnify * m_reduce < m_magnify * step->reduce) {
            return Zoom(step->magnify, step->reduce);
        }
    }
    return *this;
}

// At 1/4, 10 pixels show as 2, since the third centre falls at 10, just outside; 11 show as 3.
int Zoom::shown(int length) const {
    // Reduced, only the screen pixels whose centre falls inside the picture: every shown pixel
    // shows one of the picture's.
    return m_reduce == 1 ? length * m_magnify : (2 * length + m_reduce - 1) / (2 * m_reduce);
}

int Zoom::shownStart(int first) const {
    return first * m_magnify / m_reduce;
}

int Zoom::shownEnd(int end) const {
    return m_reduce == 1 ? end * m_magnify : end / m_reduce + 1;
}

double Zoom::pointAt(int device, double ratio) const {
    // Exact at ratio 1: the centre (device + 1/2) times the reduction is a multiple of 1/2.
    return (device + 0.5) * m_reduce / (ratio * m_magnify);
}

int Zoom::pixelAt(int device, double ratio) const {
    return static_cast<int>(std::floor(pointAt(device, ratio)));
}

int Zoom::deviceStart(double corner, double ratio) {
    // Halves round up, also left of or above the window's corner (a scrolled picture), as Qt
    // places what it paints.
    return static_cast<int>(std::floor(corner * ratio + 0.5));
}

int Zoom::deviceAt(double at, double ratio) {
    return static_cast<int>(std::floor(at * ratio + 1e-3));
}

} // namespace image
