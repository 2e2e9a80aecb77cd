/*
 * Lists the amounts the current scene could add to or take from the player's money, then tests
 * whether an observed change can be built from such amounts. currency_amounts fills the two lists
 * that currency_change_known tries singly and in pairs, while gold_change_known builds its own
 * sums from deaths, income and prices. Both tests accept an unchanged balance at once, compute in
 * 64 bits so that their own sums do not wrap at the int32 limit, and write `why` just before
 * returning false.
 */
#include "app/known_amounts.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "battle/level_manager.h"
#include "menus/ads_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "progression/add_listener.h"
#include "progression/settings.h"
#include "progression/timer.h"

namespace lk {

namespace {

constexpr int64_t kMax = INT32_MAX;

// Behaviours of a class in the scene, shown or not.
template <class T>
std::vector<T*> every(Engine& e) {
  // A class without type information gives an empty list, and objects already being destroyed are
  // left out, so callers need no checks of their own.
  std::vector<T*> out;
  const TypeInfo* t = type_of<T>();
  if (!t) return out;
  for (Behaviour* b : e.instances(*t))
    if (b && !b->state().destroying) out.push_back(static_cast<T*>(b));
  return out;
}

// The int arguments of every button binding that calls `op`, or an op of that prefix.
void button_prices(Engine& e, std::string_view prefix, std::vector<int64_t>& out) {
  for (Button* b : every<Button>(e))
    for (const Binding& bind : b->onClick)
      if (bind.op && std::string_view(bind.op->name).starts_with(prefix)) out.push_back(bind.arg.i);
}

// Lists each cost at its three multiples: an upgrade price of 100 gives 100, 300 and 600, a
// LOWERIG price of 100 gives 100, 200 and 400. The 64-bit multiplier keeps the product from
// overflowing.
void menu_purchases(const Settings& s, std::vector<int64_t>& out) {
  for (int32_t cost :
       {s.ArcheryUPGRADEPRICE, s.AssasinUPGRADEPRICE, s.WarriorUPGRADEPRICE,
        s.CommanderUPGRADEPRICE, s.MageUPGRADEPRICE, s.FairyUPGRADEPRICE, s.TotemUPGRADEPRICE})
    for (int64_t times : {1, 3, 6}) out.push_back(times * cost);
  for (int32_t cost : {s.ArcheryLOWERIGPRICE, s.AssasinLOWERIGPRICE, s.WarriorLOWERIGPRICE,
                       s.CommanderLOWERIGPRICE})
    for (int64_t times : {1, 2, 4}) out.push_back(times * cost);
}

// before + payout, saturated as the game must.
int64_t paid(int64_t before, int64_t payout) {
  // A balance of 2147483600 with a payout of 100 stops at 2147483647.
  return std::min(kMax, before + payout);
}

}  // namespace

KnownAmounts currency_amounts(Engine& e, bool advert_due) {
  KnownAmounts k;
  if (Settings* s = Settings::Instance()) menu_purchases(*s, k.purchases);
  button_prices(e, "towerLevelUPGRADE", k.purchases);
  button_prices(e, "PurchaseKRAL", k.purchases);
  if (advert_due)
    for (AdsManager* a : every<AdsManager>(e))
      if (a->isMainmenu) k.payouts.push_back(a->odul);
  if (!Timer::timerIsRunning)
    for (addlistener* a : every<addlistener>(e)) k.payouts.push_back(a->odul);
  // The reward is listed as long as a battle exists, whatever its state.
  if (LevelManager* lm = LevelManager::Instance()) k.payouts.push_back(lm->reward);
  return k;
}

bool currency_change_known(int64_t before, int64_t after, const KnownAmounts& known,
                           std::string& why) {
  if (before == after) return true;
  // Every single and double step: payouts add (saturating), purchases take.
  std::vector<int64_t> steps;
  for (int64_t p : known.payouts) steps.push_back(p);
  for (int64_t c : known.purchases) steps.push_back(-c);
  // Payouts and purchases share one signed list, so the sign decides whether the cap applies.
  auto apply = [](int64_t from, int64_t step) {
    return step >= 0 ? paid(from, step) : from + step;
  };
  bool overflow = false;
  for (size_t i = 0; i < steps.size(); ++i) {
    int64_t once = apply(before, steps[i]);
    if (once == after) return true;
    if (steps[i] > 0 && before + steps[i] > kMax) overflow = true;
    // Starting at i lets the same amount count twice, as with two equal purchases in one frame.
    // Payouts stand first in the list, so a mixed pair applies the payout before the purchase.
    for (size_t j = i; j < steps.size(); ++j)
      if (apply(once, steps[j]) == after) return true;
  }
  why = std::to_string(before) + " -> " + std::to_string(after) + " (change " +
        std::to_string(after - before) + ")";
  if (overflow && after < before)
    why += ": wrapped past 2147483647";
  else
    why += ": no known payout or purchase";
  return false;
}

bool gold_change_known(int64_t before, int64_t after, const std::vector<int32_t>& dead,
                       int32_t per_second, const std::vector<int32_t>& prices, std::string& why) {
  if (before == after) return true;
  // Every sum of a subset of the deaths' gold (each death pays once).
  std::vector<int64_t> sums{0};
  for (int32_t g : dead) {
    // The size is taken before the loop appends, so a death is added once to each earlier sum.
    // Deaths of 5, 5 and 10 give 0, 5, 10, 15 and 20 once duplicates are dropped; the 4096 limit
    // bounds the work when many die together.
    size_t n = sums.size();
    for (size_t i = 0; i < n && sums.size() < 4096; ++i) sums.push_back(sums[i] + g);
    std::sort(sums.begin(), sums.end());
    sums.erase(std::unique(sums.begin(), sums.end()), sums.end());
  }
  // Zero, one or two deployments, the same unit twice included: prices 30 and 50 give 0, 30, 60,
  // 80, 50 and 100.
  std::vector<int64_t> spends{0};
  for (size_t i = 0; i < prices.size(); ++i) {
    spends.push_back(prices[i]);
    for (size_t j = i; j < prices.size(); ++j) spends.push_back(int64_t{prices[i]} + prices[j]);
  }
  const int64_t delta = after - before;
  // One death worth 10, one tick of 5 and a deployment at 30 explain a change of -15.
  for (int64_t s : sums)
    for (int64_t ticks = 0; ticks <= 2; ++ticks)
      for (int64_t spend : spends)
        if (s + ticks * per_second - spend == delta) return true;
  why = std::to_string(before) + " -> " + std::to_string(after) + " (change " +
        std::to_string(delta) + ") with " + std::to_string(dead.size()) +
        " enemy deaths: no known payout or purchase";
  return false;
}

}  // namespace lk
