#pragma once

namespace mapgen {

// Where a written document's picture is scanned into tile lines.
enum class ScanThread {
    Writer, // on the thread that writes the text out, band by band
    Shared, // on that thread and on one of its own, which take turns at scanning and writing
};

} // namespace mapgen
