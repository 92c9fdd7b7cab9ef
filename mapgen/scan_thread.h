#pragma once

namespace mapgen {

// Where a written document's picture is scanned into tile lines.
enum class ScanThread {
    Writer, // on the thread that writes the text out, band by band
    Own,    // on a thread of its own, ahead of the writing, which it overlaps
};

} // namespace mapgen
