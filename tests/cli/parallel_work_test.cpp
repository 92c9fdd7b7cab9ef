/*
 * Checks the two helpers that spread work over threads: one makes pieces of text in parallel and
 * hands them to a writer in order, the other runs a function once for each index. The text written
 * must not depend on the number of threads. A failure while making, writing or running a part has
 * to come out of the call as an exception.
 */
#include "cli/parallel_work.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using cli::TextBuffer;

// The string is appended to without a lock, so the pieces have to be handed over one at a time.
std::string Written(std::size_t count, unsigned threads) {
    std::string all;
    cli::WritePiecesInOrder(
        count, threads,
        [](unsigned, std::size_t piece, TextBuffer& text) { text.number(piece) << ','; },
        [&](std::string_view text) { all += text; });
    return all;
}

TEST(WritePiecesInOrderTest, EveryPieceIsWrittenOnceInOrderWhateverTheThreads) {
    std::string expected;
    for (std::size_t piece = 0; piece < 1000; ++piece) {
        expected += std::to_string(piece) + ",";
    }
    // 1000 does not divide evenly by 3 or 7, so the threads cannot all get equal shares.
    for (unsigned threads : {1u, 2u, 3u, 7u}) {
        EXPECT_EQ(Written(1000, threads), expected) << threads << " threads";
    }
    EXPECT_EQ(Written(0, 4), "");
}

// A failure on either side ends the work and reaches the caller; nothing waits forever.
TEST(WritePiecesInOrderTest, AFailureInMakingOrWritingIsThrownOnce) {
    for (unsigned threads : {1u, 2u, 4u}) {
        std::size_t writes = 0;
        EXPECT_THROW(cli::WritePiecesInOrder(
                         500, threads,
                         [](unsigned, std::size_t piece, TextBuffer& text) {
                             if (piece == 123) {
                                 throw std::runtime_error("made badly");
                             }
                             text << 'x';
                         },
                         [&](std::string_view) { ++writes; }),
                     std::runtime_error);
        // Pieces 0 to 122 come before the failing one and are each written in a call of their own;
        // later pieces must not be written even if already made.
        EXPECT_EQ(writes, 123u) << threads << " threads";

        writes = 0;
        EXPECT_THROW(cli::WritePiecesInOrder(
                         500, threads, [](unsigned, std::size_t, TextBuffer& text) { text << 'x'; },
                         [&](std::string_view) {
                             if (++writes == 40) {
                                 throw std::runtime_error("disk full");
                             }
                         }),
                     std::runtime_error);
        // The 40th write is counted before it throws, and no write may follow it.
        EXPECT_EQ(writes, 40u) << threads << " threads";
    }
}

TEST(ForEachInParallelTest, EveryIndexRunsOnceAndAFailureIsThrownAfterAllStop) {
    std::vector<int> seen(777, 0);
    // Each index has an element to itself, so the counts need no lock; an index skipped or run
    // twice leaves something other than 1.
    cli::ForEachInParallel(seen.size(), 3, [&](unsigned, std::size_t index) { ++seen[index]; });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 777);

    EXPECT_THROW(cli::ForEachInParallel(100, 2,
                                        [](unsigned, std::size_t index) {
                                            if (index == 51) {
                                                throw std::runtime_error("bad part");
                                            }
                                        }),
                 std::runtime_error);
}

} // namespace
