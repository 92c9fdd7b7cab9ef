#include "cli/same_file.h"

#include "util/file_io.h"

#include <stdexcept>

namespace cli {

void RefuseOutputOverInput(const std::string& input, const std::string& output) {
    if (input == "-" || output == "-") {
        return;
    }
    if (util::SameFile(input, output)) {
        throw std::runtime_error("The output \"" + util::FullPath(output) + "\" is the picture \"" +
                                 util::FullPath(input) + "\" itself; write to another file");
    }
}

} // namespace cli
