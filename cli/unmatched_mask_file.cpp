/*
 * Encodes the mask of a picture as PNG bytes and hands them to an OutputTarget. The overload with
 * a stream makes its own target, lets the other one write to it, then commits; the other leaves
 * the commit to its caller.
 */
#include "cli/unmatched_mask_file.h"

#include "cli/output_target.h"
#include "image/png_file.h"
#include "mapgen/unmatched_mask.h"
#include "util/file_io.h"

#include <stdexcept>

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
    // Checked before the target is constructed, so an empty picture throws before any output is
    // set up.
    RefuseEmptyPicture(path, picture);
    OutputTarget output(path, standardOutput);
    WriteUnmatchedMask(output, path, picture, table, transparent);
    // Reached only when encoding and writing did not throw.
    output.commit();
}

void WriteUnmatchedMask(OutputTarget& output, const std::string& path, const image::Bitmap& picture,
                        const mapgen::ColorItemTable& table, mapgen::TransparentMode transparent) {
    RefuseEmptyPicture(path, picture);
    output.write(image::EncodePng(mapgen::UnmatchedMask(picture, table, transparent)));
}

} // namespace cli
