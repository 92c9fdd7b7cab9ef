/*
 * Paints preview rows as the unmatched mask and puts into words what becomes of one colour, both
 * from the same table. Rows are rewritten in place, while a description joins the colour's own
 * entry, or that of its nearest table colour, with a count over the whole picture that is kept
 * between calls.
 */
#include "app/holes_overlay.h"

#include "image/rgb_text.h"
#include "lists/ui/list_model.h"
#include "mapgen/unmatched_mask.h"

namespace app {

HolesOverlay::HolesOverlay(const mapgen::ColorItemTable& table, const lists::NameList* names)
    : m_lookup(table), m_nearest(table), m_names(names) {}

void HolesOverlay::filter(std::span<std::uint32_t> pixels) const {
    mapgen::MaskRow(pixels, m_lookup);
}

std::uint64_t HolesOverlay::holes(const image::Bitmap& picture) const {
    // The count is tied to the address of the pixels: the first call and a call with another
    // address count the whole picture, and repeated calls for the same address only read the
    // stored number.
    if (!m_holes || picture.constBits() != m_countedPixels) {
        m_countedPixels = picture.constBits();
        m_holes = mapgen::CountUnmatched(picture, m_lookup);
    }
    return *m_holes;
}

QString HolesOverlay::itemText(image::ColorValue color) const {
    // The entry must not be negative, as the pair becomes an unsigned index below; describe passes
    // only a matched colour or one found in the table.
    const int entry = m_lookup.entryOf(color);
    QString text = QStringLiteral("item %1").arg(m_lookup.entryItem(entry));
    const auto pair = static_cast<std::size_t>(m_lookup.entryPair(entry));
    if (const std::string_view name = m_names ? m_names->nameOf(pair) : std::string_view();
        !name.empty()) {
        text += QStringLiteral(" \"%1\"").arg(lists::NameText(name));
    }
    return text;
}

QString HolesOverlay::describe(const image::Bitmap& picture, image::ColorValue color) const {
    QString text = QStringLiteral("%1  ColorId: %2  ")
                       .arg(QString::fromStdString(image::RgbText(color)))
                       .arg(color);
    if (m_lookup.entryOf(color) >= 0) {
        text += itemText(color);
    } else if (const std::optional<mapgen::NearestColor> nearest = m_nearest.nearest(color)) {
        text += QStringLiteral("no tile; nearest table colour %1 (%2, %3)")
                    .arg(QString::fromStdString(image::RgbText(nearest->color)))
                    .arg(nearest->color)
                    .arg(itemText(nearest->color));
    } else {
        text += QStringLiteral("no tile; the table has no colour");
    }
    const std::uint64_t count = holes(picture);
    text += QStringLiteral("\n%1 %2 of the picture match no pair")
                .arg(count)
                .arg(count == 1 ? QStringLiteral("pixel") : QStringLiteral("pixels"));
    return text;
}

} // namespace app
