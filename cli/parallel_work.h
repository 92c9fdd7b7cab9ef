#pragma once

#include "cli/text_buffer.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace cli {

// Calls `work(worker, index)` for every index below `count` on up to `threads` threads, each
// numbered by `worker` from 0, whose calls come in increasing order of index. The first failure
// is thrown once every thread has stopped.
void ForEachInParallel(std::size_t count, unsigned threads,
                       const std::function<void(unsigned worker, std::size_t index)>& work);

// Makes `count` pieces of text on up to `threads` threads and hands each to `write` in order of
// number while later ones are made: `make(worker, piece, text)` writes piece `piece` into the
// empty `text`; each worker's calls come in increasing order of piece. A failure of either ends
// the work and is thrown once every thread has stopped.
void WritePiecesInOrder(
    std::size_t count, unsigned threads,
    const std::function<void(unsigned worker, std::size_t piece, TextBuffer& text)>& make,
    const std::function<void(std::string_view text)>& write);

} // namespace cli
