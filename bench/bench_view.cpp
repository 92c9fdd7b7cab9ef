// The document view on maps of pictures whose every pixel matched, 1024, 2048 and 4096 pixels a
// side: about 1, 4.2 (the largest map it is built for) and 16.8 million lines. Copying the
// document's bytes once is the yardstick.
#include "mapgen/map_document.h"
#include "widgets/text_view.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kSmallestSide = 1024;
constexpr int kBuiltForSide = 2048;
constexpr int kLargestSide = 4096;

// The three sides, timed in milliseconds.
void BySide(benchmark::internal::Benchmark* bench) {
    bench->ArgName("side")
        ->Arg(kSmallestSide)
        ->Arg(kBuiltForSide)
        ->Arg(kLargestSide)
        ->Unit(benchmark::kMillisecond);
}

void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The document of a side x side picture, made once a side; the tile lines are kept only inside
// it, which saves a second copy of the largest one (about 0.8 GB).
const std::string& Document(int side) {
    static std::map<int, std::string> documents;
    auto found = documents.find(side);
    if (found != documents.end()) {
        return found->second;
    }
    std::string text(mapgen::MapHeader);
    text += "\r\n";
    text.reserve(text.size() +
                 static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 48);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            text += "<tile x=\"";
            AppendNumber(text, x + 20);
            text += "\" y=\"";
            AppendNumber(text, y + 20);
            text += "\" z=\"7\" ground=\"4608\"/>\r\n";
        }
    }
    text += mapgen::MapFooter;
    return documents.emplace(side, std::move(text)).first->second;
}

// The tile lines as the scan collects them: each followed by CR LF.
std::string_view Tiles(int side) {
    const std::string_view document = Document(side);
    const std::size_t first = mapgen::MapHeader.size() + 2;
    return document.substr(first, document.size() - first - mapgen::MapFooter.size());
}

int Side(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

void CountPixels(benchmark::State& state) {
    state.counters["pixels"] = static_cast<double>(Side(state)) * Side(state);
}

QImage& Canvas() {
    static QImage canvas(900, 300, QImage::Format_RGB32);
    return canvas;
}

widgets::TextView& SizedView() {
    static widgets::TextView view;
    view.resize(Canvas().size());
    return view;
}

void ReportMemory(benchmark::State& state, const widgets::LineStore& lines) {
    const double mib = 1024.0 * 1024.0;
    state.counters["store_MiB"] = static_cast<double>(lines.allocatedBytes()) / mib;
    state.counters["bound_MiB"] =
        static_cast<double>(lines.joined().size() + 16 * lines.lineCount()) / mib;
    state.counters["lines"] = static_cast<double>(lines.lineCount());
}

void BM_CopyDocument(benchmark::State& state) {
    const std::string& document = Document(Side(state));
    for (auto _ : state) {
        std::string copy = document;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
    CountPixels(state);
}
BENCHMARK(BM_CopyDocument)->Apply(BySide);

void BM_SetTextAndFirstPaint(benchmark::State& state) {
    widgets::TextView& view = SizedView();
    const std::string& document = Document(Side(state));
    for (auto _ : state) {
        view.setText(document);
        view.render(&Canvas());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
    ReportMemory(state, view.lines());
    CountPixels(state);
}
BENCHMARK(BM_SetTextAndFirstPaint)->Apply(BySide);

// The Start command's updates: the header as one line, split, the scan's lines handed over, the
// closing line; then the first paint.
void BM_HandOverAndFirstPaint(benchmark::State& state) {
    widgets::TextView& view = SizedView();
    const std::string_view lines = Tiles(Side(state));
    for (auto _ : state) {
        state.PauseTiming();
        view.clear();
        std::string tiles;
        tiles.reserve(lines.size() + lines.size() / 16);
        tiles = lines;
        state.ResumeTiming();
        view.setText("");
        view.appendLine(mapgen::MapHeader);
        view.setText(view.text());
        view.appendTerminatedLines(std::move(tiles));
        view.appendLine(mapgen::MapFooter);
        view.render(&Canvas());
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * Document(Side(state)).size()));
    ReportMemory(state, view.lines());
    CountPixels(state);
}
BENCHMARK(BM_HandOverAndFirstPaint)->Apply(BySide);

// A jump to the given percentage of the document, or back to its top, and one paint.
void BM_JumpAndPaint(benchmark::State& state) {
    widgets::TextView& view = SizedView();
    const std::string& document = Document(Side(state));
    if (view.lines().joined() != document) {
        view.setText(document);
    }
    QScrollBar* bar = view.verticalScrollBar();
    const int target =
        static_cast<int>(static_cast<long long>(bar->maximum()) * state.range(1) / 100);
    bool there = false;
    for (auto _ : state) {
        there = !there;
        bar->setValue(there ? target : 0);
        view.render(&Canvas());
    }
}
BENCHMARK(BM_JumpAndPaint)
    ->ArgNames({"side", "percent"})
    ->ArgsProduct({{kSmallestSide, kBuiltForSide, kLargestSide}, {50, 100}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
