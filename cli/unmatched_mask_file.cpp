/*
 * Writes the mask of unmatched pixels as a PNG, either to a path or into a target that the caller
 * already holds. The first form opens the target, passes it to the second and commits it; the
 * second only writes, so its caller decides when the file counts as done. A failure on the way
 * throws past the commit.
 */
#include "cli/unmatched_mask_file.h"

#include "cli/output_target.h"
#include "image/png_row_writer.h"
#include "mapgen/color_lookup.h"
#include "mapgen/unmatched_mask.h"
#include "util/file_io.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace cli {

namespace {

void RefuseEmptyPicture(const std::string& path, const image::Bitmap& picture) {
    if (picture.isEmpty()) {
        throw std::runtime_error("The mask \"" + util::FullPath(path) +
                                 "\" cannot be written: the picture has no pixels");
    }
}

} // namespace

void WriteUnmatchedMask(const std::string& path, const image::Bitmap& picture,
                        const mapgen::ColorItemTable& table, mapgen::TransparentMode transparent,
                        std::ostream& standardOutput) {
    // Checked before the target is opened; the other overload checks again for callers that bring
    // their own target.
    RefuseEmptyPicture(path, picture);
    OutputTarget output(path, standardOutput);
    WriteUnmatchedMask(output, path, picture, table, transparent);
    output.commit();
}

void WriteUnmatchedMask(OutputTarget& output, const std::string& path, const image::Bitmap& picture,
                        const mapgen::ColorItemTable& table, mapgen::TransparentMode transparent) {
    RefuseEmptyPicture(path, picture);
    // Made and written a row at a time: the mask and its file cost a row, not a second picture.
    const mapgen::ColorLookup lookup(table);
    // One buffer serves every row, overwritten on each pass, so a row must be written before the
    // next is made.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(picture.width()));
    // The writer passes its bytes on through a reference to `output`, which must therefore outlive
    // it. It is told the height in advance, and the loop below gives it exactly that many rows.
    image::PngRowWriter writer(picture.width(), picture.height(),
                               [&output](std::string_view bytes) { output.write(bytes); });
    for (int y = 0; y < picture.height(); ++y) {
        mapgen::MaskPictureRow(picture, y, lookup, transparent, row);
        writer.writeRow(row);
    }
}

} // namespace cli
