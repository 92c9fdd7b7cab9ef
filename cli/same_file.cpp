#include "cli/same_file.h"

#include "util/file_io.h"

#include <stdexcept>
#include <sys/stat.h>

namespace cli {

void RefuseOutputOverInput(const std::string& input, const std::string& output) {
    if (input == "-" || output == "-") {
        return;
    }
    struct stat in {};
    struct stat out {};
    if (::stat(input.c_str(), &in) == 0 && ::stat(output.c_str(), &out) == 0 &&
        in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
        throw std::runtime_error("The output \"" + util::FullPath(output) + "\" is the picture \"" +
                                 util::FullPath(input) + "\" itself; write to another file");
    }
}

} // namespace cli
