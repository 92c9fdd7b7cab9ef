#include "util/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Lowest = 19;

// Sets the soft RLIMIT_NICE for as long as it lives, which a normal user may do up to the hard
// limit.
class NiceLimit {
public:
    explicit NiceLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NICE, &m_before);
        rlimit limit = m_before;
        limit.rlim_cur = soft;
        m_set = ::setrlimit(RLIMIT_NICE, &limit) == 0;
    }
    ~NiceLimit() { ::setrlimit(RLIMIT_NICE, &m_before); }
    NiceLimit(const NiceLimit&) = delete;
    NiceLimit& operator=(const NiceLimit&) = delete;

    bool set() const { return m_set; }
    static rlim_t hard() {
        rlimit limit{};
        ::getrlimit(RLIMIT_NICE, &limit);
        return limit.rlim_max;
    }

private:
    rlimit m_before{};
    bool m_set = false;
};

// The process may set the priority from before again: root, or a user whose RLIMIT_NICE reaches
// it. ctest runs these cases once more as a normal user with the limit raised.
TEST(ThreadPriority, LowersToTheLowestAndGivesBackThePriorityFromBefore) {
    const int before = util::ThreadPriority::current();
    if (before >= Lowest) {
        GTEST_SKIP() << "the tests already run at the lowest priority";
    }
    const NiceLimit limit(NiceLimit::hard());
    const rlim_t ceiling = NiceLimit::hard() == RLIM_INFINITY ? 40 : NiceLimit::hard();
    if (::geteuid() != 0 && 20 - static_cast<long>(ceiling) > before) {
        GTEST_SKIP() << "RLIMIT_NICE does not let this user raise the priority again";
    }
    util::ThreadPriority priority;
    priority.lower();
    EXPECT_EQ(util::ThreadPriority::current(), Lowest);
    priority.restore();
    EXPECT_EQ(util::ThreadPriority::current(), before);
    priority.restore(); // a second restore changes nothing
    EXPECT_EQ(util::ThreadPriority::current(), before);
}

TEST(ThreadPriority, StaysWhenItCouldNotBeRaisedAgain) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may always raise its priority again";
    }
    const int before = util::ThreadPriority::current();
    const NiceLimit limit(0);
    ASSERT_TRUE(limit.set());
    util::ThreadPriority priority;
    priority.lower();
    EXPECT_EQ(util::ThreadPriority::current(), before);
    priority.restore();
    EXPECT_EQ(util::ThreadPriority::current(), before);
}

} // namespace
