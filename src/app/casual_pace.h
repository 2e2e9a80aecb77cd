#pragma once
// The casual player's own draws from the run's seed: when it next looks at the screen, whether
// that look goes wrong, and which of several things it picks. A seed gives the same player every
// time, on every platform (the draws go through our own arithmetic).
#include <cstdint>
#include <random>

namespace lk {

class CasualPace {
 public:
  static constexpr int kMinGapMs = 700;   // the quickest a person follows one press with another
  static constexpr int kMaxGapMs = 1500;  // the slowest, still paying attention
  static constexpr int kSlipPercent = 20;

  explicit CasualPace(uint64_t seed);
  // Game seconds until the next decision, 0.7..1.5.
  double next_gap();
  // This decision goes wrong: a random unit button, or a press that does nothing useful.
  bool slip();
  // One of n choices, 0..n-1.
  int pick(int n);

 private:
  std::mt19937_64 rng_;
};

}  // namespace lk
