#include "cli/color_tally.h"

#include "cli/parallel_work.h"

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
// A picture is counted in parts of at least this many pixels, one a thread.
constexpr std::uint32_t PartPixels = 1 << 18;
constexpr unsigned MaxParts = 8;

using ByBlue = std::array<std::uint32_t, Blues>;
using BlueStarts = std::array<std::uint32_t, Blues + 1>;

// Calls `visit(start, color)` for each run of one colour of pixels [begin, end), in scan order.
template <typename Visit>
void ForEachRun(const std::uint32_t* pixels, std::uint32_t begin, std::uint32_t end, Visit visit) {
    std::uint32_t last = 0;
    for (std::uint32_t i = begin; i < end; ++i) {
        const std::uint32_t color = pixels[i] & ColorMask;
        if (i == begin || color != last) {
            visit(i, color);
            last = color;
        }
    }
}

// Writes the colours of the blue values [first, last) from `out` on, in colour order, counted
// from the runs of each blue value (`runs` from `starts[blue]`); returns how many. A run ends
// where its part of the picture ends.
std::size_t CountBlues(const std::uint32_t* pixels, std::uint32_t count, std::uint32_t partSize,
                       const std::uint32_t* runs, const BlueStarts& starts, std::size_t first,
                       std::size_t last, ColorTally::Entry* out) {
    struct Slot {
        std::uint32_t pixels = 0;
        std::uint32_t first = 0;
    };
    std::vector<Slot> slots(ColorsOfABlue);
    // Which of the 65536 colours of a blue value are found, a bit each: read in order, they give
    // the colours in order without reading the table.
    std::array<std::uint64_t, ColorsOfABlue / 64> found{};
    std::size_t written = 0;
    for (std::size_t blue = first; blue < last; ++blue) {
        if (starts[blue] == starts[blue + 1]) {
            continue;
        }
        for (std::uint32_t k = starts[blue]; k < starts[blue + 1]; ++k) {
            const std::uint32_t start = runs[k];
            const std::uint32_t color = pixels[start] & ColorMask;
            const std::uint32_t partEnd = std::min(count, (start / partSize + 1) * partSize);
            std::uint32_t end = start + 1;
            while (end < partEnd && (pixels[end] & ColorMask) == color) {
                ++end;
            }
            Slot& slot = slots[color & 0xFFFFu];
            if (slot.pixels == 0) {
                slot.first = start; // runs of a colour are listed in scan order
                found[(color & 0xFFFFu) / 64] |= std::uint64_t{1} << (color % 64);
            }
            slot.pixels += end - start;
        }
        for (std::size_t word = 0; word < found.size(); ++word) {
            for (std::uint64_t bits = found[word]; bits != 0; bits &= bits - 1) {
                const std::size_t low =
                    word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                Slot& slot = slots[low];
                out[written++] = {static_cast<image::ColorValue>(blue << 16 | low), slot.pixels,
                                  slot.first};
                slot = Slot{};
            }
            found[word] = 0;
        }
    }
    return written;
}

} // namespace

ColorTally::ColorTally(const image::Bitmap& picture, unsigned threads, std::uint32_t chunkPixels)
    : m_width(picture.width()) {
    if (picture.isEmpty()) {
        return;
    }
    // The bitmap's own limit keeps the count of pixels within 32 bits.
    const auto count = static_cast<std::uint32_t>(static_cast<std::uint64_t>(picture.width()) *
                                                  static_cast<std::uint64_t>(picture.height()));
    m_pixels = count;
    if (count > chunkPixels) {
        // Room for every colour the picture can have, so that merging never moves the entries;
        // the system gives the pages only as they are written.
        m_entries.reserve(std::min<std::size_t>(count, std::size_t{1} << 24));
    }
    for (std::uint32_t begin = 0; begin < count; begin += chunkPixels) {
        const std::uint32_t length = std::min(chunkPixels, count - begin);
        Entries counted = Tally(picture.constBits() + begin, length, threads);
        if (begin == 0) {
            m_entries.assign(counted.begin(), counted.end());
        } else {
            mergeChunk(counted, begin);
        }
    }
}

void ColorTally::mergeChunk(Entries& counted, std::uint32_t begin) {
    // Both lists are in colour order. A colour met before adds its pixels where it is and keeps
    // its first position; the others, moved to the front of `counted`, are merged in from the
    // ends, into the room after the entries.
    std::size_t fresh = 0;
    auto old = m_entries.begin();
    for (const Entry& entry : counted) {
        while (old != m_entries.end() && old->color < entry.color) {
            ++old;
        }
        if (old != m_entries.end() && old->color == entry.color) {
            old->pixels += entry.pixels;
        } else {
            counted[fresh++] = {entry.color, entry.pixels, entry.first + begin};
        }
    }
    std::size_t kept = m_entries.size();
    m_entries.resize(kept + fresh);
    for (std::size_t out = m_entries.size(), next = fresh; next > 0;) {
        m_entries[--out] = kept > 0 && m_entries[kept - 1].color > counted[next - 1].color
                               ? m_entries[--kept]
                               : counted[--next];
    }
}

ColorTally::Entries ColorTally::Tally(const std::uint32_t* pixels, std::uint32_t count,
                                      unsigned threads) {
    Entries entries;
    const unsigned parts = std::clamp<unsigned>(std::min(threads, count / PartPixels), 1, MaxParts);
    const std::uint32_t partSize = (count + parts - 1) / parts;
    auto partRange = [&](std::size_t part) {
        const auto begin = static_cast<std::uint32_t>(part * partSize);
        return std::pair{begin, std::min(count, begin + partSize)};
    };

    // The runs of each part by blue value, then where each part's runs of a blue value go.
    std::vector<ByBlue> next(parts);
    ForEachInParallel(parts, parts, [&](unsigned, std::size_t part) {
        const auto [begin, end] = partRange(part);
        ByBlue& runsOf = next[part];
        runsOf.fill(0);
        ForEachRun(pixels, begin, end,
                   [&](std::uint32_t, std::uint32_t color) { ++runsOf[color >> 16]; });
    });
    BlueStarts starts{};
    std::uint32_t total = 0;
    for (std::size_t blue = 0; blue < Blues; ++blue) {
        starts[blue] = total;
        for (ByBlue& place : next) {
            const std::uint32_t runs = place[blue];
            place[blue] = total;
            total += runs;
        }
    }
    starts[Blues] = total;
    // Where each run starts, by blue value, in scan order.
    std::vector<std::uint32_t, util::HugePageAllocator<std::uint32_t>> runs(total);
    ForEachInParallel(parts, parts, [&](unsigned, std::size_t part) {
        const auto [begin, end] = partRange(part);
        ByBlue& place = next[part];
        ForEachRun(pixels, begin, end, [&](std::uint32_t start, std::uint32_t color) {
            runs[place[color >> 16]++] = start;
        });
    });

    // Each thread counts a share of the blue values, of about as many runs, and writes its
    // colours from a place no earlier than where the colours before it end (there are no more of
    // them than runs, nor than 65536 a blue value); then they are moved together. Entries are
    // left unset until written, and the system gives the pages of a large block only as they are
    // written.
    std::vector<std::size_t> firstBlue{0};
    for (std::size_t blue = 0; blue < Blues && firstBlue.size() < parts; ++blue) {
        if (starts[blue + 1] >= static_cast<std::uint64_t>(total) * firstBlue.size() / parts) {
            firstBlue.push_back(blue + 1);
        }
    }
    firstBlue.push_back(Blues);
    const std::size_t shares = firstBlue.size() - 1;
    auto from = [&](std::size_t share) {
        return std::min<std::size_t>(starts[firstBlue[share]], firstBlue[share] * ColorsOfABlue);
    };
    entries.resize(from(shares));
    std::vector<std::size_t> written(shares);
    ForEachInParallel(shares, parts, [&](unsigned, std::size_t share) {
        written[share] = CountBlues(pixels, count, partSize, runs.data(), starts, firstBlue[share],
                                    firstBlue[share + 1], entries.data() + from(share));
    });
    std::size_t distinct = 0;
    for (std::size_t share = 0; share < shares; ++share) {
        const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(from(share));
        std::copy(begin, begin + static_cast<std::ptrdiff_t>(written[share]),
                  entries.begin() + static_cast<std::ptrdiff_t>(distinct));
        distinct += written[share];
    }
    entries.resize(distinct);
    return entries;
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
