/*
 * Marks a period's first hold, and lets got_through report it just once.
 */
#include "platform/backend/sqlite/held_period.h"

namespace lk::prefs_db {

bool HeldPeriod::in_period(Clock::time_point now) const {
  // Until a save gets through, the period has no time limit; afterwards it lasts kQuiet from the
  // last hold.
  return last_held_ && (last_save_held_ || now - *last_held_ < kQuiet);
}

bool HeldPeriod::found_held(Clock::time_point now) {
  const bool starts = !in_period(now);
  last_held_ = now;
  last_save_held_ = true;
  if (starts) owe_again_ = true;
  return starts;
}

bool HeldPeriod::got_through() {
  last_save_held_ = false;
  const bool again = owe_again_;
  owe_again_ = false;
  return again;
}

}  // namespace lk::prefs_db
