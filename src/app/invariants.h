#pragma once
// Watches the game state after every frame, whoever plays, and records every broken rule of
// sound play: time stands still only under the pause panel and always does there, progress and
// best stars never go backwards, money moves only by known payouts and purchases and never wraps,
// a battle pays at most once and only after its win, caps hold, projectiles come back to their
// pools, the enemy count stays at 0 or above and the game logs no error.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/known_amounts.h"
#include "platform/math.h"

namespace lk {

class Engine;
class GameObject;

struct Violation {
  uint64_t seed = 0;
  uint64_t frame = 0;
  std::string invariant;
  std::string detail;
};

class InvariantChecker {
 public:
  // With `clear_log` the checker empties the engine's log once read, so a long run keeps no lines.
  explicit InvariantChecker(uint64_t seed, bool clear_log = false)
      : seed_(seed), clear_log_(clear_log) {}

  // The names checked, in report order.
  static const std::vector<std::string>& names();

  // Call after every frame. The first call only takes the starting state.
  void check(Engine& e);

  const std::vector<Violation>& violations() const { return violations_; }
  // All broken checks, also those past the per-invariant report limit.
  int64_t count() const { return count_; }

  // Each invariant reports at most this many violations per run (a frozen clock would otherwise
  // fill the report with one line per frame).
  static constexpr int kReportLimit = 20;
  // Seconds of game time a pool clone may stay out.
  static constexpr double kPoolReturnSeconds = 20;

 private:
  struct Clone {
    double launched = 0;
    Vec3 position;
    bool reported = false;
  };

  void report(Engine& e, const char* invariant, std::string detail);
  void check_time(Engine& e, bool paused);
  void check_paused_time(Engine& e, bool paused);
  void check_battle_payout(Engine& e, bool new_scene, bool reset);
  void check_progress(Engine& e, bool reset);
  void check_stars(Engine& e, bool reset);
  void check_currency(Engine& e, bool reset);
  void check_battle(Engine& e, bool new_scene);
  void check_pools(Engine& e, bool new_scene);
  void check_log(Engine& e);
  void track_advert(Engine& e, uint64_t scene);
  uint64_t scene_key(Engine& e) const;

  uint64_t seed_;
  bool clear_log_;
  bool started_ = false;
  std::vector<Violation> violations_;
  std::map<std::string, int> reported_;
  int64_t count_ = 0;

  uint64_t scene_ = 0;
  double time_ = 0;
  bool paused_ = false;
  bool frozen_reported_ = false;
  bool running_reported_ = false;
  bool won_ = false;          // the battle's win panel showed at the last check
  bool battle_paid_ = false;  // the battle has raised the currency
  size_t pref_entries_ = 0;
  int32_t level_ = 1;
  std::vector<int> stars_;  // best rating by level, as last seen
  int32_t currency_ = 0;
  KnownAmounts amounts_;
  uint64_t advert_scene_ = 0;  // the scene an advert under way was shown from, or 0
  bool in_battle_ = false;
  int32_t gold_ = 0;
  bool caps_reported_ = false;
  bool count_reported_ = false;
  std::map<uint64_t, int32_t> enemies_;  // living enemies (by handle) and their death's gold
  std::map<const GameObject*, Clone> clones_;
  size_t log_seen_ = 0;
};

}  // namespace lk
