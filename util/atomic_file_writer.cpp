/*
 * Discards uncommitted output on destruction, also when write() or commit() throws inside
 * ReplaceFile().
 */
#include "util/atomic_file_writer.h"

namespace util {

AtomicFileWriter::~AtomicFileWriter() {
    if (!m_committed) {
        discard();
    }
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}

} // namespace util
