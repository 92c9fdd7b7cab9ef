/*
 * Passes the advice to madvise where MADV_HUGEPAGE exists, ignoring its result.
 */
#include "util/huge_pages.h"

#include <sys/mman.h>

namespace util {

void OfferHugePages(void* block, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
    ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
}

} // namespace util
