/*
 * Carries out the page's requests on one session's state. The lists become a colour table and a
 * lookup made from it, which are set and dropped together; the current picture and the table then
 * give reports, masks and runs. A run is prepared, indexed in slices so that the worker can answer
 * in between, and turned into a document, which is read by line or saved in pieces. Work that may
 * fail runs inside FailureText and stores its result after it succeeds, so earlier state survives
 * a failure.
 */
#include "web/glue/page_session.h"

#include "image/bmp_decoder.h"
#include "image/png_file.h"
#include "image/rgb_text.h"
#include "mapgen/color_lookup.h"
#include "mapgen/map_tile_reader.h"
#include "mapgen/unmatched_mask.h"
#include "reports/color_report.h"
#include "reports/distance_text.h"
#include "reports/list_checker.h"
#include "reports/list_table.h"
#include "web/glue/blob_bmp_source.h"
#include "web/glue/guarded_call.h"
#include "web/glue/js_bytes.h"
#include "web/glue/map_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace web {

using emscripten::val;

namespace {

// The list files as the page names them in messages.
const cli::ListPaths PageListPaths{lists::ItemListFileName, lists::ColorListFileName};

constexpr std::size_t PieceBytes = std::size_t{1} << 20;

val Result(const std::string& error = {}) {
    val result = val::object();
    result.set("error", error);
    return result;
}

// Four bytes a pixel with no gap between rows: 3 x 2 pixels give 24 bytes. Widening before
// multiplying matters, as 32768 x 16384 x 4 is 2^31, one more than an int holds. The view copies
// nothing, so it is good only while the bitmap and the module's memory stay as they are.
val RgbaView(const image::Bitmap& picture) {
    const std::size_t bytes =
        static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) * 4;
    return val(emscripten::typed_memory_view(
        bytes, reinterpret_cast<const std::uint8_t*>(picture.constBits())));
}

// The colour a colour line gives a pixel, or null when it gives none.
val LineColor(const std::string& line) {
    // A line that gives no number throws and one whose number is no pixel colour fails the check;
    // both come out as null.
    try {
        const std::int32_t value = mapgen::ListLineValue(line);
        return image::IsPixelColor(value) ? val(value) : val::null();
    } catch (const std::runtime_error&) {
        return val::null();
    }
}

// The picture the page chose: its File, read where the decoder asks, or the file's bytes, which
// the page reads whole where its worker may read no File (WebKit's, for a page opened from the
// disk).
image::Bitmap DecodePicture(val file) {
    if (file.instanceof (val::global("Uint8Array"))) {
        const std::vector<std::uint8_t> bytes = BytesOf(file);
        return image::IsPng(bytes) ? image::DecodePng(bytes) : image::DecodeBmp(bytes);
    }
    BlobBmpSource source(std::move(file));
    // Eight bytes are enough to tell the formats apart, and fewer are asked of a shorter file. A
    // PNG is then read whole for its decoder, while a BMP is decoded from the source piece by
    // piece.
    const std::size_t start = static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), 8));
    const std::span<const std::uint8_t> signature = source.read(0, start);
    if (image::IsPng(signature)) {
        const std::span<const std::uint8_t> whole =
            source.read(0, static_cast<std::size_t>(source.size()));
        return image::DecodePng(whole);
    }
    return image::DecodeBmp(source);
}

// `value` as a map coordinate or floor up to `largest`; throws naming it as `what` otherwise.
std::uint32_t MapNumber(double value, std::uint32_t largest, const std::string& what) {
    // The condition is written as a negation so that NaN, for which every comparison is false, is
    // refused too. 7.5 fails because its floor is 7. After this check the cast below cannot
    // overflow.
    if (!(value >= 0 && value <= largest && std::floor(value) == value)) {
        throw std::runtime_error("The " + what + " must be a whole number from 0 to " +
                                 std::to_string(largest));
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

val PageSession::loadPicture(val file) {
    std::optional<image::Bitmap> picture;
    // `picture` is filled only when decoding finishes, so a failure skips the block below and the
    // width and height reported are those of the picture kept.
    val result = Result(FailureText([&] { picture = DecodePicture(std::move(file)); }));
    if (picture) {
        m_picture = std::move(*picture);
        // The mask was made from the picture just replaced.
        m_mask = {};
    }
    result.set("width", m_picture.width());
    result.set("height", m_picture.height());
    return result;
}

val PageSession::openMap(val file, const std::string& name, double floor, double originX,
                         double originY) {
    std::optional<mapgen::MapPicture> drawn;
    val result = Result(FailureText([&] {
        mapgen::MapView view;
        view.floor = MapNumber(floor, mapgen::MaxMapFloor, "floor");
        view.originX = MapNumber(originX, mapgen::MaxMapCoordinate, "origin's x");
        view.originY = MapNumber(originY, mapgen::MaxMapCoordinate, "origin's y");
        // table() is called inside the guarded work because it throws when the lists give no
        // table; that text then becomes this answer's error.
        drawn = DrawMapFile(file, name, table(), view);
    }));
    val lines = val::array();
    if (drawn) {
        m_picture = std::move(drawn->picture);
        m_mask = {};
        lines = JsArrayOf(mapgen::UndrawnLines(*drawn));
    }
    result.set("width", m_picture.width());
    result.set("height", m_picture.height());
    result.set("lines", lines);
    return result;
}

val PageSession::pictureAsPng() const {
    return CopyToJs(image::EncodePng(m_picture));
}

val PageSession::pixelView() const {
    return RgbaView(m_picture);
}

val PageSession::neighbourhood(int x, int y) const {
    // Row by row, the offset (dx, dy) lands at (dy + 2) * 5 + dx + 2: (-2, -2) at 0, (2, -1) at 9
    // and the middle at 12, which is read again below.
    std::array<std::int32_t, 25> colors{};
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            colors[static_cast<std::size_t>((dy + 2) * 5 + dx + 2)] =
                m_picture.pixel(x + dx, y + dy);
        }
    }
    val result = val::object();
    // `slice` makes a copy that JavaScript owns; a bare view would point into a local array that
    // is gone after the return.
    result.set("colors",
               val(emscripten::typed_memory_view(colors.size(), colors.data())).call<val>("slice"));
    result.set("rgb", image::RgbText(colors[12]));
    val rgbs = val::array();
    for (const std::int32_t color : colors) {
        rgbs.call<void>("push", image::RgbText(color));
    }
    result.set("rgbs", rgbs);
    if (m_lookup) {
        const std::optional<std::int32_t> item = m_lookup->item(colors[12]);
        result.set("item", item ? val(*item) : val::null());
    }
    return result;
}

val PageSession::setLists(val items, val colors, val variants) {
    // The lists are kept even when they give no table, so that they can be checked below and a
    // later run or map meets the same failure.
    m_lists = {StringsOf(items), StringsOf(colors)};
    m_variants = StringsOf(variants);
    mapgen::ColorItemTable table;
    val result = Result(FailureText([&] { table = builtTable(); }));
    if (result["error"].as<std::string>().empty()) {
        m_table = table;
        m_lookup.emplace(table);
    } else {
        // Without this, reports and masks would go on using the table of the lists before.
        m_table.reset();
        m_lookup.reset();
    }
    val problems = val::array();
    std::vector<cli::ListProblem> found = cli::CheckLists(m_lists, PageListPaths);
    for (cli::ListProblem& problem :
         cli::CheckVariants(m_variants, m_lists.items.size(), PageListPaths)) {
        found.push_back(std::move(problem));
    }
    for (const cli::ListProblem& problem : found) {
        val entry = val::object();
        entry.set("file", problem.file);
        entry.set("line", problem.line);
        entry.set("text", problem.text);
        problems.call<void>("push", entry);
    }
    result.set("problems", problems);
    val colorValues = val::array();
    val colorRgbs = val::array();
    // Each line adds one entry to both arrays, null included, so an index in them is the index of
    // the line.
    for (const std::string& line : m_lists.colors) {
        const val color = LineColor(line);
        colorValues.call<void>("push", color);
        colorRgbs.call<void>(
            "push", color.isNull() ? color : val(image::RgbText(color.as<std::int32_t>())));
    }
    result.set("colorValues", colorValues);
    result.set("colorRgbs", colorRgbs);
    return result;
}

val PageSession::colorReport(int limit) const {
    if (!m_table) {
        return val::null();
    }
    const std::vector<cli::ColorRow> report = cli::ColorReport(m_picture, *m_table);
    val rows = val::array();
    // A negative limit counts as 0. `total` below still gives the full number of colours, so the
    // page can tell how many rows were left out.
    const std::size_t shown = std::min(report.size(), static_cast<std::size_t>(std::max(limit, 0)));
    for (std::size_t i = 0; i < shown; ++i) {
        const cli::ColorRow& r = report[i];
        val row = val::object();
        row.set("color", r.count.color);
        row.set("rgb", image::RgbText(r.count.color));
        row.set("pixels", static_cast<double>(r.count.pixels));
        // Positions are given to the page counting from 1, so the top-left pixel is (1, 1).
        row.set("x", r.count.firstX + 1);
        row.set("y", r.count.firstY + 1);
        row.set("item", r.item ? val(*r.item) : val::null());
        row.set("byNearest", r.byNearest);
        row.set("nearest", r.nearest ? val(r.nearest->color) : val::null());
        row.set("nearestRgb", r.nearest ? val(image::RgbText(r.nearest->color)) : val::null());
        row.set("nearestItem", r.nearestItem);
        row.set("distanceText",
                r.nearest ? val(cli::TwoDecimalDistanceText(r.nearest->distance)) : val::null());
        rows.call<void>("push", row);
    }
    val result = val::object();
    result.set("total", static_cast<double>(report.size()));
    result.set("rows", rows);
    return result;
}

val PageSession::unmatchedMask() {
    if (!m_table) {
        return val::null();
    }
    // The mask is held in a member because the answer is a view of its pixels. The lookup used
    // below is set whenever the table is.
    m_mask = mapgen::UnmatchedMask(m_picture, *m_table);
    val result = val::object();
    result.set("view", RgbaView(m_mask));
    result.set("unmatched", static_cast<double>(mapgen::CountUnmatched(m_picture, *m_lookup)));
    return result;
}

val PageSession::addFloor(val file, double floor) {
    std::optional<image::Bitmap> picture;
    val result = Result(FailureText([&] {
        // The floor is checked first, so a wrong one fails before the picture is decoded and the
        // answer gives a size of 0 x 0.
        const std::uint32_t z = MapNumber(floor, mapgen::MaxMapFloor, "floor");
        picture = DecodePicture(std::move(file));
        m_floors.emplace_back(*picture, z);
    }));
    result.set("width", picture ? picture->width() : 0);
    result.set("height", picture ? picture->height() : 0);
    return result;
}

val PageSession::beginRun(double originX, double originY, double floor, double mapWidth,
                          double mapHeight) {
    // A run still in progress is dropped even if the new one fails; the last completed document
    // stays.
    m_run.clear();
    m_runRows = 0;
    if (m_picture.isEmpty()) {
        return Result("There is no picture to convert. Load a picture first.");
    }
    val result = Result(FailureText([&] {
        mapgen::MapPlacement placement;
        placement.originX = MapNumber(originX, mapgen::MaxMapCoordinate, "origin's x");
        placement.originY = MapNumber(originY, mapgen::MaxMapCoordinate, "origin's y");
        placement.floor = MapNumber(floor, mapgen::MaxMapFloor, "floor");
        placement.mapWidth = MapNumber(mapWidth, mapgen::MaxMapCoordinate, "map width");
        placement.mapHeight = MapNumber(mapHeight, mapgen::MaxMapCoordinate, "map height");
        // The loaded picture goes first and the added floors follow in the order they were added,
        // which is also the order of indexing and of the document's segments.
        std::vector<std::pair<const image::Bitmap*, std::uint32_t>> pictures{
            {&m_picture, placement.floor}};
        for (const auto& [picture, z] : m_floors) {
            pictures.emplace_back(&picture, z);
        }
        // Segments gather in a local list, so a failure at a later picture leaves no half-made run
        // behind and `rows` answers 0.
        std::vector<std::shared_ptr<mapgen::TileSegment>> run;
        int rows = 0;
        for (const auto& [picture, z] : pictures) {
            // The pictures share the origin and map size; the floor alone changes from one to the
            // next.
            placement.floor = z;
            mapgen::CheckPlacement(placement, picture->width(), picture->height());
            run.push_back(std::make_shared<mapgen::TileSegment>(
                *picture, table(), mapgen::TransparentMode::Convert, placement));
            rows += picture->height();
        }
        m_run = std::move(run);
        m_runRows = rows;
    }));
    result.set("rows", m_runRows);
    return result;
}

// Builds the table again when the last setLists left none, which throws the lists' failure.
// Callers therefore use it inside FailureText.
const mapgen::ColorItemTable& PageSession::table() {
    if (!m_table) {
        // The lists' own failure, as a run or a map meets it.
        m_table = builtTable();
        m_lookup.emplace(*m_table);
    }
    return *m_table;
}

mapgen::ColorItemTable PageSession::builtTable() const {
    mapgen::ColorItemTable table;
    // The pairs go in first, then the variants are built onto the filled table, and the nearest
    // distance is set last. setLists and table() both come through here, so they fail with the
    // same text.
    cli::BuildTableFromLists(table, m_lists, PageListPaths);
    mapgen::BuildTableVariants(table, m_variants, PageListPaths.variants());
    table.setNearest(m_nearest);
    return table;
}

void PageSession::setNearest(double distance) {
    // Infinity counts as 0, not as the upper limit, while 500 becomes 442. The result is never
    // NaN, so the comparison below is reliable.
    const double nearest = std::isfinite(distance) ? std::clamp(distance, 0.0, 442.0) : 0.0;
    if (nearest == m_nearest) {
        return;
    }
    m_nearest = nearest;
    // With no table yet the distance is just stored, and builtTable applies it later. Otherwise
    // the lookup is made anew, since it was built from the table with the old distance.
    if (m_table) {
        m_table->setNearest(m_nearest);
        m_lookup.emplace(*m_table);
    }
}

int PageSession::indexRows(int count) {
    // `count` is shared by all segments, while `done` sums the whole run. With pictures of 100 and
    // 50 rows and a count of 64, the calls return 64, 128 and 150, the second finishing the first
    // picture and starting the next.
    int done = 0;
    for (const auto& segment : m_run) {
        while (count > 0 && segment->indexedRows() < segment->picture().height()) {
            segment->indexNextRow();
            --count;
        }
        done += segment->indexedRows();
    }
    return done;
}

void PageSession::finishRun() {
    // With no run under way the earlier document stays as it is.
    if (m_run.empty()) {
        return;
    }
    // The save was made from the document about to be replaced, so it goes first.
    m_save.reset();
    m_tileCount = 0;
    for (const auto& segment : m_run) {
        m_tileCount += segment->lineCount();
    }
    m_document = mapgen::CompletedMapDocument(
        std::vector<std::shared_ptr<const mapgen::TileSegment>>(m_run.begin(), m_run.end()));
    m_documentRows = m_runRows;
    // This releases the session's own hold on the segments, and a second finishRun then does
    // nothing.
    m_run.clear();
}

double PageSession::lineCount() const {
    return m_document ? static_cast<double>(m_document->lineCount()) : 0;
}

val PageSession::lines(double first, int count) const {
    val result = val::array();
    if (!m_document) {
        return result;
    }
    const std::size_t total = m_document->lineCount();
    // Lines count from 0. Of 10 lines, a first of 8 and a count of 5 give the last two; a start
    // past the end gives an empty array.
    for (auto i = static_cast<std::size_t>(first); i < total && count > 0; ++i, --count) {
        result.call<void>("push", std::string(m_document->line(i)));
    }
    return result;
}

void PageSession::beginSave() {
    m_save.reset();
    m_savedRows = 0;
    if (m_document) {
        // The writer reports its progress through the callback, so savedRows() can be asked
        // between pieces.
        m_save.emplace(*m_document, [this](int rows) { m_savedRows = rows; });
    }
}

val PageSession::nextPiece() {
    // The piece is a member because the view returned below points into it, and clearing it here
    // ends the use of the view given before.
    m_piece.clear();
    if (!m_save) {
        return val::null();
    }
    const auto append = [this](std::string_view bytes) { m_piece.append(bytes); };
    // The work is done in the condition. The size is tested first, so a full piece asks for no
    // more, but the last write may carry it past 1 MiB.
    while (m_piece.size() < PieceBytes && m_save->writeNext(append)) {
    }
    // A last short piece is still handed over; the call after it finds nothing to add, ends the
    // save and answers null.
    if (m_piece.empty()) {
        m_save.reset();
        return val::null();
    }
    return val(emscripten::typed_memory_view(
        m_piece.size(), reinterpret_cast<const std::uint8_t*>(m_piece.data())));
}

void PageSession::clearDocument() {
    // The save goes before the document it reads from. The picture, the lists and any run under
    // way are left alone.
    m_save.reset();
    m_document.reset();
    m_documentRows = 0;
    m_tileCount = 0;
}

} // namespace web
