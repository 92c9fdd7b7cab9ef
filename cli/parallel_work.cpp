#include "cli/parallel_work.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

namespace cli {

namespace {

unsigned ThreadsFor(std::size_t count, unsigned threads) {
    return static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), count));
}

// The pieces of one worker: one is written while the next is made.
struct Lane {
    std::array<TextBuffer, 2> texts;
    std::counting_semaphore<> free{2};
    std::counting_semaphore<> ready{0};
    std::exception_ptr failure;
};

} // namespace

void ForEachInParallel(std::size_t count, unsigned threads,
                       const std::function<void(unsigned worker, std::size_t index)>& work) {
    threads = ThreadsFor(count, threads);
    std::vector<std::exception_ptr> failures(threads);
    auto run = [&](unsigned worker) {
        try {
            for (std::size_t index = worker; index < count; index += threads) {
                work(worker, index);
            }
        } catch (...) {
            failures[worker] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> workers;
        for (unsigned worker = 1; worker < threads; ++worker) {
            workers.emplace_back(run, worker);
        }
        run(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

void WritePiecesInOrder(
    std::size_t count, unsigned threads,
    const std::function<void(unsigned worker, std::size_t piece, TextBuffer& text)>& make,
    const std::function<void(std::string_view text)>& write) {
    threads = ThreadsFor(count, threads);
    if (threads <= 1) {
        TextBuffer text;
        for (std::size_t piece = 0; piece < count; ++piece) {
            text.clear();
            make(0, piece, text);
            write(text.view());
        }
        return;
    }
    const auto lanes = std::make_unique<Lane[]>(threads);
    std::atomic<bool> stop{false};
    std::vector<std::jthread> workers;
    try {
        for (unsigned worker = 0; worker < threads; ++worker) {
            workers.emplace_back([&, worker] {
                Lane& lane = lanes[worker];
                std::size_t round = 0;
                for (std::size_t piece = worker; piece < count; piece += threads, ++round) {
                    lane.free.acquire();
                    if (stop) {
                        return;
                    }
                    TextBuffer& text = lane.texts[round % 2];
                    text.clear();
                    try {
                        make(worker, piece, text);
                    } catch (...) {
                        lane.failure = std::current_exception();
                        lane.ready.release();
                        return;
                    }
                    lane.ready.release();
                }
            });
        }
        for (std::size_t piece = 0; piece < count; ++piece) {
            Lane& lane = lanes[piece % threads];
            lane.ready.acquire();
            if (lane.failure) {
                std::rethrow_exception(lane.failure);
            }
            write(lane.texts[piece / threads % 2].view());
            lane.free.release();
        }
    } catch (...) {
        // Wakes the workers that wait for a free text; each stops before its next piece.
        stop = true;
        for (unsigned worker = 0; worker < threads; ++worker) {
            lanes[worker].free.release();
        }
        workers.clear();
        throw;
    }
}

} // namespace cli
