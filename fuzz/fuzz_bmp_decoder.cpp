// The BMP decoder must turn any bytes into a whole picture or a failure with its message, reading
// and writing only inside its buffers, and every pixel it gives must be opaque.
#include "image/bmp_decoder.h"
#include "image/bmp_info.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

namespace {

// Run-length data of a few bytes can describe a picture of up to 1 GiB, which takes seconds to
// fill under the sanitizers; larger pictures take the same paths as this one.
constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        if (!bytes.empty()) {
            const image::BmpInfo info = image::ReadBmpInfo(bytes);
            if (static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) >
                MaxPixels) {
                return 0;
            }
        }
        const image::Bitmap picture = image::DecodeBmp(bytes);
        const std::uint32_t* bits = picture.constBits();
        const std::size_t count =
            static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
        for (std::size_t i = 0; i < count; ++i) {
            if ((bits[i] & image::Bitmap::OpaqueBits) != image::Bitmap::OpaqueBits) {
                std::abort();
            }
        }
        // Keeping transparency changes top bytes only, to 0 or 0xFF.
        const image::Bitmap kept = image::DecodeBmp(bytes, image::Transparency::Keep);
        const std::uint32_t* keptBits = kept.constBits();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t top = keptBits[i] >> 24;
            if ((top != 0 && top != 0xFF) || (keptBits[i] & 0xFFFFFFu) != (bits[i] & 0xFFFFFFu)) {
                std::abort();
            }
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
