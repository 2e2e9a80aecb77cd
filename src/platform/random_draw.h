#pragma once
// Random bits mapped to a range by our own arithmetic. The standard distributions draw
// differently from one library to the next; a seed (and a recording) must mean the same run
// everywhere, so every draw of the game and its players goes through here.
#include <cstdint>

namespace lk {

// lo..hi, both ends included (lo when hi <= lo): the bits modulo the range's size. With 32 or 64
// random bits and the game's small ranges the bias is far below anything a run could show.
inline int draw_between(uint64_t bits, int lo, int hi) {
  if (hi <= lo) return lo;
  const uint64_t size = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>(bits % size));
}

}  // namespace lk
