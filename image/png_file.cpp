#include "image/png_file.h"

#include <spng.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace image {

namespace {

constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

void Check(int result) {
    if (result != 0) {
        throw std::runtime_error(std::string("PNG image is not valid: ") + spng_strerror(result));
    }
}

Context Open(std::span<const std::uint8_t> bytes) {
    Context context(spng_ctx_new(0));
    if (!context) {
        throw std::bad_alloc();
    }
    // Ancillary chunks only carry what decoding ignores; a bad checksum there need not stop it.
    Check(spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_DISCARD));
    Check(spng_set_chunk_limits(context.get(), 1u << 24, 1u << 26));
    Check(spng_set_png_buffer(context.get(), bytes.data(), bytes.size()));
    return context;
}

std::string_view ColorTypeName(std::uint8_t type) {
    switch (type) {
    case SPNG_COLOR_TYPE_GRAYSCALE:
        return "grey";
    case SPNG_COLOR_TYPE_TRUECOLOR:
        return "RGB";
    case SPNG_COLOR_TYPE_INDEXED:
        return "palette";
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return "grey and alpha";
    default:
        return "RGBA";
    }
}

PngInfo InfoOf(spng_ctx* context) {
    spng_ihdr header{};
    Check(spng_get_ihdr(context, &header));
    spng_trns transparency{};
    const bool hasTransparency = spng_get_trns(context, &transparency) == 0;
    if (header.width > INT_MAX || header.height > INT_MAX) {
        throw std::runtime_error("PNG image is not valid: the picture is too large");
    }
    return {static_cast<int>(header.width),
            static_cast<int>(header.height),
            header.bit_depth,
            ColorTypeName(header.color_type),
            hasTransparency || header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
            header.interlace_method != 0};
}

} // namespace

bool IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof Signature &&
           std::memcmp(bytes.data(), Signature, sizeof Signature) == 0;
}

PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes) {
    const Context context = Open(bytes);
    return InfoOf(context.get());
}

Bitmap DecodePng(std::span<const std::uint8_t> bytes) {
    const Context context = Open(bytes);
    const PngInfo info = InfoOf(context.get());
    if (info.bitDepth == 16) {
        throw std::runtime_error("16-bit PNG pictures are not supported; save it with 8 bits a "
                                 "channel so that no colour is rounded");
    }
    if (Bitmap::ExceedsPixelLimit(info.width, info.height)) {
        throw std::bad_alloc();
    }
    Bitmap picture(info.width, info.height);
    if (picture.isEmpty()) {
        return picture;
    }
    // Rows of a Bitmap lie one after another as R, G, B, X bytes: RGBA8 decodes into them as they
    // are, and the alpha bytes are set opaque afterwards. No gamma flag: samples stay exact.
    std::uint32_t* pixels = picture.mutableRow(0);
    const std::size_t size = static_cast<std::size_t>(info.width) * info.height * 4;
    Check(spng_decode_image(context.get(), pixels, size, SPNG_FMT_RGBA8, 0));
    const std::size_t count = size / 4;
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] |= Bitmap::OpaqueBits;
    }
    return picture;
}

std::string EncodePng(const Bitmap& picture) {
    const Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) {
        throw std::bad_alloc();
    }
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(picture.width());
    header.height = static_cast<std::uint32_t>(picture.height());
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    Check(spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1));
    Check(spng_set_ihdr(context.get(), &header));
    std::vector<std::uint8_t> samples;
    samples.reserve(static_cast<std::size_t>(picture.width()) * picture.height() * 3);
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint32_t* row = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            samples.push_back(static_cast<std::uint8_t>(row[x] & 0xFF));
            samples.push_back(static_cast<std::uint8_t>((row[x] >> 8) & 0xFF));
            samples.push_back(static_cast<std::uint8_t>((row[x] >> 16) & 0xFF));
        }
    }
    Check(spng_encode_image(context.get(), samples.data(), samples.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE));
    std::size_t size = 0;
    int error = 0;
    const std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(context.get(), &size, &error), &std::free);
    Check(error);
    return std::string(static_cast<const char*>(buffer.get()), size);
}

} // namespace image
