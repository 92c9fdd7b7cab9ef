// The document view on the largest map it is built for: a 2048 x 2048 picture whose every pixel
// matched, about 4.2 million lines. Copying the document's bytes once is the yardstick.
#include "widgets/text_view.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <charconv>
#include <string>

namespace {

constexpr int kSide = 2048;
const std::string kHeader = "<?xml version=\"1.0\"?>\n"
                            "<map width=\"9000\" height=\"9000\"  templex=\"0\" templey=\"0\" "
                            "templez=\"0\">";

void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The tile lines as the scan collects them: each followed by CR LF.
const std::string& Tiles() {
    static const std::string tiles = [] {
        std::string text;
        text.reserve(std::size_t{kSide} * kSide * 48);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                text += "<tile x=\"";
                AppendNumber(text, x + 20);
                text += "\" y=\"";
                AppendNumber(text, y + 20);
                text += "\" z=\"7\" ground=\"4608\"/>\r\n";
            }
        }
        return text;
    }();
    return tiles;
}

const std::string& Document() {
    static const std::string document = kHeader + "\r\n" + Tiles() + "</map>";
    return document;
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
    const std::string& document = Document();
    for (auto _ : state) {
        std::string copy = document;
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_CopyDocument)->Unit(benchmark::kMillisecond);

void BM_SetTextAndFirstPaint(benchmark::State& state) {
    widgets::TextView& view = SizedView();
    const std::string& document = Document();
    for (auto _ : state) {
        view.setText(document);
        view.render(&Canvas());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
    ReportMemory(state, view.lines());
}
BENCHMARK(BM_SetTextAndFirstPaint)->Unit(benchmark::kMillisecond);

// The Start command's updates: the header as one line, split, the scan's lines handed over, the
// closing line; then the first paint.
void BM_HandOverAndFirstPaint(benchmark::State& state) {
    widgets::TextView& view = SizedView();
    for (auto _ : state) {
        state.PauseTiming();
        view.clear();
        std::string tiles;
        tiles.reserve(Tiles().size() + Tiles().size() / 16);
        tiles = Tiles();
        state.ResumeTiming();
        view.setText("");
        view.appendLine(kHeader);
        view.setText(view.text());
        view.appendTerminatedLines(std::move(tiles));
        view.appendLine("</map>");
        view.render(&Canvas());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
    ReportMemory(state, view.lines());
}
BENCHMARK(BM_HandOverAndFirstPaint)->Unit(benchmark::kMillisecond);

// A jump to the given percentage of the document, or back to its top, and one paint.
void BM_JumpAndPaint(benchmark::State& state) {
    widgets::TextView& view = SizedView();
    if (view.lines().joined() != Document()) {
        view.setText(Document());
    }
    QScrollBar* bar = view.verticalScrollBar();
    const int target =
        static_cast<int>(static_cast<long long>(bar->maximum()) * state.range(0) / 100);
    bool there = false;
    for (auto _ : state) {
        there = !there;
        bar->setValue(there ? target : 0);
        view.render(&Canvas());
    }
}
BENCHMARK(BM_JumpAndPaint)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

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
