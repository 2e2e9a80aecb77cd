#pragma once
// Stored values come from a file anyone can edit. One below what the game can play with (a price
// below 0 would pay gold, a next level below 1 would lock every level) is read as the lowest it
// can play with, and a warning names the key, so the correction is never silent.
#include <cstdint>

namespace lk {

class Log;
class PrefStore;

// The int stored under `key` (`fallback` when missing), raised to `lowest` when below it.
int32_t stored_at_least(const PrefStore& prefs, Log& log, const char* key, int32_t fallback,
                        int32_t lowest);

}  // namespace lk
