// Input that declares far more than it holds costs what it holds: a few bytes of headers cannot
// make the decoder read a whole padded file, nor take the memory of a picture they cannot fill.
#include "image/bmp_decoder.h"
#include "image/bmp_error.h"
#include "image/bmp_head.h"
#include "image/bmp_source.h"
#include "image/bmp_stream.h"
#include "image/byte_stream.h"

#include "tests/image/address_space_limit.h"
#include "tests/support/bmp_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::BmpFields;

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

// A file of `size` bytes that starts with `start` and holds zeros after it, as a file padded with
// a hole does. It counts the bytes read from it.
class PaddedSource : public image::BmpSource {
public:
    PaddedSource(std::vector<std::uint8_t> start, std::uint64_t size)
        : m_start(std::move(start)), m_size(size) {}

    std::uint64_t size() const override { return m_size; }

    std::span<const std::uint8_t> read(std::uint64_t offset, std::size_t count) override {
        m_bytesRead += count;
        m_buffer.assign(count, 0);
        if (offset < m_start.size()) {
            const std::size_t known =
                std::min<std::size_t>(count, m_start.size() - static_cast<std::size_t>(offset));
            std::memcpy(m_buffer.data(), m_start.data() + offset, known);
        }
        return m_buffer;
    }

    std::uint64_t bytesRead() const { return m_bytesRead; }

private:
    std::vector<std::uint8_t> m_start;
    std::uint64_t m_size;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_bytesRead = 0;
};

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

constexpr std::size_t PixelOffsetField = 10;
constexpr std::size_t HeaderSizeField = 14;

// A 1 x 1 picture of 24 bits whose header says it is `headerSize` bytes long; its pixel, which
// follows the header, is black.
std::vector<std::uint8_t> LongHeader(std::uint32_t headerSize) {
    BmpFields fields;
    fields.headerSize = 124;
    std::vector<std::uint8_t> bytes = fields.bytes();
    bytes.resize(14 + 124);
    Put32(bytes, HeaderSizeField, headerSize);
    Put32(bytes, PixelOffsetField, 14 + headerSize);
    return bytes;
}

BmpFields Rle8(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> codes) {
    BmpFields fields;
    fields.width = width;
    fields.height = height;
    fields.bitsPerPixel = 8;
    fields.compression = testsupport::BmpRle8;
    fields.colorTable = {0x0000FF};
    fields.colorsUsed = 1;
    fields.pixels = std::move(codes);
    return fields;
}

// What became of a file: "W x H" for a picture or its headers, else the error message.
template <typename Read> std::string Outcome(Read read) {
    try {
        return read();
    } catch (const image::BmpError& e) {
        return e.what();
    }
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

struct PaddedCase {
    std::string name;
    std::vector<std::uint8_t> start;
    std::uint64_t size;
    bool headersOnly; // read only the headers, as `info` does
    std::string outcome;
};

void PrintTo(const PaddedCase& c, std::ostream* os) {
    *os << c.name;
}

// 12000 x 12000 pixels of 24 bits declared in 60 bytes.
BmpFields Uncompressed12000By12000() {
    BmpFields fields;
    fields.width = 12000;
    fields.height = 12000;
    fields.pixels.assign(6, 0x80);
    return fields;
}

std::vector<PaddedCase> PaddedCases() {
    const std::uint32_t header = 500 * MiB;
    const BmpFields uncompressed = Uncompressed12000By12000();
    return {
        {"InfoOfA500MiBHeader", LongHeader(header), 14 + header + 4, true, "1 x 1"},
        {"DecodeOfA500MiBHeader", LongHeader(header), 14 + header + 4, false, "1 x 1"},
        {"RleOfOnePixelPaddedTo600MiB", Rle8(1, 1, {1, 0, 0, 1}).bytes(), 600 * MiB, false,
         "1 x 1"},
        {"Uncompressed12000By12000In60Bytes", uncompressed.bytes(), 60, false, "Stream read error"},
    };
}

class PaddedFiles : public ::testing::TestWithParam<PaddedCase> {};

TEST_P(PaddedFiles, AreReadNoFurtherThanTheirData) {
    const PaddedCase& c = GetParam();
    PaddedSource source(c.start, c.size);
    EXPECT_EQ(Outcome([&] {
                  if (c.headersOnly) {
                      const image::BmpInfo info = image::ReadBmpHead(source);
                      return SizeText(info.width, info.height);
                  }
                  const image::Bitmap picture = image::DecodeBmp(source);
                  return SizeText(picture.width(), picture.height());
              }),
              c.outcome);
    EXPECT_LE(source.bytesRead(), MiB);
}

INSTANTIATE_TEST_SUITE_P(Files, PaddedFiles, ::testing::ValuesIn(PaddedCases()),
                         [](const auto& info) { return info.param.name; });

struct RefusedCase {
    std::string name;
    std::vector<std::uint8_t> file;
    image::BmpError::Kind kind;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name << " (" << c.file.size() << " bytes)";
}

std::vector<RefusedCase> RefusedCases() {
    using Kind = image::BmpError::Kind;
    const BmpFields uncompressed = Uncompressed12000By12000();
    BmpFields bitfields = uncompressed;
    bitfields.bitsPerPixel = 32;
    bitfields.compression = testsupport::BmpBitfields;
    bitfields.masks = {0xFF0000, 0xFF00, 0xFF};
    // Moves up 255 rows at a time that end before the picture's last row: 1,132 bytes.
    std::vector<std::uint8_t> moves{1, 0};
    for (int i = 0; i < 268; ++i) {
        moves.insert(moves.end(), {0, testsupport::RleDelta, 0, 255});
    }
    BmpFields badIndex = Rle8(16384, 16384, {1, 0, 1, 7, 0, 1});
    return {
        {"Uncompressed12000By12000In60Bytes", uncompressed.bytes(), Kind::Truncated},
        {"Bitfields12000By12000WithoutPixels", bitfields.bytes(), Kind::Truncated},
        {"Rle1By268435455WithoutEnd", Rle8(1, 268435455, moves).bytes(), Kind::Truncated},
        {"Rle16384By16384IndexPastTheTable", badIndex.bytes(), Kind::Bad},
    };
}

class RefusedFiles : public ::testing::TestWithParam<RefusedCase> {};

// Each file declares a picture of about 1 GiB, and fails before that memory is asked for.
TEST_P(RefusedFiles, FailBeforeTakingPixelMemory) {
    if (!imagetest::AddressSpaceCanBeLimited) {
        GTEST_SKIP() << "the address space cannot be limited under sanitizers";
    }
    try {
        const imagetest::AddressSpaceLimit limit(256 * MiB);
        image::DecodeBmp(GetParam().file);
        FAIL() << "decoded";
    } catch (const image::BmpError& e) {
        EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFiles, ::testing::ValuesIn(RefusedCases()),
                         [](const auto& info) { return info.param.name; });

// A pipe that gives `start` and then zeros without end, counting what is read from it.
class EndlessStream : public image::ByteStream {
public:
    explicit EndlessStream(std::vector<std::uint8_t> start) : m_start(std::move(start)) {}

    std::uint64_t bytesRead() const { return m_bytesRead; }

protected:
    std::size_t readSome(std::uint8_t* into, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i, ++m_bytesRead) {
            into[i] = m_bytesRead < m_start.size() ? m_start[m_bytesRead] : 0;
        }
        return count;
    }

private:
    std::vector<std::uint8_t> m_start;
    std::uint64_t m_bytesRead = 0;
};

TEST(BmpStream, IsReadAsFarAsThePictureNeeds) {
    BmpFields fields;
    fields.width = 5;
    fields.height = 4;
    fields.pixels.assign(4 * 16, 0x80);
    const std::vector<std::uint8_t> file = fields.bytes();
    EndlessStream stream(file);

    const util::FileBytes bytes = image::ReadBmpBytes(stream, true);

    EXPECT_LE(stream.bytesRead(), file.size());
    EXPECT_EQ(Outcome([&] {
                  const image::Bitmap picture = image::DecodeBmp(bytes);
                  return SizeText(picture.width(), picture.height());
              }),
              "5 x 4");
}

TEST(BmpStream, OfZerosIsRefusedAfterItsFirstBytes) {
    EndlessStream stream({});

    EXPECT_EQ(Outcome([&] {
                  image::ReadBmpBytes(stream, true);
                  return std::string("read");
              }),
              "Bitmap image is not valid");
    EXPECT_LE(stream.bytesRead(), image::BmpHeadBytes);
}

TEST(BmpStream, OfAPictureOverThePixelLimitIsRefusedAfterItsHeaders) {
    BmpFields fields;
    fields.width = 20000;
    fields.height = 20000;
    EndlessStream stream(fields.bytes());

    EXPECT_EQ(Outcome([&] {
                  image::ReadBmpBytes(stream, true);
                  return std::string("read");
              }),
              "System Error.  Code: 12.\nCannot allocate memory");
    EXPECT_LE(stream.bytesRead(), image::BmpHeadBytes);
}

} // namespace
