#pragma once

#include "util/huge_pages.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace util {

// The allocator for arrays that grow to megabytes, such as a decoded picture or a picture file's
// bytes. Blocks of a huge page or more are aligned to huge pages and offered to the kernel's
// transparent huge pages, so that filling them takes one page fault per 2 MiB instead of one per
// 4 KiB; on a virtual machine those faults cost more than the decoding itself. Smaller blocks, and
// systems without huge pages, get ordinary memory.
template <typename T> class HugePageAllocator {
public:
    using value_type = T;

    static constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        const std::size_t bytes = count * sizeof(T);
        if (bytes < HugePageBytes) {
            return static_cast<T*>(::operator new (bytes, std::align_val_t{alignof(T)}));
        }
        void* block = ::operator new (bytes, std::align_val_t{HugePageBytes});
        OfferHugePages(block, bytes);
        return static_cast<T*>(block);
    }

    // An element made without a value is left unset, as a decoder writes every one before it is
    // read: growing a picture's array then costs no pass of zeros over it.
    template <typename U> void construct(U* at) noexcept(noexcept(U())) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    void deallocate(T* block, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        ::operator delete (block, bytes < HugePageBytes ? std::align_val_t{alignof(T)}
                                                        : std::align_val_t{HugePageBytes});
    }

    friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }
};

} // namespace util
