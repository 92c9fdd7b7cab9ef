/*
 * Sends a command's bytes to an atomic file writer or, when the path is "-", to the standard
 * stream; a null m_file tells the methods that it is the stream.
 */
#include "cli/output_target.h"

#include "util/file_io.h"

namespace cli {

namespace {

void CheckStream(const std::ostream& stream) {
    if (!stream) {
        util::ThrowWriteError();
    }
}

} // namespace

OutputTarget::OutputTarget(const std::string& path, std::ostream& standardOutput,
                           util::Durability durability)
    : m_stream(standardOutput) {
    if (path != StandardOutput) {
        // Lives until the guard is set, to keep an interrupt from falling between the two steps.
        const InterruptsHeld held;
        m_file = std::make_unique<util::AtomicFileWriter>(path, durability);
        if (!m_file->temporaryPath().empty()) {
            m_guard.emplace(m_file->temporaryPath());
        }
    }
}

void OutputTarget::write(std::string_view bytes) {
    if (m_file) {
        m_file->write(bytes);
        return;
    }
    m_stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CheckStream(m_stream);
}

std::size_t OutputTarget::pieceBytes(bool outIsFile) const {
    if (m_file) {
        return m_file->pieceBytes();
    }
    return outIsFile ? util::FileWritePieceBytes : util::StreamWritePieceBytes;
}

void OutputTarget::commit() {
    if (m_file) {
        m_file->commit();
        // Let go only after the commit has succeeded; if that throws, the guard stays.
        m_guard.reset();
        return;
    }
    // Bytes may still sit in the stream's buffer, so a failed write can first show here.
    m_stream.flush();
    CheckStream(m_stream);
}

} // namespace cli
