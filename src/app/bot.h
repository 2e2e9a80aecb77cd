#pragma once
// Built-in players (--bot NAME). They act only through pointer presses on buttons and keys, as a
// person would: every press goes through the same routing as a real pointer, so a button that is
// hidden, covered or not interactable cannot be pressed.
//
// greedy (in a battle): every half second it presses the first interactable unit button in the
//   order archer, mage, commander, totem, then the lane kinds warrior, assassin, fairy in turn;
//   it collects a win, restarts after a loss and resumes a paused battle.
// campaign (from the menu): buys what it can afford in the order tower level, unit upgrades
//   (archer, warrior, commander, mage, totem, assassin, fairy), price reductions, then kings
//   (9, 3, 6, 7, 2, 1, 4, 8, 5 by usefulness) and selects the best owned king; then starts the next
//   level through the level selection and plays it like greedy; after a loss it returns to the
//   menu. It stops at a level limit or a battle count.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/runner.h"

namespace lk {

struct BotLimits {
  int max_level = 30;      // campaign: stop once this level is won
  int max_battles = 400;   // campaign: stop after this many battles
  double max_battle_seconds = 900;  // a battle running longer is abandoned as a loss
};

class Bot : public FrameHook {
 public:
  virtual nlohmann::json report() const = 0;
};

// Null with a reason for an unknown name.
std::unique_ptr<Bot> make_bot(const std::string& name, std::string& why, BotLimits limits = {});

}  // namespace lk
