#pragma once
// Built-in players (--bot NAME). They act only through pointer presses on buttons and keys, as a
// person would: every press goes through the same routing as a real pointer, so a button that is
// hidden, covered or not interactable cannot be pressed.
//
// greedy (in a battle): every half second it presses the first interactable unit button in the
//   order archer, mage, commander, totem; failing those, the lane kinds warrior, assassin and
//   fairy take turns (it waits for the gold of the kind whose turn it is). It collects a win,
//   restarts after a loss and resumes a paused battle.
// campaign (from the menu): claims the free-gems chest when it shows, then buys its shopping
//   list strictly in order, saving for the first item not yet bought: tower levels up to 4, every
//   unit kind to level 2 (archer, warrior, commander, mage, totem, assassin, fairy), tower levels
//   up to 6, every kind to level 3, tower levels up to 9, king 3, every kind to level 4, king 9,
//   the four price reductions, then kings 6, 7, 2, 4, 8, 5; it selects the best king it owns
//   (9, 3, 6, 7, 2 in that order). Then it starts the next level through the level selection and
//   plays it like greedy, watching the win panel's advert to double the reward before it
//   collects; after a loss it returns to the menu to shop. It stops at a level limit or a battle
//   count.
// casual (from the menu): the campaign player at a person's pace. It looks once every 0.7-1.5 s
//   of game time (its own draws from the run's seed, app/casual_pace.h); one look in five goes
//   wrong, pressing a unit button at random (wasted when that button cannot take it). In battle
//   it shares the tower's slots between archers and mages, then commanders and the totem, then
//   the lane kinds in turn. It watches no advert unless told (":ads"), and shops in the order
//   ":shop=value" (the campaign list, saving for the next item) or ":shop=cheapest" (whatever
//   affordable item costs least).
// Every player but the monkey takes ":roster=KIND,KIND" after its name: it deploys only those
//   kinds (archer, warrior, assassin, commander, mage, fairy, totem).
// monkey: random presses from the menu on, for as long as the run lasts (app/monkey.h).
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/runner.h"

namespace lk {

struct BotLimits {
  int max_level = 30;               // campaign: stop once this level is won
  int max_battles = 400;            // campaign: stop after this many battles
  double max_battle_seconds = 900;  // a battle running longer is abandoned as a loss
};

// What a name such as "casual:shop=cheapest:roster=archer,mage:ads" asks for.
struct BotStyle {
  std::string base;                 // greedy, campaign, casual, monkey
  std::string shop = "value";       // casual: value | cheapest
  std::vector<std::string> roster;  // the kinds it deploys; empty: all
  bool ads = false;                 // casual: watches the win panel's advert
};

// Null with a reason for an unknown player, shop order or unit kind.
std::optional<BotStyle> parse_bot_name(const std::string& name, std::string& why);
// The name parse_bot_name reads back.
std::string bot_name(const BotStyle& style);

class Bot : public FrameHook {
 public:
  virtual nlohmann::json report() const = 0;
};

// Null with a reason for an unknown name.
std::unique_ptr<Bot> make_bot(const std::string& name, std::string& why, BotLimits limits = {});

}  // namespace lk
