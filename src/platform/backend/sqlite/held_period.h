#pragma once
// Another process holding the store's file (a second copy of the game saving often): when a save
// may wait for the lock and when the log says so. A held period starts at a save that finds the
// file held and ends once saves have gone through for kQuiet with none found held. Within it the
// warning is said once, "saving again" once, and no save waits: each only tries.
#include <chrono>
#include <optional>

namespace lk::prefs_db {

class HeldPeriod {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kQuiet = std::chrono::seconds(10);

  // Whether a save at `now` may wait for the lock: only outside a held period.
  bool may_wait(Clock::time_point now) const { return !in_period(now); }
  // A save (or the open) found the file held. True when that starts a period: say so.
  bool found_held(Clock::time_point now);
  // A save got through. True for the first since the period's warning: say it saves again.
  bool got_through();

 private:
  bool in_period(Clock::time_point now) const;

  std::optional<Clock::time_point> last_held_;
  bool last_save_held_ = false;
  bool owe_again_ = false;
};

}  // namespace lk::prefs_db
