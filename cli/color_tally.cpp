#include "cli/color_tally.h"

#include "util/huge_pages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace cli {

namespace {

// True when `a` comes before `b`: more pixels first, equal counts by colour value.
bool Before(const ColorTally::Entry& a, const ColorTally::Entry& b) {
    return a.pixels != b.pixels ? a.pixels > b.pixels : a.color < b.color;
}

constexpr std::size_t Colors = std::size_t{1} << 24;
constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;

} // namespace

void ColorTally::Free::operator()(Slot* slots) const noexcept {
    std::free(slots);
}

ColorTally::ColorTally(const image::Bitmap& picture) : m_width(picture.width()) {
    if (picture.isEmpty()) {
        return;
    }
    // calloc takes a block this large from the system as pages of zeros that are only made when
    // a pixel touches them.
    m_slots.reset(static_cast<Slot*>(std::calloc(Colors, sizeof(Slot))));
    if (!m_slots) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<std::uintptr_t>(m_slots.get());
    const std::uintptr_t aligned = (start + HugePage - 1) / HugePage * HugePage;
    const std::uintptr_t end = (start + Colors * sizeof(Slot)) / HugePage * HugePage;
    util::OfferHugePages(reinterpret_cast<void*>(aligned), end - aligned);
    std::uint32_t index = 0;
    std::uint32_t last = 0xFFFFFFFFu;
    Slot* lastSlot = nullptr; // runs of one colour are common
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, ++index) {
            const std::uint32_t color = row[x] & 0xFFFFFFu;
            if (color != last) {
                m_touched[color >> 16] = true;
                lastSlot = &m_slots[color];
                last = color;
                if (lastSlot->pixels == 0) {
                    lastSlot->first = index;
                    ++m_distinct;
                }
            }
            ++lastSlot->pixels;
        }
    }
    m_pixels = index;
}

std::vector<ColorTally::Entry> ColorTally::largest(std::size_t limit) const {
    // A heap of the best `limit` so far, its worst on top, so that a short list of a picture of
    // millions of colours holds no more than itself.
    std::vector<Entry> best;
    best.reserve(std::min(limit, m_distinct));
    for (std::size_t color = 0; m_slots && color < Colors && limit > 0; ++color) {
        if (!m_touched[color >> 16]) {
            color |= 0xFFFF; // no pixel has a colour of this blue value
            continue;
        }
        const Slot& slot = m_slots[color];
        if (slot.pixels == 0) {
            continue;
        }
        const Entry entry{static_cast<image::ColorValue>(color), slot.pixels, slot.first};
        if (best.size() < limit) {
            best.push_back(entry);
            if (best.size() == limit && limit < m_distinct) {
                std::make_heap(best.begin(), best.end(), Before);
            }
        } else if (Before(entry, best.front())) {
            std::pop_heap(best.begin(), best.end(), Before);
            best.back() = entry;
            std::push_heap(best.begin(), best.end(), Before);
        }
    }
    std::sort(best.begin(), best.end(), Before);
    return best;
}

} // namespace cli
