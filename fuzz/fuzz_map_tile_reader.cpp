// A map document must read the same whether the stream gives it whole or a few bytes at a time:
// the same tiles, or the same failure on the same line. Any other exception is a fault.
#include "mapgen/map_tile_reader.h"
#include "tests/support/piece_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Reading {
    std::vector<mapgen::MapTile> tiles;
    std::string failure;
};

Reading Read(const std::uint8_t* data, std::size_t size, std::size_t piece) {
    testsupport::PieceStream stream(data, size, piece);
    Reading reading;
    try {
        mapgen::ReadMapTiles(stream, [&](std::span<const mapgen::MapTile> tiles) {
            reading.tiles.insert(reading.tiles.end(), tiles.begin(), tiles.end());
        });
    } catch (const mapgen::MapReadError& e) {
        reading.failure = e.what();
    }
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Reading whole = Read(data, size, size + 1);
    const Reading pieces = Read(data, size, size == 0 ? 1 : data[0] % 5 + 1);
    if (whole.tiles != pieces.tiles || whole.failure != pieces.failure) {
        std::abort();
    }
    return 0;
}
