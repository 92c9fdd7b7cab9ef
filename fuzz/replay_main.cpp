// Runs a fuzz target once over every file of the folders or files named on the command line.
#include "util/file_io.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

// Defined by the fuzz target this program is linked with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file) {
    const std::string bytes = util::ReadFileBytes(file.string());
    // A target that aborts ends the whole run here, so the final count is printed only when no
    // input did.
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                // Folders met on the way down are not inputs themselves; the iterator descends
                // into them.
                if (entry.is_regular_file()) {
                    Replay(entry.path());
                    ++replayed;
                }
            }
        } else {
            Replay(path);
            ++replayed;
        }
    }
    std::cout << "replayed " << replayed << " inputs\n";
    // Replaying nothing counts as failure, so an empty folder cannot pass for a successful run.
    return replayed > 0 ? 0 : 1;
}
