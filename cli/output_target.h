#pragma once

#include "cli/interrupt_cleanup.h"
#include "util/atomic_file_writer.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

// Where a command writes its result: a file replaced atomically, or the standard output stream
// when the path is "-". A file is only put in place by commit(); without it the old file stays
// whole. Results are made again from their sources in a moment, so by default commit() does not
// wait for the disk, as other converters do not. Write failures throw std::runtime_error. An
// interrupt removes the temporary file (see InstallInterruptCleanup).
class OutputTarget {
public:
    static constexpr std::string_view StandardOutput = "-";

    OutputTarget(const std::string& path, std::ostream& standardOutput,
                 util::Durability durability = util::Durability::Unsynced);

    void write(std::string_view bytes);
    void commit();
    // The size of the pieces that text made while it is written best comes in; `outIsFile` says
    // whether standard output is a regular file.
    std::size_t pieceBytes(bool outIsFile) const;

private:
    // Declared first so that it outlives the writer, which removes the file when not committed.
    std::optional<TemporaryFileGuard> m_guard;
    std::unique_ptr<util::AtomicFileWriter> m_file; // null when writing to the stream
    std::ostream& m_stream;
};

} // namespace cli
