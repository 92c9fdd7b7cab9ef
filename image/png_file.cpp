#include "image/png_file.h"

#include "image/growing_pixels.h"
#include "image/png_error.h"
#include "image/png_palette.h"
#include "image/png_row_writer.h"
#include "image/png_stream_check.h"

#include <spng.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace image {

namespace {

constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// Where each of the seven passes of an interlaced picture starts and steps.
struct Pass {
    int x;
    int y;
    int dx;
    int dy;
};
constexpr Pass Adam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Counts the samples a pass takes along one axis, rounding up: 5 columns from 0 in steps of 2 give
// (5 + 1) / 2 = 3, namely 0, 2 and 4. A picture that ends at or before `start` gives 0.
int PassSpan(int size, int start, int step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

// The views are of string literals, so a PngInfo may outlive the reader that made it. The default
// covers RGBA, the one colour type left once the library has accepted the header.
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

// The failure the library reports, in the decoder's words; `chunk` is the chunk read last.
PngError ErrorFor(int result, const std::string& chunk) {
    switch (result) {
    // Both a file that ends early and pixel data that runs out before the last row count as a
    // cut-short picture.
    case SPNG_IO_EOF:
    case SPNG_EIDAT_TOO_SHORT:
        return PngError(PngError::Kind::Truncated);
    case SPNG_EMEM:
        return PngError(PngError::Kind::OutOfMemory);
    case SPNG_ECHUNK_CRC:
        return PngError(PngError::Kind::Bad,
                        "the CRC of the " + chunk + " chunk does not match its bytes");
    case SPNG_EIDAT_STREAM:
    case SPNG_EZLIB:
        return PngError(PngError::Kind::Bad, "the compressed pixel data is damaged");
    case SPNG_ESIGNATURE:
        return PngError(PngError::Kind::Bad, "the file does not start with the PNG signature");
    default:
        return PngError(PngError::Kind::Bad, spng_strerror(result));
    }
}

// Refuses a picture whose pixels would pass the memory limit or whose rows are wider than the
// decoder takes.
void CheckDecodedSize(int width, int height) {
    if (Bitmap::ExceedsPixelLimit(width, height)) {
        throw PngError(PngError::Kind::OutOfMemory);
    }
    if (width > MaxPngWidth) {
        throw PngError(PngError::Kind::Unsupported, "PNG pictures wider than " +
                                                        std::to_string(MaxPngWidth) +
                                                        " pixels are not supported");
    }
}

// One PNG read from a stream through the library, which is told every failure of the stream and
// never sees an exception.
class PngReader {
public:
    // The library's own Adler-32 is left out: the stream check computes it to the end of the
    // data, where the library stops early.
    explicit PngReader(ByteStream& stream)
        : m_stream(stream), m_context(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32)) {
        if (!m_context) {
            throw std::bad_alloc();
        }
        // The two actions are for critical and ancillary chunks: a wrong CRC is an error in
        // either.
        check(spng_set_crc_action(m_context.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR));
        // Limits a single chunk, and the memory for stored chunks, to 16 MiB each, so that a
        // declared length cannot claim more.
        check(spng_set_chunk_limits(m_context.get(), 1u << 24, 1u << 24));
        // The library keeps `this`, so the reader must stay at its address; its PngStreamCheck
        // member, which cannot be copied, rules out copies and moves.
        check(spng_set_png_stream(m_context.get(), &PngReader::Read, this));
    }

    PngInfo info() {
        const spng_ihdr header = ihdr();
        // Reading the transparency reads every chunk before the pixel data, and their CRCs.
        spng_trns transparency{};
        const int found = spng_get_trns(m_context.get(), &transparency);
        if (found != SPNG_ECHUNKAVAIL) {
            check(found);
        }
        if (header.width > INT_MAX || header.height > INT_MAX) {
            throw PngError(PngError::Kind::Bad, "the picture is too large");
        }
        checkPaletteChunks(header);
        return {static_cast<int>(header.width),
                static_cast<int>(header.height),
                header.bit_depth,
                ColorTypeName(header.color_type),
                found == 0 || header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                    header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
                header.interlace_method != 0};
    }

    Bitmap decode(Transparency transparency) {
        const PngInfo header = info();
        if (header.bitDepth == 16) {
            throw PngError(PngError::Kind::Unsupported,
                           "16-bit PNG pictures are not supported; save it with 8 bits a channel "
                           "so that no colour is rounded");
        }
        CheckDecodedSize(header.width, header.height);
        // No gamma flag: samples stay exact. RGBA8 words are Bitmap words once made opaque, but
        // for those of alpha 0 when transparency is kept. Indexed rows come as their indices, so
        // that one past the palette is seen.
        const bool keep = transparency == Transparency::Keep;
        const std::optional<PngPalette> palette = indexedPalette(keep);
        check(
            spng_decode_image(m_context.get(), nullptr, 0, palette ? SPNG_FMT_PNG : SPNG_FMT_RGBA8,
                              SPNG_DECODE_PROGRESSIVE | (keep && !palette ? SPNG_DECODE_TRNS : 0)));
        const std::size_t width = static_cast<std::size_t>(header.width);
        std::vector<std::uint8_t> indices(
            palette ? (width * static_cast<std::size_t>(header.bitDepth) + 7) / 8 : 0);
        GrowingPixels made(width * static_cast<std::size_t>(header.height), width);
        for (int result = 0; result != SPNG_EOI;) {
            spng_row_info row{};
            check(spng_get_row_info(m_context.get(), &row));
            const std::size_t count =
                header.interlaced ? static_cast<std::size_t>(PassSpan(
                                        header.width, Adam7[row.pass].x, Adam7[row.pass].dx))
                                  : width;
            std::uint32_t* words = made.append(count);
            result = palette ? spng_decode_scanline(m_context.get(), indices.data(), indices.size())
                             : spng_decode_scanline(m_context.get(), words, count * 4);
            if (result != SPNG_EOI) {
                check(result);
            }
            if (palette) {
                palette->expand(indices.data(), count, header.bitDepth, words);
            } else if (keep) {
                for (std::size_t i = 0; i < count; ++i) {
                    words[i] |= Bitmap::IsTransparent(words[i]) ? 0 : Bitmap::OpaqueBits;
                }
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    words[i] |= Bitmap::OpaqueBits;
                }
            }
        }
        // The chunks after the pixels up to IEND, and their CRCs. The library takes a file that
        // ends inside IEND's CRC for a whole one.
        check(spng_decode_chunks(m_context.get()));
        checkPaletteChunks(ihdr());
        if (!m_check.endRead()) {
            throw PngError(PngError::Kind::Truncated);
        }
        if (!m_check.dataComplete()) {
            throw PngError(PngError::Kind::Bad, m_check.dataDamaged()
                                                    ? "the compressed pixel data is damaged"
                                                    : "the compressed pixel data has no end");
        }
        if (header.interlaced) {
            return Bitmap(header.width, header.height, Deinterlace(made, header));
        }
        return Bitmap(header.width, header.height, made.take());
    }

private:
    spng_ihdr ihdr() {
        spng_ihdr header{};
        check(spng_get_ihdr(m_context.get(), &header));
        return header;
    }

    // The palette's entries; none when the file holds no PLTE chunk.
    spng_plte palette() {
        spng_plte entries{};
        const int found = spng_get_plte(m_context.get(), &entries);
        if (found != SPNG_ECHUNKAVAIL) {
            check(found);
        }
        return entries;
    }

    // The faults of the palette's chunks that the library lets pass, each of which leaves the
    // colour of some pixel unknown.
    void checkPaletteChunks(const spng_ihdr& header) {
        if (m_check.paletteChunks() > 1) {
            throw PngError(PngError::Kind::Bad, "the file holds more than one PLTE chunk");
        }
        const std::int64_t transparent = m_check.transparencyLength();
        if (header.color_type == SPNG_COLOR_TYPE_INDEXED && transparent >= 0) {
            const std::uint32_t colors = palette().n_entries;
            if (transparent > colors) {
                throw PngError(PngError::Kind::Bad, "the tRNS chunk holds " +
                                                        std::to_string(transparent) +
                                                        " entries, more than the palette's " +
                                                        std::to_string(colors) + " colours");
            }
        }
    }

    // The palette of an indexed picture as Bitmap words, with those of alpha 0 transparent when
    // `keep` asks for it; none for a picture of another colour type.
    std::optional<PngPalette> indexedPalette(bool keep) {
        if (ihdr().color_type != SPNG_COLOR_TYPE_INDEXED) {
            return std::nullopt;
        }
        const spng_plte entries = palette();
        spng_trns alpha{};
        if (spng_get_trns(m_context.get(), &alpha) != 0) {
            alpha.n_type3_entries = 0;
        }
        std::vector<std::uint32_t> words;
        for (std::uint32_t i = 0; i < entries.n_entries; ++i) {
            const spng_plte_entry& entry = entries.entries[i];
            const bool clear = keep && i < alpha.n_type3_entries && alpha.type3_alpha[i] == 0;
            words.push_back(
                static_cast<std::uint32_t>(MakeColorValue(entry.red, entry.green, entry.blue)) |
                (clear ? 0 : Bitmap::OpaqueBits));
        }
        return PngPalette(std::move(words));
    }

    // Called by the library for its next `count` bytes. An exception must not cross the C code, so
    // it is stored and reported as an I/O error, and check() rethrows it once the library has
    // returned.
    static int Read(spng_ctx*, void* user, void* into, std::size_t count) noexcept {
        PngReader& reader = *static_cast<PngReader*>(user);
        try {
            auto* bytes = static_cast<std::uint8_t*>(into);
            const std::size_t got = reader.m_stream.read(bytes, count);
            // Followed even when the read came up short, so that the check has seen every byte the
            // library was given.
            reader.m_check.follow(bytes, got);
            if (reader.m_check.dataDamaged()) {
                return SPNG_IO_ERROR;
            }
            return got < count ? SPNG_IO_EOF : 0;
        } catch (...) {
            reader.m_readFailure = std::current_exception();
            return SPNG_IO_ERROR;
        }
    }

    void check(int result) {
        if (result == 0) {
            return;
        }
        if (m_readFailure) {
            std::rethrow_exception(m_readFailure);
        }
        if (m_check.dataDamaged()) {
            throw PngError(PngError::Kind::Bad, "the compressed pixel data is damaged");
        }
        // In a 32-bit build the library cannot take the size of a row of some hundred million
        // pixels, which the decoder refuses in its own words.
        const std::uint32_t width = m_check.declaredWidth();
        const std::uint32_t height = m_check.declaredHeight();
        if (result == SPNG_EOVERFLOW && width <= INT_MAX && height <= INT_MAX) {
            CheckDecodedSize(static_cast<int>(width), static_cast<int>(height));
        }
        throw ErrorFor(result, m_check.chunkType());
    }

    // The passes, one after another, placed where they lie in the picture.
    static Bitmap::Pixels Deinterlace(const GrowingPixels& passes, const PngInfo& header) {
        const std::size_t width = static_cast<std::size_t>(header.width);
        Bitmap::Pixels pixels(width * static_cast<std::size_t>(header.height));
        // `from` only moves forward, so passes and rows must be visited in the order decode()
        // appended them. In the second pass, samples 0 and 1 of a row go to columns 4 and 12. A
        // pass with no columns has stored nothing and is skipped.
        const std::uint32_t* from = passes.data();
        for (const Pass& pass : Adam7) {
            const int count = PassSpan(header.width, pass.x, pass.dx);
            for (int y = pass.y; count > 0 && y < header.height; y += pass.dy) {
                std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
                for (int k = 0; k < count; ++k) {
                    row[pass.x + k * pass.dx] = *from++;
                }
            }
        }
        return pixels;
    }

    ByteStream& m_stream;
    PngStreamCheck m_check;
    // Set in Read and rethrown by check().
    std::exception_ptr m_readFailure;
    // Declared after the members that Read uses, so it is freed before them.
    Context m_context;
};

// Runs `use` on a fresh reader and turns a failed allocation anywhere in it, the stream's
// included, into a PngError.
template <typename Use> auto WithReader(ByteStream& stream, Use use) {
    try {
        PngReader reader(stream);
        return use(reader);
    } catch (const std::bad_alloc&) {
        throw PngError(PngError::Kind::OutOfMemory);
    }
}

} // namespace

// The length is compared first, so fewer than 8 bytes are simply no PNG and memcmp stays in
// bounds.
bool IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof Signature &&
           std::memcmp(bytes.data(), Signature, sizeof Signature) == 0;
}

Bitmap DecodePng(ByteStream& stream, Transparency transparency) {
    return WithReader(stream,
                      [transparency](PngReader& reader) { return reader.decode(transparency); });
}

Bitmap DecodePng(std::span<const std::uint8_t> bytes, Transparency transparency) {
    MemoryByteStream stream(bytes);
    return DecodePng(stream, transparency);
}

PngInfo ReadPngInfo(ByteStream& stream) {
    return WithReader(stream, [](PngReader& reader) { return reader.info(); });
}

PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes) {
    MemoryByteStream stream(bytes);
    return ReadPngInfo(stream);
}

PngContents ReadPng(ByteStream& stream, Transparency transparency,
                    const std::function<bool(const PngInfo&)>& withPixels) {
    return WithReader(stream, [&](PngReader& reader) {
        PngContents contents{reader.info(), std::nullopt};
        if (withPixels(contents.info)) {
            contents.pixels = reader.decode(transparency);
        }
        return contents;
    });
}

std::string EncodePng(const Bitmap& picture) {
    std::string file;
    PngRowWriter writer(picture.width(), picture.height(),
                        [&file](std::string_view bytes) { file += bytes; });
    for (int y = 0; y < picture.height(); ++y) {
        writer.writeRow(std::span(picture.row(y), static_cast<std::size_t>(picture.width())));
    }
    return file;
}

} // namespace image
