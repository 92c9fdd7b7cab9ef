#include "cli/parallel_work.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

namespace {

unsigned ThreadsFor(std::size_t count, unsigned threads) {
    return static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), count));
}

// The pieces of one worker: one is written while the next is made. A mutex and condition
// variable hand them over rather than std::counting_semaphore, whose waits in GCC 12's library
// can miss a release and sleep forever.
struct Lane {
    std::array<TextBuffer, 2> texts;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t made = 0;    // pieces the worker has finished
    std::size_t written = 0; // pieces handed to `write`
    bool stop = false;
    std::exception_ptr failure;

    // For the worker: waits until one of the two texts is free; false when the work stops.
    bool waitForFreeText() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || made - written < texts.size(); });
        return !stop;
    }

    void finishPiece(std::exception_ptr pieceFailure = nullptr) {
        {
            std::lock_guard lock(mutex);
            failure = std::move(pieceFailure);
            ++made;
        }
        changed.notify_all();
    }

    // For the writer: waits until the worker's next piece is made.
    void waitForPiece() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return made > written; });
        if (failure && written + 1 == made) { // the worker's last piece is the one that failed
            std::rethrow_exception(failure);
        }
    }

    void releasePiece() {
        {
            std::lock_guard lock(mutex);
            ++written;
        }
        changed.notify_all();
    }

    void stopWork() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
    }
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
    std::vector<std::jthread> workers;
    try {
        for (unsigned worker = 0; worker < threads; ++worker) {
            workers.emplace_back([&, worker] {
                Lane& lane = lanes[worker];
                std::size_t round = 0;
                for (std::size_t piece = worker; piece < count; piece += threads, ++round) {
                    if (!lane.waitForFreeText()) {
                        return;
                    }
                    TextBuffer& text = lane.texts[round % 2];
                    text.clear();
                    try {
                        make(worker, piece, text);
                    } catch (...) {
                        lane.finishPiece(std::current_exception());
                        return;
                    }
                    lane.finishPiece();
                }
            });
        }
        for (std::size_t piece = 0; piece < count; ++piece) {
            Lane& lane = lanes[piece % threads];
            lane.waitForPiece();
            write(lane.texts[piece / threads % 2].view());
            lane.releasePiece();
        }
    } catch (...) {
        // Wakes the workers that wait for a free text; each stops before its next piece.
        for (unsigned worker = 0; worker < threads; ++worker) {
            lanes[worker].stopWork();
        }
        workers.clear();
        throw;
    }
}

} // namespace cli
