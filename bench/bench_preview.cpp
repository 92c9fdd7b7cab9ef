// The preview of a 9000 x 9000 picture in a scroll box the size of a maximized window's
// (1920 x 940): a zoom step with its repaint, and the holes overlay switched on with its repaint,
// each at several zooms, beside the repaint of the plain picture at zoom 1, the view as it always
// was. The first count of the holes, which the pointer's tooltip waits for once after each change
// of the lists, is timed apart. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.
#include "app/holes_overlay.h"
#include "image/bitmap.h"
#include "image/ui/image_control.h"
#include "image/ui/preview_zoom.h"
#include "lists/default_pairs.h"
#include "mapgen/color_item_table.h"
#include "widgets/scroll_box.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

constexpr int Side = 9000;

mapgen::ColorItemTable DefaultTable() {
    mapgen::ColorItemTable table;
    mapgen::BuildColorItemTable(table, lists::DefaultLines(lists::Column::Item),
                                lists::DefaultLines(lists::Column::Color));
    return table;
}

// A map-like picture: rectangles of the default colours, one in eight of another colour, which
// makes holes.
image::Bitmap MapPicture() {
    image::Bitmap picture(Side, Side);
    std::mt19937 random(24);
    std::uniform_int_distribution<std::size_t> pick(0, lists::DefaultPairs.size() - 1);
    std::uniform_int_distribution<int> eighth(0, 7);
    for (int top = 0; top < Side; top += 23) {
        for (int left = 0; left < Side; left += 37) {
            const image::ColorValue color = eighth(random) == 0
                                                ? image::MakeColorValue(120, 90, 60)
                                                : lists::DefaultPairs[pick(random)].color;
            for (int y = top; y < std::min(top + 23, Side); ++y) {
                std::uint32_t* row = picture.mutableRow(y);
                for (int x = left; x < std::min(left + 37, Side); ++x) {
                    row[x] = static_cast<std::uint32_t>(color) | image::Bitmap::OpaqueBits;
                }
            }
        }
    }
    return picture;
}

// Counts the paints of the preview, so that a figure is known to include one.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    long paints = 0;
};

// The preview in its box, shown, with the picture loaded and the view in the picture's middle.
struct Preview {
    Preview() {
        window.resize(1920, 940);
        box = new widgets::ScrollBox(&window);
        box->setGeometry(window.rect());
        control = new image::ImageControl(box->content());
        control->setPicture(MapPicture());
        zoom = new image::PreviewZoom(*box, *control);
        control->installEventFilter(&counter);
        window.show();
        QApplication::processEvents();
    }

    // The visible part of the picture painted now, as after a zoom or a toggle.
    void repaint() { control->repaint(); }
    QPointF centre() const { return QPointF(box->viewport()->rect().center()); }

    PaintCounter counter;
    QWidget window;
    widgets::ScrollBox* box = nullptr;
    image::ImageControl* control = nullptr;
    image::PreviewZoom* zoom = nullptr;
};

// Made at first use and ended before the application object is.
std::unique_ptr<Preview> TheSharedPreview;

Preview& SharedPreview() {
    if (!TheSharedPreview) {
        TheSharedPreview = std::make_unique<Preview>();
    }
    return *TheSharedPreview;
}

image::Zoom ZoomOf(int code) {
    return code < 0 ? image::Zoom::reduced(-code) : image::Zoom::magnified(code);
}

// Call before the timed loop: the paints of the preview are counted from there.
void StartCounting(Preview& preview) {
    preview.counter.paints = 0;
}

// The visible area, and the preview's paints a repaint (1 when each repaint painted it).
void Report(benchmark::State& state, const Preview& preview) {
    state.counters["viewport_px"] =
        preview.box->viewport()->width() * static_cast<double>(preview.box->viewport()->height());
    state.counters["paints_per_repaint"] =
        static_cast<double>(preview.counter.paints) / static_cast<double>(state.iterations());
}

// One step between two zooms (a negative code is a reduction: -16 is 1/16), alternately in and
// out, each with its repaint.
void ZoomStep(benchmark::State& state) {
    Preview& preview = SharedPreview();
    preview.control->setRowFilter(nullptr);
    const image::Zoom zooms[] = {ZoomOf(static_cast<int>(state.range(0))),
                                 ZoomOf(static_cast<int>(state.range(1)))};
    preview.zoom->setZoom(zooms[0], preview.centre());
    int next = 1;
    StartCounting(preview);
    for (auto _ : state) {
        preview.zoom->setZoom(zooms[next], preview.centre());
        preview.repaint();
        next = 1 - next;
    }
    Report(state, preview);
}
BENCHMARK(ZoomStep)
    ->Args({1, 2})
    ->Args({-16, -8})
    ->Args({-2, 1})
    ->Args({24, 32})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The holes switched on at a zoom, with the repaint that shows them; switching off is not timed.
void HolesOn(benchmark::State& state) {
    Preview& preview = SharedPreview();
    preview.control->setRowFilter(nullptr);
    preview.zoom->setZoom(ZoomOf(static_cast<int>(state.range(0))), preview.centre());
    const mapgen::ColorItemTable table = DefaultTable();
    StartCounting(preview);
    for (auto _ : state) {
        const app::HolesOverlay holes(table);
        preview.control->setRowFilter(&holes);
        preview.repaint();
        state.PauseTiming();
        preview.control->setRowFilter(nullptr);
        state.ResumeTiming();
    }
    Report(state, preview);
}
BENCHMARK(HolesOn)->Arg(1)->Arg(-8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

// The repaint of the plain picture at zoom 1, as the preview always painted it: the yardstick.
void PlainRepaintAtZoom1(benchmark::State& state) {
    Preview& preview = SharedPreview();
    preview.control->setRowFilter(nullptr);
    preview.zoom->setZoom(image::Zoom(), preview.centre());
    StartCounting(preview);
    for (auto _ : state) {
        preview.repaint();
    }
    Report(state, preview);
}
BENCHMARK(PlainRepaintAtZoom1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The count of the picture's holes for the tooltip, made once after each change of the lists.
void HolesCount(benchmark::State& state) {
    const Preview& preview = SharedPreview();
    const mapgen::ColorItemTable table = DefaultTable();
    for (auto _ : state) {
        const app::HolesOverlay holes(table);
        benchmark::DoNotOptimize(holes.describe(preview.control->picture(), 0));
    }
}
BENCHMARK(HolesCount)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    TheSharedPreview.reset();
    benchmark::Shutdown();
    return 0;
}
