#pragma once

#include <cstddef>

namespace util {

// Text made while it is written goes to a regular file about a mebibyte at a time, as fewer and
// larger writes cost the system less; to a pipe or a terminal 64 KiB at a time, what a pipe holds,
// so that the reader has the text as soon as it is made.
inline constexpr std::size_t FileWritePieceBytes = std::size_t{1} << 20;
inline constexpr std::size_t StreamWritePieceBytes = std::size_t{64} << 10;

} // namespace util
