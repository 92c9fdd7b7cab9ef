/*
 * Feeds util::ByteReader short byte arrays and checks that typed reads decode little-endian
 * values, and that a read, skip or seek beyond the data throws OutOfData.
 */
#include "util/byte_reader.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TEST(ByteReader, ReadsLittleEndianValuesInOrder) {
    const std::array<std::uint8_t, 11> bytes{0x42, 0x34, 0x12, 0x78, 0x56, 0x34,
                                             0x12, 0xFE, 0xFF, 0xFF, 0xFF};
    util::ByteReader reader(bytes);
    EXPECT_EQ(reader.readU8(), 0x42);
    EXPECT_EQ(reader.readU16(), 0x1234);
    EXPECT_EQ(reader.readU32(), 0x12345678u);
    EXPECT_EQ(reader.readI32(), -2);
    EXPECT_TRUE(reader.atEnd());
}

TEST(ByteReader, ReadingPastTheEndThrowsAndKeepsThePosition) {
    const std::array<std::uint8_t, 3> bytes{1, 2, 3};
    util::ByteReader reader(bytes);
    reader.skip(1);
    // After skip(1) two bytes are left, so a four-byte read fails, and it must fail before it
    // moves the position.
    EXPECT_THROW(reader.readU32(), util::ByteReader::OutOfData);
    EXPECT_EQ(reader.position(), 1u);
    EXPECT_THROW(reader.readBytes(3), util::ByteReader::OutOfData);
    // Added to position 1, SIZE_MAX wraps to 0, so a bound check on the plain sum would let this
    // skip through.
    EXPECT_THROW(reader.skip(SIZE_MAX), util::ByteReader::OutOfData);
    EXPECT_EQ(reader.readBytes(2).size(), 2u);
    EXPECT_THROW(reader.readU8(), util::ByteReader::OutOfData);
}

TEST(ByteReader, SeeksUpToTheEnd) {
    const std::array<std::uint8_t, 3> bytes{1, 2, 3};
    util::ByteReader reader(bytes);
    reader.seek(3);
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_THROW(reader.seek(4), util::ByteReader::OutOfData);
    reader.seek(2);
    EXPECT_EQ(reader.readU8(), 3);
}

} // namespace
