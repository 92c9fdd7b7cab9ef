#pragma once

#include "image/bitmap.h"
#include "image/bmp_info.h"
#include "image/byte_stream.h"
#include "image/transparency.h"
#include "util/file_io.h"

#include <functional>
#include <optional>

namespace image {

// The bytes of a BMP read from a stream that tells no size (a pipe): its headers first, then no
// more than they say the picture needs, so that an endless or huge stream costs what the
// picture needs and a stream that is no BMP costs its first bytes. `withPixels` false stops
// after the colour table. Throws BmpError as ReadBmpInfo for headers no picture can be made of,
// OutOfMemory for a picture over the pixel limit, and the stream's failures.
util::FileBytes ReadBmpBytes(ByteStream& stream, bool withPixels);
// As above, the pixels read when `withPixels` asks for them once it has seen the headers.
util::FileBytes ReadBmpBytes(ByteStream& stream,
                             const std::function<bool(const BmpInfo&)>& withPixels);

// What ReadBmpStream read of a BMP: its bytes as ReadBmpBytes reads them, or for uncompressed
// pixels that were asked for only its bytes through the colour table and the pixels, decoded as
// they arrived (see DecodeBmpRows), so that the pixel bytes are never held whole. Without pixels
// for pixels asked for, `bytes` are the whole stream, which DecodeBmp decodes or refuses.
struct BmpStreamRead {
    util::FileBytes bytes;
    std::optional<Bitmap> pixels;
};
// As ReadBmpBytes, with that difference; throws as ReadBmpBytes and DecodeBmpRows.
BmpStreamRead ReadBmpStream(ByteStream& stream, Transparency transparency,
                            const std::function<bool(const BmpInfo&)>& withPixels);

} // namespace image
