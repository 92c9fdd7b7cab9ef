/*
 * Looks at a path with calls that report failure in an error code, so a file that vanishes between
 * them yields default values instead of a file system exception.
 */
#include "lists/file_stamp.h"

#include <system_error>

namespace lists {

FileStamp StampOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
        return {};
    }
    FileStamp stamp;
    stamp.exists = true;
    // Anything else, such as a directory, keeps size 0.
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(path, error);
        stamp.size = error ? 0 : size;
    }
    const fs::file_time_type written = fs::last_write_time(path, error);
    stamp.written = error ? fs::file_time_type{} : written;
    return stamp;
}

} // namespace lists
