/*
 * Converts list files and palettes between their bytes and JavaScript objects, keeping no state
 * between calls. Bytes come in as a Uint8Array and are copied into C++ memory, the list or palette
 * code works on them there, and lines or bytes go back as JavaScript values. The two palette
 * conversions turn an exception into an answer with an error text, while the other functions let
 * it pass to the caller.
 */
#include "web/glue/list_files.h"

#include "lists/default_pairs.h"
#include "lists/list_file.h"
#include "lists/list_store.h"
#include "reports/gimp_palette.h"
#include "reports/list_table.h"
#include "reports/palette_lists.h"
#include "util/error_report.h"
#include "web/glue/js_bytes.h"

#include <stdexcept>

namespace web {

using emscripten::val;

namespace {

// The answer has no field but `error`, so the page must test that before it reads lists or bytes.
val Failed(const std::exception& failure) {
    val result = val::object();
    result.set("error", util::ErrorReportText(failure.what()));
    return result;
}

} // namespace

val SplitListFile(val bytes) {
    // The lines are split through a view into `data`, which therefore has to live until they are
    // made.
    const std::vector<std::uint8_t> data = BytesOf(bytes);
    return JsArrayOf(lists::SplitLines(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size())));
}

val JoinListFile(val lines) {
    return CopyToJs(lists::JoinLines(StringsOf(lines)));
}

val DefaultLists() {
    val result = val::object();
    result.set("items", JsArrayOf(lists::DefaultLines(lists::Column::Item)));
    result.set("colors", JsArrayOf(lists::DefaultLines(lists::Column::Color)));
    return result;
}

val ListFileNames() {
    val result = val::object();
    result.set("items", std::string(lists::ItemListFileName));
    result.set("colors", std::string(lists::ColorListFileName));
    result.set("names", std::string(lists::NameListFileName));
    result.set("variants", std::string(lists::VariantListFileName));
    return result;
}

val ListsFromPaletteFile(val bytes, const std::string& name) {
    try {
        const std::vector<std::uint8_t> data = BytesOf(bytes);
        const cli::PaletteLists made = cli::ListsFromPalette(
            cli::ParseGimpPalette(
                std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), name),
            name);
        val result = val::object();
        // An empty `error` gives success and failure the same field to test.
        result.set("error", std::string());
        result.set("items", JsArrayOf(made.lists.items));
        result.set("colors", JsArrayOf(made.lists.colors));
        result.set("names", JsArrayOf(made.names));
        return result;
    } catch (const std::exception& failure) {
        return Failed(failure);
    }
}

val PaletteFileOfLists(val items, val colors, val names, const std::string& kind) {
    try {
        const lists::ListPair lists{StringsOf(items), StringsOf(colors)};
        const cli::ListPaths paths{lists::ItemListFileName, lists::ColorListFileName};
        mapgen::ColorItemTable table;
        // The lists must make a valid table before they can become a palette; when they do not,
        // the exception ends in the catch below. Variants and the nearest distance play no part
        // here.
        cli::BuildTableFromLists(table, lists, paths);
        const std::string bytes = cli::PaletteFileBytes(
            kind == "act" ? cli::PaletteKind::AdobeColorTable : cli::PaletteKind::Gimp,
            cli::PaletteOfTable(table, paths.colors, StringsOf(names)));
        val result = val::object();
        result.set("error", std::string());
        result.set("bytes", CopyToJs(bytes));
        return result;
    } catch (const std::exception& failure) {
        return Failed(failure);
    }
}

} // namespace web
