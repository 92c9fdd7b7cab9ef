/*
 * Measures how far two colours stand apart and shifts one until it can be read on the other.
 * ReadableOn tries small blends first, so the result stays close to the wanted colour.
 */
#include "widgets/readable_color.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

double Luminance(const QColor& color) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// Share 0 gives `from` and 1 gives `to`; 100 towards 255 at 0.5 is 177.5, rounded to 178. The
// result is opaque.
QColor Blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The order of the colours does not matter. The 0.05 keeps the divisor above zero: white on
    // black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio) {
    if (ContrastRatio(wanted, background) >= ratio) {
        return wanted;
    }
    // Away from the background first: lighter on a dark one, darker on a light one.
    const bool darkBackground = Luminance(background) < Luminance(wanted);
    const QColor ends[] = {darkBackground ? QColor(Qt::white) : QColor(Qt::black),
                           darkBackground ? QColor(Qt::black) : QColor(Qt::white)};
    constexpr int Steps = 64;
    for (const QColor& end : ends) {
        for (int step = 1; step <= Steps; ++step) {
            const QColor blend = Blend(wanted, end, static_cast<double>(step) / Steps);
            if (ContrastRatio(blend, background) >= ratio) {
                return blend;
            }
        }
    }
    // Black's and white's ratios against one background multiply to 21, so the larger is at least
    // about 4.58; only higher demands get here.
    return ContrastRatio(ends[0], background) >= ContrastRatio(ends[1], background) ? ends[0]
                                                                                    : ends[1];
}

} // namespace widgets
