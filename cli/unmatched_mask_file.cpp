#include "cli/unmatched_mask_file.h"

#include "cli/output_target.h"
#include "image/png_file.h"
#include "mapgen/unmatched_mask.h"
#include "util/file_io.h"

#include <stdexcept>

namespace cli {

void WriteUnmatchedMask(const std::string& path, const image::Bitmap& picture,
                        const mapgen::ColorItemTable& table, std::ostream& standardOutput) {
    if (picture.isEmpty()) {
        throw std::runtime_error("The mask \"" + util::FullPath(path) +
                                 "\" cannot be written: the picture has no pixels");
    }
    OutputTarget output(path, standardOutput);
    output.write(image::EncodePng(mapgen::UnmatchedMask(picture, table)));
    output.commit();
}

} // namespace cli
