#include "util/thread_priority.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadPriority, RestoreGivesBackThePriorityFromBefore) {
    const int before = util::ThreadPriority::current();
    util::ThreadPriority priority;
    priority.lower();
    EXPECT_GE(util::ThreadPriority::current(), before);
    priority.restore();
    EXPECT_EQ(util::ThreadPriority::current(), before);
    priority.restore(); // a second restore changes nothing
    EXPECT_EQ(util::ThreadPriority::current(), before);
}

} // namespace
