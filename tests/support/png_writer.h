#pragma once

// Builds PNG files in memory for tests and benchmarks, through the PNG library's encoder: any
// colour type and bit depth, with a palette or transparency where the test needs them.

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

struct PngImage {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t colorType = SPNG_COLOR_TYPE_TRUECOLOR;
    std::uint8_t bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> samples{}; // the stored rows, packed, without filter bytes
    std::vector<spng_plte_entry> palette{};
    std::vector<std::uint8_t> transparentIndices{}; // alpha per palette entry (a tRNS chunk)
    // The transparent colour of a grey (one sample) or RGB (three) picture, as a tRNS chunk.
    std::vector<std::uint16_t> transparentColor{};

    std::string bytes() const {
        spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr header{width,
                         height,
                         bitDepth,
                         colorType,
                         0,
                         0,
                         static_cast<std::uint8_t>(interlaced ? 1 : 0)};
        spng_set_ihdr(context, &header);
        if (!palette.empty()) {
            spng_plte plte{};
            plte.n_entries = static_cast<std::uint32_t>(palette.size());
            for (std::size_t i = 0; i < palette.size(); ++i) {
                plte.entries[i] = palette[i];
            }
            spng_set_plte(context, &plte);
        }
        if (!transparentIndices.empty()) {
            spng_trns trns{};
            trns.n_type3_entries = static_cast<std::uint32_t>(transparentIndices.size());
            for (std::size_t i = 0; i < transparentIndices.size(); ++i) {
                trns.type3_alpha[i] = transparentIndices[i];
            }
            spng_set_trns(context, &trns);
        }
        if (!transparentColor.empty()) {
            spng_trns trns{};
            trns.gray = transparentColor[0];
            if (transparentColor.size() == 3) {
                trns.red = transparentColor[0];
                trns.green = transparentColor[1];
                trns.blue = transparentColor[2];
            }
            spng_set_trns(context, &trns);
        }
        std::vector<std::uint8_t> data = samples;
        int result = spng_encode_image(context, data.data(), data.size(), SPNG_FMT_PNG,
                                       SPNG_ENCODE_FINALIZE);
        std::size_t size = 0;
        void* buffer = result == 0 ? spng_get_png_buffer(context, &size, &result) : nullptr;
        spng_ctx_free(context);
        if (buffer == nullptr) {
            throw std::runtime_error(std::string("cannot encode the test PNG: ") +
                                     spng_strerror(result));
        }
        std::string png(static_cast<const char*>(buffer), size);
        std::free(buffer);
        return png;
    }
};

} // namespace testsupport
