#pragma once

#include <cstddef>

namespace util {

// Asks the system to back `block` (aligned to 2 MiB, `bytes` long) with huge pages where it
// offers them to every program: Linux's transparent huge pages. Only advice: without them the
// block stays ordinary memory, as on Windows, which gives large pages only to privileged accounts.
void OfferHugePages(void* block, std::size_t bytes) noexcept;

} // namespace util
