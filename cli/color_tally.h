#pragma once

#include "image/bitmap.h"
#include "util/huge_page_allocator.h"

#include <cstdint>
#include <span>
#include <thread>
#include <vector>

namespace cli {

// The pixel count and first position of every colour of a picture. Counting takes a list of the
// places where runs of one colour start, grouped by blue value (at most four bytes a pixel of a
// chunk of the picture, given back once the chunk is counted), and a table of the 65536 colours
// of one blue value, small enough to stay in the processor's cache; what is kept is one entry a
// colour.
class ColorTally {
public:
    // One colour: its pixels and the index (y * width + x) of its first pixel in scan order.
    // Without default values, so that room for entries is not filled before they are counted.
    struct Entry {
        image::ColorValue color;
        std::uint32_t pixels;
        std::uint32_t first;
    };

    // The pixels counted at a time: the list of runs takes at most four bytes each, 32 MiB.
    static constexpr std::uint32_t ChunkPixels = std::uint32_t{1} << 23;

    // Counts on up to `threads` threads, each taking a part of the picture, `chunkPixels` pixels
    // at a time.
    explicit ColorTally(const image::Bitmap& picture,
                        unsigned threads = std::thread::hardware_concurrency(),
                        std::uint32_t chunkPixels = ChunkPixels);

    // The `limit` colours with the most pixels, the most first, equal counts by colour value.
    // Orders the tally's own entries; valid until the next call.
    std::span<const Entry> largest(std::size_t limit);

    std::size_t distinct() const { return m_entries.size(); }
    std::uint64_t pixels() const { return m_pixels; }
    int width() const { return m_width; }

private:
    using Entries = std::vector<Entry, util::HugePageAllocator<Entry>>;

    // The entries of `count` pixels from `pixels` on, by colour value, first positions counted
    // from `pixels`.
    static Entries Tally(const std::uint32_t* pixels, std::uint32_t count, unsigned threads);
    // Adds the entries of the chunk that starts at pixel `begin`, using `counted` as room.
    void mergeChunk(Entries& counted, std::uint32_t begin);

    Entries m_entries; // by colour value, then ordered
    std::uint64_t m_pixels = 0;
    int m_width = 0;
};

} // namespace cli
