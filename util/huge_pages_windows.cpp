/*
 * Does nothing, so blocks keep the memory they already have.
 */
#include "util/huge_pages.h"

namespace util {

void OfferHugePages(void*, std::size_t) noexcept {}

} // namespace util
