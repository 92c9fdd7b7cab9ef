#include "cli/color_tally.h"

#include <algorithm>
#include <array>
#include <bit>

namespace cli {

namespace {

// True when `a` comes before `b`: more pixels first, equal counts by colour value.
bool Before(const ColorTally::Entry& a, const ColorTally::Entry& b) {
    return a.pixels != b.pixels ? a.pixels > b.pixels : a.color < b.color;
}

constexpr std::uint32_t ColorMask = 0xFFFFFFu;
constexpr std::size_t Blues = 256;
constexpr std::size_t ColorsOfABlue = 65536;

// Calls `visit(start, color)` for each run of one colour of `pixels`, in scan order.
template <typename Visit>
void ForEachRun(const std::uint32_t* pixels, std::uint32_t count, Visit visit) {
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t color = pixels[i] & ColorMask;
        if (i == 0 || color != last) {
            visit(i, color);
            last = color;
        }
    }
}

} // namespace

ColorTally::ColorTally(const image::Bitmap& picture) : m_width(picture.width()) {
    if (picture.isEmpty()) {
        return;
    }
    const std::uint32_t* pixels = picture.constBits();
    // The bitmap's own limit keeps the count of pixels within 32 bits.
    const auto count = static_cast<std::uint32_t>(static_cast<std::uint64_t>(picture.width()) *
                                                  static_cast<std::uint64_t>(picture.height()));
    m_pixels = count;

    std::array<std::uint32_t, Blues + 1> starts{};
    ForEachRun(pixels, count,
               [&](std::uint32_t, std::uint32_t color) { ++starts[(color >> 16) + 1]; });
    for (std::size_t blue = 0; blue < Blues; ++blue) {
        starts[blue + 1] += starts[blue];
    }
    // Where each run starts, by blue value.
    std::vector<std::uint32_t, util::HugePageAllocator<std::uint32_t>> runs(starts[Blues]);
    std::array<std::uint32_t, Blues> next{};
    std::copy_n(starts.begin(), Blues, next.begin());
    ForEachRun(pixels, count, [&](std::uint32_t start, std::uint32_t color) {
        runs[next[color >> 16]++] = start;
    });

    // No more colours than runs; the system gives the pages of a large block only as they are
    // written.
    m_entries.reserve(std::min<std::size_t>(runs.size(), Blues * ColorsOfABlue));
    struct Slot {
        std::uint32_t pixels = 0;
        std::uint32_t first = 0;
    };
    std::vector<Slot> slots(ColorsOfABlue);
    // Which of the 65536 colours of a blue value are found, a bit each: read in order, they give
    // the colours in order without reading the table.
    std::array<std::uint64_t, ColorsOfABlue / 64> found{};
    for (std::size_t blue = 0; blue < Blues; ++blue) {
        for (std::uint32_t k = starts[blue]; k < starts[blue + 1]; ++k) {
            const std::uint32_t start = runs[k];
            const std::uint32_t color = pixels[start] & ColorMask;
            std::uint32_t end = start + 1;
            while (end < count && (pixels[end] & ColorMask) == color) {
                ++end;
            }
            Slot& slot = slots[color & 0xFFFFu];
            if (slot.pixels == 0) {
                slot.first = start; // runs of a colour are listed in scan order
                found[(color & 0xFFFFu) / 64] |= std::uint64_t{1} << (color % 64);
            }
            slot.pixels += end - start;
        }
        if (starts[blue] == starts[blue + 1]) {
            continue;
        }
        for (std::size_t word = 0; word < found.size(); ++word) {
            for (std::uint64_t bits = found[word]; bits != 0; bits &= bits - 1) {
                const std::size_t low =
                    word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                Slot& slot = slots[low];
                m_entries.push_back(
                    {static_cast<image::ColorValue>(blue << 16 | low), slot.pixels, slot.first});
                slot = Slot{};
            }
            found[word] = 0;
        }
    }
}

std::span<const ColorTally::Entry> ColorTally::largest(std::size_t limit) {
    limit = std::min(limit, m_entries.size());
    const auto end = m_entries.begin() + static_cast<std::ptrdiff_t>(limit);
    if (limit < m_entries.size()) {
        std::partial_sort(m_entries.begin(), end, m_entries.end(), Before);
    } else if (!std::is_sorted(m_entries.begin(), m_entries.end(), Before)) {
        // In colour order, a list of colours of equal counts is in order already.
        std::sort(m_entries.begin(), m_entries.end(), Before);
    }
    return {m_entries.data(), limit};
}

} // namespace cli
