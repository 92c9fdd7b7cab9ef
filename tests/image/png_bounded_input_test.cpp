// A PNG of a hundred bytes that declares a picture of up to 1 GiB costs what its data holds: rows
// are decoded into memory that grows with them, so it is refused before that memory is taken.
#include "image/png_error.h"
#include "image/png_file.h"

#include "tests/image/address_space_limit.h"
#include "tests/support/png_chunks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using testsupport::ByteString;

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

struct DeclaredCase {
    std::string name;
    std::uint32_t width;
    std::uint32_t height;
    std::string message;
};

void PrintTo(const DeclaredCase& c, std::ostream* os) {
    *os << c.name;
}

// RGB rows of zeros, three of them or 1 MiB when that is less, compressed to a few hundred
// bytes.
ByteString ThreeRowsOnly(const DeclaredCase& c) {
    const std::size_t rowBytes = std::size_t{c.width} * 3 + 1;
    const ByteString data = testsupport::Zlib(ByteString(
        std::min<std::size_t>(rowBytes * std::min<std::uint32_t>(c.height, 3), MiB), '\0'));
    return testsupport::PngSignature() + testsupport::IhdrChunk(c.width, c.height, 8, 2) +
           testsupport::PngChunk("IDAT", data) + testsupport::PngChunk("IEND", "");
}

class DeclaredPictures : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredPictures, AreRefusedBeforeTakingTheirMemory) {
    if (!imagetest::AddressSpaceCanBeLimited) {
        GTEST_SKIP() << "the address space cannot be limited under sanitizers";
    }
    const ByteString png = ThreeRowsOnly(GetParam());
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()),
                                              png.size());
    try {
        const imagetest::AddressSpaceLimit limit(64 * MiB);
        image::DecodePng(bytes);
        FAIL() << "decoded";
    } catch (const image::PngError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeclaredPictures,
    ::testing::Values(DeclaredCase{"Square16384", 16384, 16384, "Stream read error"},
                      DeclaredCase{"Narrow3By67108866", 3, 67108866, "Stream read error"},
                      DeclaredCase{"OneRowOf268435456", 268435456, 1,
                                   "PNG pictures wider than 1048576 pixels are not supported"}),
    [](const auto& info) { return info.param.name; });

} // namespace
