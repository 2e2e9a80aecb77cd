#include "app/bot.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/bot_shop.h"
#include "app/casual_pace.h"
#include "app/monkey.h"
#include "app/presser.h"
#include "battle/level_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk {

namespace {

using json = nlohmann::json;

struct BattleStats {
  int level = 0;
  bool won = false;
  bool finished = false;
  double start = 0, seconds = 0;
  int64_t gold_earned = 0, gold_spent = 0;
  int reward = 0;
  std::map<std::string, int> deployed;
  // The profile as the battle began, and the win's stars and tower health.
  int gems = 0, upgrades = 0, stars = 0;
  double tower_left = 0;
  json to_json() const {
    return {{"level", level},
            {"won", won},
            {"seconds", seconds},
            {"goldEarned", gold_earned},
            {"goldSpent", gold_spent},
            {"deployed", deployed},
            {"reward", reward},
            {"gems", gems},
            {"upgrades", upgrades},
            {"stars", stars},
            {"towerHealthLeft", tower_left}};
  }
};

// Array order is priority: a deploying look tries these from the left and stops at the first press
// that works.
constexpr std::array<const char*, 4> kTowerKinds{"SpawnArcher1", "SpawnMage1", "SpawnCommander1",
                                                 "SpawnTotem"};
constexpr std::array<const char*, 3> kLaneKinds{"SpawnWarrior", "SpawnAssasin", "SpawnFairy"};

// Fairy is the fallback for whatever op is not listed above it, so a new deployable kind needs its
// own line here.
const char* kind_name(std::string_view op) {
  if (op == "SpawnArcher1") return "archer";
  if (op == "SpawnMage1") return "mage";
  if (op == "SpawnCommander1") return "commander";
  if (op == "SpawnTotem") return "totem";
  if (op == "SpawnWarrior") return "warrior";
  if (op == "SpawnAssasin") return "assassin";
  return "fairy";
}

// Purchases a profile holds: tower levels, unit levels and price reductions past the first, and
// kings besides the first.
int upgrades_owned(PrefStore& p) {
  int n = p.get_int(keys::TowerLevel, 1) - 1;
  for (const char* k : {keys::ArcherLevel, keys::warriorLevel, keys::assasinLevel,
                        keys::commanderLevel, keys::MageLevel, keys::FairyLevel, keys::totemLevel})
    n += std::max(0, p.get_int(k, 1) - 1);
  for (const char* k : {keys::archeryPriceRank, keys::warriorPriceRank, keys::assasinPriceRank,
                        keys::commanderPriceRank})
    n += std::max(0, p.get_int(k, 1) - 1);
  for (int k = 2; k <= 9; ++k) n += p.get_int(keys::kral[k], 0) == 1 ? 1 : 0;
  return n;
}

class GreedyBot : public Bot {
 public:
  GreedyBot(BotLimits limits, BotStyle style)
      : limits_(limits),
        style_(std::move(style)),
        campaign_(style_.base != "greedy"),
        casual_(style_.base == "casual"),
        ads_(!casual_ || style_.ads) {}

  void before_frame(Engine& e) override {
    if (finished_) return;
    if (e.frame() % 6 != 0) return;  // a person's pace: ten looks a second
    if (casual_ && !look_now(e)) return;
    Presser p(e);
    if (LevelManager* lm = LevelManager::Instance())
      battle(e, p, *lm);
    else if (campaign_ && Settings::Instance())
      menu(e, p);
  }
  bool finished(Engine&) const override { return finished_; }

  json report() const override {
    json battles = json::array();
    for (auto& b : battles_) battles.push_back(b.to_json());
    json out{{"battles", battles}, {"curve", curve_}};
    return out;
  }

 private:
  // The casual player's next look is due (on the real clock: a pause does not stop a person).
  bool look_now(Engine& e) {
    if (!pace_) pace_.emplace(e.config().seed);
    if (e.unscaled_time() < next_look_) return false;
    next_look_ = e.unscaled_time() + pace_->next_gap();
    return true;
  }

  void battle(Engine& e, Presser& p, LevelManager& lm) {
    if (!in_battle_ || e.scene_index() != current_.level) start_battle(e, lm);
    track_gold(lm);
    if (e.time_scale() == 0) {
      p.press("CONTINUE");
      return;
    }
    bool won = lm.WINPANEL && lm.WINPANEL->active_in_hierarchy();
    bool lost = lm.LOSEPANEL && lm.LOSEPANEL->active_in_hierarchy();
    double elapsed = e.time() - current_.start;
    if ((won || lost) && !current_.finished) {
      current_.finished = true;
      current_.won = won;
      current_.seconds = elapsed;
      current_.reward = won ? lm.reward : 0;
      current_.stars = won ? lm.earned_stars() : 0;
      current_.tower_left = won ? lm.tower_health_left() : 0;
    }
    if (won) {
      // The rewarded advert on the win panel doubles the reward; its button hides once the
      // advert's outcome arrives.
      if (ads_ && !advert_asked_ && p.press("ShowRewardedVideo")) {
        advert_asked_ = true;
        return;
      }
      if (advert_asked_ && p.reachable("ShowRewardedVideo") &&
          e.time() - current_.start < limits_.max_battle_seconds)
        return;
      if (p.press("EarnRewards")) {
        current_.reward = lm.reward;  // what collecting pays, the advert's share included
        end_battle(e, false);
      }
      return;
    }
    if (lost || elapsed > limits_.max_battle_seconds) {
      if (!current_.finished) {
        current_.finished = true;
        current_.seconds = elapsed;
      }
      bool pressed = campaign_ ? p.press("MAINMENU") : p.press("RESTARTLEVEL");
      if (!pressed && elapsed > limits_.max_battle_seconds) p.key("Escape");
      if (pressed) end_battle(e, !campaign_);
      return;
    }
    if (casual_) {
      casual_deploy(p);
      return;
    }
    if (e.frame() % 30 != 0) return;
    for (const char* op : kTowerKinds)
      if (deploy(p, op)) return;
    // The lane kinds take turns; a kind whose button is not shown is skipped, one that is shown
    // but not yet affordable is waited for.
    for (std::size_t i = 0; i < kLaneKinds.size(); ++i) {
      const char* op = kLaneKinds[next_lane_];
      if (!allowed(op) || !p.any_shown(op)) {
        next_lane_ = (next_lane_ + 1) % kLaneKinds.size();
        continue;
      }
      if (deploy(p, op)) next_lane_ = (next_lane_ + 1) % kLaneKinds.size();
      return;
    }
  }

  // One look of the casual player: now and then a unit button at random (wasted when it cannot
  // take the press); else the tower's slots with archers and mages in turn, the commanders and
  // the totem, then the lane kinds in turn, waiting for the gold of the one whose turn it is.
  void casual_deploy(Presser& p) {
    if (pace_->slip()) {
      std::vector<const char*> all(kTowerKinds.begin(), kTowerKinds.end());
      all.insert(all.end(), kLaneKinds.begin(), kLaneKinds.end());
      all.erase(
          std::remove_if(all.begin(), all.end(), [&](const char* op) { return !allowed(op); }),
          all.end());
      if (!all.empty())
        deploy(p, all[static_cast<size_t>(pace_->pick(static_cast<int>(all.size())))]);
      return;
    }
    bool mage_turn = current_.deployed["mage"] < current_.deployed["archer"];
    const char* slot[] = {mage_turn ? "SpawnMage1" : "SpawnArcher1",
                          mage_turn ? "SpawnArcher1" : "SpawnMage1", "SpawnCommander1",
                          "SpawnTotem"};
    for (const char* op : slot)
      if (deploy(p, op)) return;
    for (std::size_t i = 0; i < kLaneKinds.size(); ++i) {
      const char* op = kLaneKinds[next_lane_];
      if (allowed(op) && p.any_shown(op)) {
        if (deploy(p, op)) next_lane_ = (next_lane_ + 1) % kLaneKinds.size();
        return;
      }
      next_lane_ = (next_lane_ + 1) % kLaneKinds.size();
    }
  }

  bool allowed(const char* op) const {
    const auto& r = style_.roster;
    return r.empty() || std::find(r.begin(), r.end(), kind_name(op)) != r.end();
  }

  bool deploy(Presser& p, const char* op) {
    if (!allowed(op) || !p.press(op)) return false;
    ++current_.deployed[kind_name(op)];
    return true;
  }

  void start_battle(Engine& e, LevelManager& lm) {
    current_ = {};
    advert_asked_ = false;
    current_.level = e.scene_index();
    current_.start = e.time();
    current_.gems = e.prefs().get_int(keys::myCurrency, 0);
    current_.upgrades = upgrades_owned(e.prefs());
    last_gold_ = lm.myGold;
    in_battle_ = true;
  }
  void track_gold(LevelManager& lm) {
    int delta = lm.myGold - last_gold_;
    if (delta > 0) current_.gold_earned += delta;
    if (delta < 0) current_.gold_spent -= delta;
    last_gold_ = lm.myGold;
  }
  void end_battle(Engine&, bool restarting) {
    battles_.push_back(current_);
    in_battle_ = false;
    if (!campaign_ && !restarting) finished_ = true;  // greedy: one collected win is a run
    if (campaign_ && static_cast<int>(battles_.size()) >= limits_.max_battles) finished_ = true;
  }

  // ---- menu (campaign) ----
  void menu(Engine& e, Presser& p) {
    if (menu_visit_ != battles_.size() + 1) {
      menu_visit_ = battles_.size() + 1;
      tries_.clear();
    }
    if (curve_.empty() || curve_.back()["battles"] != static_cast<int>(battles_.size()))
      curve_.push_back({{"battles", static_cast<int>(battles_.size())},
                        {"level", Settings::currentLEVEL},
                        {"currency", Settings::myCurrency}});
    if (Settings::currentLEVEL > limits_.max_level || Settings::currentLEVEL >= e.scene_count()) {
      finished_ = true;
      return;
    }
    if (!casual_ && e.frame() % 12 != 0) return;
    if (p.settling()) return;
    if (claim_chest(e, p)) return;
    if (buy(e, p)) return;
    int level = Settings::currentLEVEL;
    if (p.press("LoadLevel", &level) || p.press("LeveltoLOAD", &level)) return;
    if (p.press("Levelselection1panel")) return;
    back(p);
  }

  // The free-gems chest: its button shows once the countdown has run out.
  bool claim_chest(Engine& e, Presser& p) {
    GameObject* o = e.find_object("CLAIMREWARDBUTTON");
    Button* b = o ? o->get_component<Button>() : nullptr;
    if (!b || !b->interactable || !b->is_active_and_enabled()) return false;
    return p.press_object(*b);
  }

  // One step towards the next affordable purchase or the best king's selection; false when
  // nothing is left to do here.
  bool buy(Engine& e, Presser& p) {
    // Strictly in order: the first item not yet bought is saved for, nothing below it is bought.
    // The cheapest-first shopper instead buys whatever affordable item costs least.
    int money = Settings::myCurrency;
    const bool cheapest = casual_ && style_.shop == "cheapest";
    std::vector<Want> list = shopping_list(e);
    if (cheapest) list = cheapest_first(std::move(list));
    for (const Want& w : list) {
      if (w.cost < 0) continue;
      // An item that stays out of reach after a few steps is given up for this visit.
      if (tries_[w.op] > 8) continue;
      if (w.cost > money) break;
      ++tries_[w.op];
      return step_to(p, w.op.c_str(), w.opener);
    }
    int best = best_owned_king(e);
    if (e.prefs().get_int("kralselections", 0) != best && best > 1)
      return step_to(p, ("KRAL" + std::to_string(best) + "SEC").c_str(), "AVATARSATINALPANEL");
    return false;
  }

  bool step_to(Presser& p, const char* op, const char* opener) {
    // Tries the goal first and then works backwards: the op itself, the panel that holds it, the
    // market, and last a way back. Each call makes at most one successful press, so a purchase
    // from a distant page takes several looks.
    if (p.press(op)) {
      tries_[op] = 0;
      pending_close_ = true;
      return true;
    }
    if (pending_close_ && close_panels(p)) return true;
    if (p.press(opener)) return true;
    if (p.press("marketmenu1OPEN")) return true;
    return back(p);
  }

  bool close_panels(Presser& p) {
    // Cleared before the presses, so a purchase is followed by one attempt at closing, even if
    // there was nothing to close.
    pending_close_ = false;
    return p.press("closePanel") || p.press("BACKTOMARKET");
  }
  // Towards the main page: close a panel, leave a page.
  bool back(Presser& p) {
    return close_panels(p) || p.press("MainMenuOpen") || p.press("marketmenu1OPEN");
  }

  BotLimits limits_;
  BotStyle style_;
  bool campaign_;
  bool casual_;
  bool ads_;  // watches the win panel's advert
  std::optional<CasualPace> pace_;
  double next_look_ = 0;
  bool finished_ = false;
  bool in_battle_ = false;
  bool pending_close_ = false;
  std::size_t next_lane_ = 0;
  std::size_t menu_visit_ = 0;
  bool advert_asked_ = false;
  std::map<std::string, int> tries_;
  int last_gold_ = 0;
  BattleStats current_;
  std::vector<BattleStats> battles_;
  json curve_ = json::array();
};

}  // namespace

std::unique_ptr<Bot> make_bot(const std::string& name, std::string& why, BotLimits limits) {
  std::optional<BotStyle> style = parse_bot_name(name, why);
  if (!style) return nullptr;
  if (style->base == "monkey") return make_monkey();
  return std::make_unique<GreedyBot>(limits, std::move(*style));
}

}  // namespace lk
