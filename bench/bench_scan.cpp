// The scan of a picture into tile lines: pixels a second for pictures whose every pixel matches
// (1024, 2048 and 4096 pixels a side) and for one where none does, and the all-matched scan's time
// against a plain memcpy of the bytes it produces, measured in the same run.
#include "image/bitmap.h"
#include "lists/default_pairs.h"
#include "mapgen/color_item_table.h"
#include "mapgen/tile_scanner.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

mapgen::ColorItemTable DefaultTable() {
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, lists::DefaultLines(lists::Column::Item),
                                lists::DefaultLines(lists::Column::Color));
    return table;
}

bool IsDefaultColor(image::ColorValue color) {
    for (const auto& pair : lists::DefaultPairs) {
        if (pair.color == color) {
            return true;
        }
    }
    return false;
}

// Random colours drawn from the eleven default pairs; the same seed for every size. Made once a
// size, since the library enters a benchmark more than once to settle its iteration count.
const image::Bitmap& AllMatchedPicture(int size) {
    static std::map<int, image::Bitmap> pictures;
    auto found = pictures.find(size);
    if (found != pictures.end()) {
        return found->second;
    }
    std::mt19937 random(2048);
    image::Bitmap bitmap(size, size);
    for (int y = 0; y < size; ++y) {
        std::uint32_t* row = bitmap.mutableRow(y);
        for (int x = 0; x < size; ++x) {
            const auto color = lists::DefaultPairs[random() % lists::DefaultPairs.size()].color;
            row[x] = static_cast<std::uint32_t>(color) | image::Bitmap::OpaqueBits;
        }
    }
    return pictures.emplace(size, std::move(bitmap)).first->second;
}

// Random 24-bit colours, none of them in the table, so the last pixel's answer rarely helps.
image::Bitmap NoneMatchedPicture(int size) {
    std::mt19937 random(4096);
    image::Bitmap bitmap(size, size);
    for (int y = 0; y < size; ++y) {
        std::uint32_t* row = bitmap.mutableRow(y);
        for (int x = 0; x < size; ++x) {
            std::uint32_t color = random() & 0xFFFFFFu;
            while (IsDefaultColor(static_cast<image::ColorValue>(color))) {
                color = random() & 0xFFFFFFu;
            }
            row[x] = color | image::Bitmap::OpaqueBits;
        }
    }
    return bitmap;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScanAllMatched(benchmark::State& state) {
    const mapgen::ColorItemTable table = DefaultTable();
    const image::Bitmap& bitmap = AllMatchedPicture(static_cast<int>(state.range(0)));
    // One untimed scan first, so that both runs below write to memory already in use and the
    // ratio compares the work, not the first touch of fresh pages.
    std::string out;
    mapgen::TileScanner(table).scanRows(bitmap, 0, bitmap.height(), out);
    std::vector<char> copy(out.size());
    double scanSeconds = 0;
    double memcpySeconds = 0;
    for (auto _ : state) {
        out.clear();
        auto start = std::chrono::steady_clock::now();
        mapgen::TileScanner scanner(table);
        scanner.scanRows(bitmap, 0, bitmap.height(), out);
        benchmark::DoNotOptimize(out.data());
        const double scan = SecondsSince(start);

        start = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), out.data(), out.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        memcpySeconds += SecondsSince(start);

        scanSeconds += scan;
        state.SetIterationTime(scan);
    }
    const auto pixels = static_cast<double>(bitmap.width()) * bitmap.height();
    state.counters["pixels"] = pixels;
    state.counters["pixels_per_second"] =
        pixels * static_cast<double>(state.iterations()) / scanSeconds;
    state.counters["output_MB"] = static_cast<double>(out.size()) / 1e6;
    state.counters["scan_over_memcpy"] = scanSeconds / memcpySeconds;
}
BENCHMARK(BM_ScanAllMatched)
    ->ArgName("side")
    ->RangeMultiplier(2)
    ->Range(1024, 4096)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ScanNoneMatched(benchmark::State& state) {
    const mapgen::ColorItemTable table = DefaultTable();
    const image::Bitmap bitmap = NoneMatchedPicture(4096);
    std::string out;
    double scanSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mapgen::TileScanner scanner(table);
        scanner.scanRows(bitmap, 0, bitmap.height(), out);
        benchmark::DoNotOptimize(scanner.tileCount());
        const double scan = SecondsSince(start);
        scanSeconds += scan;
        state.SetIterationTime(scan);
    }
    if (!out.empty()) {
        state.SkipWithError("a pixel matched");
    }
    const auto pixels = static_cast<double>(bitmap.width()) * bitmap.height();
    state.counters["pixels_per_second"] =
        pixels * static_cast<double>(state.iterations()) / scanSeconds;
}
BENCHMARK(BM_ScanNoneMatched)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
