#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct spng_ctx;

namespace image {

// Encodes a picture that is not empty as an 8-bit RGB PNG a row at a time, handing the bytes to
// `sink` as they are made, so that neither the picture's samples nor the file are held whole.
// Throws std::runtime_error when encoding fails; what `sink` throws passes through.
class PngRowWriter {
public:
    using Sink = std::function<void(std::string_view bytes)>;

    PngRowWriter(int width, int height, Sink sink);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter&) = delete;
    PngRowWriter& operator=(const PngRowWriter&) = delete;

    // The next row, top to bottom: width Bitmap words. The last row ends the file.
    void writeRow(std::span<const std::uint32_t> pixels);

private:
    struct ContextFree {
        void operator()(spng_ctx* context) const;
    };
    static int WriteToSink(spng_ctx* context, void* user, void* bytes, std::size_t length);
    void check(int result);

    Sink m_sink;
    std::unique_ptr<spng_ctx, ContextFree> m_context;
    std::vector<std::uint8_t> m_samples;
    std::exception_ptr m_sinkFailure; // what the sink threw, kept while libspng unwinds
};

} // namespace image
