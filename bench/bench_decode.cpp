// Decoding 2048 x 2048 BMPs of the common kinds, with our decoder and with Qt's, in one run. Each
// iteration decodes the file with both and times each; the counters give the milliseconds of
// each and qt_per_ours, Qt's time over ours (above 1 means ours is faster). Where Qt keeps
// palette indices, its time includes the conversion to 32-bit pixels, which ours gives directly.
#include "image/bmp_decoder.h"

#include "tests/support/bmp_writer.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Side = 2048;

// Each kind is also a key of the file cache, and the switch that builds the files has no default,
// so a new kind needs its own case there.
enum class Kind { Bgr24, Bitfields32, Indexed8, Rle8, Indexed4 };

// Unsigned arithmetic wraps, so the same position gives the same value on every run. The offset on
// y keeps (0, 0) from hashing to 0.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// A picture with the colour count of `colors` (0 for any colour) that changes colour after runs
// of 1 to `longestRun` pixels.
image::Bitmap Picture(int colors, int longestRun) {
    image::Bitmap picture(Side, Side);
    for (int y = 0; y < Side; ++y) {
        std::uint32_t* row = picture.mutableRow(y);
        std::uint32_t color = 0;
        // Starting with left at 0 makes the first pixel of each row draw a colour, so no run
        // carries over from the row above. With left = 3 drawn at x = 0, pixels 0 to 2 share the
        // colour and x = 3 draws again.
        for (int x = 0, left = 0; x < Side; ++x, --left) {
            if (left == 0) {
                const std::uint32_t h =
                    Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                // longestRun must be at least 1, as it is the divisor. A value of 1 always gives
                // left = 1, a new draw for every pixel; 24 gives 1 to 24.
                left = 1 + static_cast<int>(h % static_cast<std::uint32_t>(longestRun));
                // With a limit, h is first reduced to an index, and the index alone decides the
                // colour: 16 leaves indices 0 to 15, so at most 16 distinct colours, few enough
                // for a 4-bit palette.
                color = colors == 0 ? h >> 8
                                    : Hash(h % static_cast<std::uint32_t>(colors), 0) & 0xFFFFFF;
            }
            row[x] = (color & 0xFFFFFF) | image::Bitmap::OpaqueBits;
        }
    }
    return picture;
}

std::vector<std::uint8_t> MakeFile(Kind kind) {
    using namespace testsupport;
    switch (kind) {
    case Kind::Bgr24:
        return EncodeBmp(Picture(0, 1), {});
    case Kind::Bitfields32:
        return EncodeBmp(Picture(0, 1), {.bitsPerPixel = 32,
                                         .compression = BmpBitfields,
                                         .masks = {0x00FF0000, 0x0000FF00, 0x000000FF}});
    case Kind::Indexed8:
        return EncodeBmp(Picture(256, 1), {.bitsPerPixel = 8});
    case Kind::Rle8:
        // Runs of up to 24 pixels give the run-length coding something to pack.
        return EncodeBmp(Picture(256, 24), {.bitsPerPixel = 8, .compression = BmpRle8});
    case Kind::Indexed4:
        return EncodeBmp(Picture(16, 1), {.bitsPerPixel = 4});
    }
    throw std::logic_error("unknown kind");
}

// Builds each file once and keeps it, as the library may enter a benchmark several times. Later
// insertions into a std::map leave the returned reference valid.
const std::vector<std::uint8_t>& File(Kind kind) {
    static std::map<Kind, std::vector<std::uint8_t>> files;
    auto found = files.find(kind);
    if (found == files.end()) {
        found = files.emplace(kind, MakeFile(kind)).first;
    }
    return found->second;
}

void Decode(benchmark::State& state, Kind kind) {
    using Clock = std::chrono::steady_clock;
    const std::vector<std::uint8_t>& file = File(kind);
    Clock::duration ours{};
    Clock::duration qt{};
    for (auto _ : state) {
        // Each decoder's picture lives in its own block, so freeing it falls before the next clock
        // reading and counts towards that decoder.
        const auto start = Clock::now();
        {
            const image::Bitmap picture = image::DecodeBmp(file);
            benchmark::DoNotOptimize(picture.constBits());
        }
        const auto middle = Clock::now();
        {
            QImage picture;
            if (!picture.loadFromData(file.data(), static_cast<int>(file.size()), "BMP")) {
                state.SkipWithError("Qt cannot read the file");
                return;
            }
            if (picture.format() == QImage::Format_Indexed8 ||
                picture.format() == QImage::Format_Mono) {
                picture = picture.convertToFormat(QImage::Format_RGBX8888);
            }
            benchmark::DoNotOptimize(picture.constBits());
        }
        const auto end = Clock::now();
        ours += middle - start;
        qt += end - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / iterations;
    const double qtMs = std::chrono::duration<double, std::milli>(qt).count() / iterations;
    state.counters["ours_ms"] = oursMs;
    state.counters["qt_ms"] = qtMs;
    state.counters["qt_per_ours"] = qtMs / oursMs;
    // The bytes are the encoded file's, counted once an iteration, while the library's time spans
    // both decoders; the rate therefore describes neither alone.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.size()));
}

BENCHMARK_CAPTURE(Decode, Bgr24, Kind::Bgr24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Bitfields32, Kind::Bitfields32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Indexed8, Kind::Indexed8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Rle8, Kind::Rle8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Indexed4, Kind::Indexed4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
