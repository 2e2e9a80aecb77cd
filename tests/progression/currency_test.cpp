// The persistent currency: every payer reads the stored balance and writes it back with the menu's
// copy, and no payout wraps past the largest balance.
#include "progression/currency.h"

#include <gtest/gtest.h>

#include <climits>

#include "menus/ads_manager.h"
#include "progression/add_listener.h"
#include "progression/menu_world.h"
#include "progression/settings.h"
#include "progression/timer.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

TEST(Currency, ChangesStartFromTheStoredBalanceAndSaturate) {
  struct Case {
    int32_t stored;
    int64_t amount;
    int32_t after;
  };
  for (const Case c :
       {Case{100, 50, 150}, Case{INT_MAX - 10, 100, INT_MAX}, Case{INT_MAX, 1, INT_MAX},
        Case{100, -150, -50}, Case{INT_MIN + 5, -10, INT_MIN}}) {
    MenuWorld w;
    w.prefs().set_int(keys::myCurrency, c.stored);
    Settings::myCurrency = 7;  // a stale copy plays no part
    EXPECT_EQ(change_currency(w.prefs(), c.amount), c.after) << c.stored << " + " << c.amount;
    EXPECT_EQ(w.prefs().get_int(keys::myCurrency), c.after);
    EXPECT_EQ(Settings::myCurrency, c.after);
  }
  EXPECT_EQ(saturating_add(INT_MAX - 1, 5), INT_MAX);
}

TEST(Currency, AClaimAndAMenuAdvertNearTheTopStopAtTheLargestBalance) {
  MenuWorld w;
  w.prefs().set_int(keys::myCurrency, INT_MAX - 60);
  w.start_menu();
  Timer::timerIsRunning = false;
  w.get<addlistener>().CLAIMREWARD();  // odul 100
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), INT_MAX);
  w.prefs().set_int(keys::myCurrency, INT_MAX - 20);
  w.get<AdsManager>().on_ads_finished("rewardedVideo", AdResult::Finished);  // odul 50
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), INT_MAX);
  EXPECT_EQ(Settings::myCurrency, INT_MAX);
  w.frames(1);
  EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, std::to_string(INT_MAX));
}

}  // namespace
}  // namespace lk::test
