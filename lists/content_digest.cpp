/*
 * Folds bytes one at a time into a running 64-bit value, so the result depends on the bytes and
 * their order but not on where pieces are cut. A file read in blocks and a list handed over in
 * pieces can therefore be compared by digest alone.
 */
#include "lists/content_digest.h"

#include "util/file_io.h"

#include <stdexcept>
#include <vector>

namespace lists {

namespace {

constexpr std::uint64_t Prime = 1099511628211u;
constexpr std::size_t PieceBytes = std::size_t{1} << 20;

} // namespace

void ContentDigest::add(std::string_view bytes) {
    std::uint64_t value = m_value;
    for (const char byte : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed, and
        // 0xE9 would flip the upper 56 bits too.
        value = (value ^ static_cast<unsigned char>(byte)) * Prime;
    }
    m_value = value;
}

std::uint64_t DigestOfFile(int fd, const std::string& path) {
    ContentDigest digest;
    std::vector<char> piece(PieceBytes);
    std::uint64_t offset = 0;
    while (const std::size_t got = util::ReadAt(fd, piece.data(), piece.size(), offset, path)) {
        digest.add(std::string_view(piece.data(), got));
        offset += got;
    }
    return digest.value();
}

std::optional<std::uint64_t> DigestOfFile(const std::string& path) {
    try {
        const util::FileDescriptor file = util::OpenRegularFile(path);
        return DigestOfFile(file.get(), path);
    } catch (const std::runtime_error&) {
        // A missing file and one that fails to read give the same empty result.
        return std::nullopt;
    }
}

std::uint64_t DigestOfListFile(const LineList& lines) {
    ContentDigest digest;
    lines.writeFileBytes([&digest](std::string_view piece) { digest.add(piece); });
    return digest.value();
}

} // namespace lists
