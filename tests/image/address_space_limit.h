#pragma once

#include <cstdint>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace imagetest {

// Sanitizers reserve terabytes of address space for themselves, so a limit on it cannot be set
// under them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSpaceCanBeLimited = false;
#elif defined(__has_feature)
inline constexpr bool AddressSpaceCanBeLimited = !__has_feature(address_sanitizer);
#else
inline constexpr bool AddressSpaceCanBeLimited = true;
#endif

// While alive, the process may map at most `extra` bytes more than it has mapped now: a larger
// allocation throws std::bad_alloc. This tells code that refuses a large picture before taking
// its memory from code that takes the memory first.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::uint64_t extra) {
        ::getrlimit(RLIMIT_AS, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = MappedBytes() + extra;
        ::setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &m_old); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    static std::uint64_t MappedBytes() {
        std::uint64_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    }

    rlimit m_old{};
};

} // namespace imagetest
