#pragma once
// The amounts by which the player's money may change: the payouts and purchases the scene as it
// stands offers (prices bound to its buttons, the cost fields of the menu's keeper, the rewards of
// the battle, the adverts and the timed chest), and whether an observed change is one of them.
#include <cstdint>
#include <string>
#include <vector>

namespace lk {

class Engine;

struct KnownAmounts {
  std::vector<int64_t> payouts;    // added to the currency
  std::vector<int64_t> purchases;  // taken from it
};

// What the loaded scene can pay or charge in persistent currency now: the timed chest only once
// its countdown has run out, the menu's advert payout only while `advert_due` (an advert shown
// from this scene is about to give its outcome).
KnownAmounts currency_amounts(Engine& e, bool advert_due);

// Whether the currency's move from `before` to `after` is one known amount or two (a press and
// an advert's outcome may land in the same frame). Payouts saturate at 2,147,483,647. On false,
// `why` says what was seen.
bool currency_change_known(int64_t before, int64_t after, const KnownAmounts& known,
                           std::string& why);

// One frame of battle gold: the deaths of `dead` enemies (each paying its gold at most once),
// up to two triggers of the per-second income and up to two deployments at `prices`.
bool gold_change_known(int64_t before, int64_t after, const std::vector<int32_t>& dead,
                       int32_t per_second, const std::vector<int32_t>& prices, std::string& why);

}  // namespace lk
