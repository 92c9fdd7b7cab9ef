/*
 * Words a colour for reading aloud; the QColor overload packs its channels, without alpha, and
 * passes them to the other.
 */
#include "image/ui/color_value_text.h"

#include "image/rgb_text.h"

namespace image {

// 0xCC0033 gives "#3300CC, colour value 13369395".
QString ColorValueText(ColorValue value) {
    return QStringLiteral("%1, colour value %2")
        .arg(QString::fromLatin1(RgbText(value).c_str()))
        .arg(value);
}

QString ColorValueText(const QColor& color) {
    return ColorValueText(MakeColorValue(static_cast<std::uint8_t>(color.red()),
                                         static_cast<std::uint8_t>(color.green()),
                                         static_cast<std::uint8_t>(color.blue())));
}

} // namespace image
