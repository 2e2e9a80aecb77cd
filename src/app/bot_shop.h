#pragma once
// What the built-in players buy between battles, read from the market's own buttons and the
// saved profile: the shopping list in the campaign player's order of value, and the prices it
// reads off buttons of closed panels.
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class Engine;

struct Want {
  std::string op;      // the purchase button's call
  const char* opener;  // the button that opens its panel
  int cost;            // gems; negative when nothing is left to buy there
};

// Early tower levels, first upgrades, the strongest kings, then everything else.
std::vector<Want> shopping_list(Engine& e);
// The same items, cheapest first (equal prices keep the list's order).
std::vector<Want> cheapest_first(std::vector<Want> list);
// The best king owned (9, 3, 6, 7, 2 in that order), 1 when none.
int best_owned_king(Engine& e);

}  // namespace lk
