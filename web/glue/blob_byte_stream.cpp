/*
 * Serves a browser file as a sequential byte stream: each read slices the next stretch, loads it
 * synchronously, copies it to the caller and moves the offset on.
 */
#include "web/glue/blob_byte_stream.h"

#include <algorithm>
#include <stdexcept>

namespace web {

using emscripten::val;

namespace {

// At most this much of the file is held in JavaScript at a time.
constexpr std::uint64_t PieceBytes = std::uint64_t{1} << 20;

} // namespace

BlobByteStream::BlobByteStream(val blob)
    : m_blob(std::move(blob)), m_reader(val::global("FileReaderSync").new_()),
      m_size(static_cast<std::uint64_t>(m_blob["size"].as<double>())) {}

std::size_t BlobByteStream::readSome(std::uint8_t* into, std::size_t count) {
    // The inner min keeps the subtraction from wrapping past the end. With large requests, a file
    // of 2.5 MiB comes as 1, 1 and 0.5 MiB, then 0 for the end.
    const std::uint64_t wanted = std::min(
        {static_cast<std::uint64_t>(count), PieceBytes, m_size - std::min(m_offset, m_size)});
    if (wanted == 0) {
        return 0;
    }
    const val piece = m_blob.call<val>("slice", static_cast<double>(m_offset),
                                       static_cast<double>(m_offset + wanted));
    const val bytes =
        val::global("Uint8Array").new_(m_reader.call<val>("readAsArrayBuffer", piece));
    const auto got = bytes["length"].as<std::size_t>();
    // The size was taken at construction, so a file that has shrunk since shows up as a short
    // piece.
    if (got != wanted) {
        throw std::runtime_error("The file changed while it was read");
    }
    // The view lies over the caller's buffer, so `set` writes straight into C++ memory.
    val(emscripten::typed_memory_view(got, into)).call<void>("set", bytes);
    m_offset += got;
    return got;
}

} // namespace web
