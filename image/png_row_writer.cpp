/*
 * Streams a picture through libspng's progressive encoder as 8-bit RGB. The constructor sets up
 * the output, header and encoder in that order, then each writeRow call converts and encodes one
 * row. Encoded bytes reach the sink through WriteToSink, and an exception from it is stored there
 * and rethrown by check.
 */
#include "image/png_row_writer.h"

#include <spng.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace image {

void PngRowWriter::ContextFree::operator()(spng_ctx* context) const {
    spng_ctx_free(context);
}

PngRowWriter::PngRowWriter(int width, int height, Sink sink)
    : m_sink(std::move(sink)), m_context(spng_ctx_new(SPNG_CTX_ENCODER)),
      m_samples(static_cast<std::size_t>(width) * 3) {
    if (!m_context) {
        throw std::bad_alloc();
    }
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    // The library keeps this pointer for its callbacks, so the writer must stay at one address,
    // which the deleted copies ensure.
    check(spng_set_png_stream(m_context.get(), &PngRowWriter::WriteToSink, this));
    check(spng_set_ihdr(m_context.get(), &header));
    // No pixels are passed yet, as progressive mode takes them by row; SPNG_FMT_PNG means rows
    // arrive in the header's own format, three bytes a pixel.
    check(spng_encode_image(m_context.get(), nullptr, 0, SPNG_FMT_PNG,
                            SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
}

PngRowWriter::~PngRowWriter() = default;

void PngRowWriter::writeRow(std::span<const std::uint32_t> pixels) {
    std::uint8_t* sample = m_samples.data();
    // The span must hold at least width words; further ones are ignored. Red is the low byte, so
    // 0x00332211 becomes 11 22 33.
    for (const std::uint32_t pixel : pixels.first(m_samples.size() / 3)) {
        *sample++ = static_cast<std::uint8_t>(pixel & 0xFF);
        *sample++ = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
        *sample++ = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
    }
    const int result = spng_encode_row(m_context.get(), m_samples.data(), m_samples.size());
    // The last row gives SPNG_EOI once the file is complete.
    if (result != SPNG_EOI) {
        check(result);
    }
}

int PngRowWriter::WriteToSink(spng_ctx*, void* user, void* bytes, std::size_t length) {
    auto* writer = static_cast<PngRowWriter*>(user);
    // Nothing may throw through libspng's C frames.
    try {
        writer->m_sink(std::string_view(static_cast<const char*>(bytes), length));
        return 0;
    } catch (...) {
        writer->m_sinkFailure = std::current_exception();
        return SPNG_IO_ERROR;
    }
}

void PngRowWriter::check(int result) {
    // Looked at before result, which would only report a general I/O error in place of the sink's
    // own exception.
    if (m_sinkFailure) {
        std::rethrow_exception(std::exchange(m_sinkFailure, nullptr));
    }
    if (result != 0) {
        throw std::runtime_error(std::string("PNG image is not valid: ") + spng_strerror(result));
    }
}

} // namespace image
