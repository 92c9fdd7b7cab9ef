/*
 * Serves byte ranges of a browser Blob to a decoder, copying each one into a single reused buffer.
 * A returned span therefore holds only until the next read().
 */
#include "web/glue/blob_bmp_source.h"

#include "image/bmp_error.h"

namespace web {

using emscripten::val;

// m_size is read from m_blob, so m_blob must stay declared before it.
BlobBmpSource::BlobBmpSource(val blob)
    : m_blob(std::move(blob)), m_reader(val::global("FileReaderSync").new_()),
      m_size(static_cast<std::uint64_t>(m_blob["size"].as<double>())) {}

std::span<const std::uint8_t> BlobBmpSource::read(std::uint64_t offset, std::size_t count) {
    const val piece =
        m_blob.call<val>("slice", static_cast<double>(offset), static_cast<double>(offset + count));
    const val bytes =
        val::global("Uint8Array").new_(m_reader.call<val>("readAsArrayBuffer", piece));
    // slice() stops at the blob's end, so a range past it comes back short.
    if (bytes["length"].as<std::size_t>() != count) {
        // The file changed after it was chosen.
        throw image::BmpError(image::BmpError::Kind::Truncated);
    }
    m_buffer.resize(count);
    val(emscripten::typed_memory_view(count, m_buffer.data())).call<void>("set", bytes);
    return std::span(m_buffer.data(), count);
}

} // namespace web
