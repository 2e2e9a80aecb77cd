// When a save may wait for another process's lock and when the log says so, over one run of saves:
// one held period per stretch of collisions, however many saves got through between them.
#include <gtest/gtest.h>

#include "platform/backend/sqlite/held_period.h"

namespace lk::prefs_db {
namespace {

using Clock = HeldPeriod::Clock;
using std::chrono::milliseconds;

enum class Save { Held, Through };

struct Step {
  milliseconds at;
  Save save;
  bool may_wait;  // before the save
  bool says;      // the warning at Held, "saving again" at Through
};

constexpr milliseconds kQuiet = std::chrono::duration_cast<milliseconds>(HeldPeriod::kQuiet);

const Step kSteps[] = {
    {milliseconds(0), Save::Through, true, false},  // no period yet: nothing to say
    {milliseconds(10), Save::Held, true, true},     // the period starts
    {milliseconds(20), Save::Held, false, false},   // the last save found it held: only try
    {milliseconds(30), Save::Through, false, true},
    {milliseconds(40), Save::Held, false, false},  // held again soon after: the same period
    {milliseconds(50), Save::Through, false, false},
    {milliseconds(40) + kQuiet - milliseconds(1), Save::Through, false, false},
    {milliseconds(40) + kQuiet, Save::Held, true, true},  // quiet long enough: a new period
    // Held at every save, the period lasts however far apart the saves are.
    {milliseconds(40) + 5 * kQuiet, Save::Held, false, false},
    {milliseconds(40) + 9 * kQuiet, Save::Through, false, true},
    {milliseconds(40) + 11 * kQuiet, Save::Through, true, false},
};

TEST(HeldPeriodTest, OnePeriodPerStretchOfCollisions) {
  HeldPeriod period;
  const Clock::time_point start{};
  for (const Step& s : kSteps) {
    const Clock::time_point now = start + s.at;
    EXPECT_EQ(period.may_wait(now), s.may_wait) << "at " << s.at.count() << " ms";
    const bool says = s.save == Save::Held ? period.found_held(now) : period.got_through();
    EXPECT_EQ(says, s.says) << "at " << s.at.count() << " ms";
  }
}

}  // namespace
}  // namespace lk::prefs_db
