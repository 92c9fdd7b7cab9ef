// Decoding a 2048 x 2048 picture from PNG with our decoder (libspng), from BMP with our decoder,
// and from the same PNG with Qt's reader, in one run. Each iteration decodes with all three and
// times each; the counters give the milliseconds of each, png_per_bmp (our PNG path over our BMP
// path) and qt_per_ours (Qt's PNG time over ours; above 1 means ours is faster). Qt's result is
// converted to 32-bit RGBX pixels, which ours gives directly.
#include "image/bmp_decoder.h"
#include "image/png_file.h"

#include "tests/support/bmp_writer.h"
#include "tests/support/png_writer.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int Side = 2048;

std::uint32_t Hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// A map as a painter makes it: areas of a dozen table colours, changing after runs of 1 to 64
// pixels, as RGB samples and as the same picture.
struct Source {
    std::vector<std::uint8_t> samples;
    image::Bitmap picture{Side, Side};
};

Source MakeSource() {
    Source source;
    source.samples.reserve(std::size_t{Side} * Side * 3);
    for (int y = 0; y < Side; ++y) {
        std::uint32_t* row = source.picture.mutableRow(y);
        std::uint32_t color = 0;
        for (int x = 0, left = 0; x < Side; ++x, --left) {
            if (left == 0) {
                const std::uint32_t h =
                    Hash(static_cast<std::uint32_t>(x / 64), static_cast<std::uint32_t>(y / 48));
                left = 1 + static_cast<int>(Hash(static_cast<std::uint32_t>(x), h) % 64);
                color = Hash(h % 12, 0) & 0xFFFFFF;
            }
            row[x] = color | image::Bitmap::OpaqueBits;
            source.samples.push_back(static_cast<std::uint8_t>(color & 0xFF));
            source.samples.push_back(static_cast<std::uint8_t>((color >> 8) & 0xFF));
            source.samples.push_back(static_cast<std::uint8_t>((color >> 16) & 0xFF));
        }
    }
    return source;
}

void Decode(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Source source = MakeSource();
    const std::string pngText =
        testsupport::PngImage{.width = Side, .height = Side, .samples = source.samples}.bytes();
    const std::vector<std::uint8_t> png(pngText.begin(), pngText.end());
    const std::vector<std::uint8_t> bmp = testsupport::EncodeBmp(source.picture, {});
    if (image::DecodePng(png) != source.picture || image::DecodeBmp(bmp) != source.picture) {
        state.SkipWithError("the decoders disagree with the source picture");
        return;
    }
    Clock::duration ours{};
    Clock::duration bmpPath{};
    Clock::duration qt{};
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            const image::Bitmap picture = image::DecodePng(png);
            benchmark::DoNotOptimize(picture.constBits());
        }
        const auto afterPng = Clock::now();
        {
            const image::Bitmap picture = image::DecodeBmp(bmp);
            benchmark::DoNotOptimize(picture.constBits());
        }
        const auto afterBmp = Clock::now();
        {
            QImage picture;
            if (!picture.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) {
                state.SkipWithError("Qt cannot read the file");
                return;
            }
            picture = picture.convertToFormat(QImage::Format_RGBX8888);
            benchmark::DoNotOptimize(picture.constBits());
        }
        const auto end = Clock::now();
        ours += afterPng - start;
        bmpPath += afterBmp - afterPng;
        qt += end - afterBmp;
    }
    const auto ms = [&state](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["png_ms"] = ms(ours);
    state.counters["bmp_ms"] = ms(bmpPath);
    state.counters["qt_png_ms"] = ms(qt);
    state.counters["png_per_bmp"] = ms(ours) / ms(bmpPath);
    state.counters["qt_per_ours"] = ms(qt) / ms(ours);
    state.counters["png_kib"] = static_cast<double>(png.size()) / 1024;
}

BENCHMARK(Decode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
