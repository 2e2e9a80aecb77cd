#include "app/casual_pace.h"

#include "platform/random_draw.h"

namespace lk {

// Its own stream: the game's draws and the monkey's are not disturbed by the player's.
CasualPace::CasualPace(uint64_t seed) : rng_(seed * 0x9e3779b97f4a7c15ull + 0x63617375616cull) {}

double CasualPace::next_gap() {
  return draw_between(rng_(), kMinGapMs, kMaxGapMs) / 1000.0;
}

bool CasualPace::slip() {
  return draw_between(rng_(), 0, 99) < kSlipPercent;
}

int CasualPace::pick(int n) {
  return draw_between(rng_(), 0, n - 1);
}

}  // namespace lk
