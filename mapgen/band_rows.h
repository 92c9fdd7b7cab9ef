#pragma once

#include <cstddef>

namespace mapgen {

// A written document scans its picture in bands of rows and reports its progress after each; a band
// makes about this much text at most.
inline constexpr std::size_t BandBytes = std::size_t{4} << 20;

// When two threads share the scan of a band, each takes a few rows at a time, a turn, that make
// about this much text at most: enough that handing the turn over costs little beside writing it,
// also when another program keeps a processor busy; little enough to stay in the processors'
// shared cache; at most half a band, so that both threads have a turn in every band.
inline constexpr std::size_t TurnBytes = std::size_t{2} << 20;
static_assert(2 * TurnBytes <= BandBytes);

// The rows of one band for a picture `width` pixels wide: as many as keep a band's text within
// BandBytes, at least one.
int BandRows(int width);
// The rows of one turn, as many as keep its text within TurnBytes, at least one.
int TurnRows(int width);

} // namespace mapgen
