/*
 * Plays the game by pressing its own buttons and records figures about the battles. On every sixth
 * frame before_frame takes a look: while a LevelManager exists it runs battle, otherwise a
 * campaign bot works through the menu. A look usually ends at its first successful press, so a
 * purchase or a deployment plan is spread over many frames, with the state between looks kept in
 * the fields. The caller runs before_frame ahead of an engine frame until finished turns true,
 * then reads report.
 */
#include "app/bot.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/monkey.h"
#include "app/presser.h"
#include "battle/level_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/settings.h"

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
  json to_json() const {
    return {{"level", level},          {"won", won},
            {"seconds", seconds},      {"goldEarned", gold_earned},
            {"goldSpent", gold_spent}, {"deployed", deployed},
            {"reward", reward}};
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

// One class serves two bots. With campaign_ false it replays a level until a win is collected;
// with it true it goes between menu and battles until a level or battle limit is met.
class GreedyBot : public Bot {
 public:
  explicit GreedyBot(BotLimits limits, bool campaign) : limits_(limits), campaign_(campaign) {}

  void before_frame(Engine& e) override {
    if (finished_) return;
    if (e.frame() % 6 != 0) return;  // a person's pace: ten looks a second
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
  void battle(Engine& e, Presser& p, LevelManager& lm) {
    // The scene index doubles as the battle's level, so a different scene starts a fresh record
    // even while in_battle_ is still set.
    if (!in_battle_ || e.scene_index() != current_.level) start_battle(e, lm);
    track_gold(lm);
    if (e.time_scale() == 0) {
      p.press("CONTINUE");
      return;
    }
    bool won = lm.WINPANEL && lm.WINPANEL->active_in_hierarchy();
    bool lost = lm.LOSEPANEL && lm.LOSEPANEL->active_in_hierarchy();
    double elapsed = e.time() - current_.start;
    // Taken once, on the first look that sees a panel, so the time spent waiting on that panel is
    // not added to seconds.
    if ((won || lost) && !current_.finished) {
      current_.finished = true;
      current_.won = won;
      current_.seconds = elapsed;
      current_.reward = won ? lm.reward : 0;
    }
    if (won) {
      // The rewarded advert on the win panel doubles the reward; its button hides once the
      // advert's outcome arrives.
      if (!advert_asked_ && p.press("ShowRewardedVideo")) {
        advert_asked_ = true;
        return;
      }
      // The wait ends when the advert's button can no longer be reached, or at the time limit, so
      // an advert that never answers cannot hold up the run.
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
    // Looks fall on multiples of 6, so one in five gets past this line: at 60 frames a second, two
    // deployments a second at most.
    if (e.frame() % 30 != 0) return;
    for (const char* op : kTowerKinds)
      if (deploy(p, op)) return;
    // The lane kinds take turns; a kind whose button is not shown is skipped, one that is shown
    // but not yet affordable is waited for.
    for (std::size_t i = 0; i < kLaneKinds.size(); ++i) {
      // With next_lane_ at 1 and no assassin button shown, it moves to 2 and tries the fairy.
      // After three hidden kinds it is back where it began.
      const char* op = kLaneKinds[next_lane_];
      if (!p.any_shown(op)) {
        next_lane_ = (next_lane_ + 1) % kLaneKinds.size();
        continue;
      }
      if (deploy(p, op)) next_lane_ = (next_lane_ + 1) % kLaneKinds.size();
      return;
    }
  }

  bool deploy(Presser& p, const char* op) {
    if (!p.press(op)) return false;
    ++current_.deployed[kind_name(op)];
    return true;
  }

  void start_battle(Engine& e, LevelManager& lm) {
    current_ = {};
    advert_asked_ = false;
    current_.level = e.scene_index();
    current_.start = e.time();
    // The opening gold is the baseline, so it does not count as earned.
    last_gold_ = lm.myGold;
    in_battle_ = true;
  }
  void track_gold(LevelManager& lm) {
    // Only the net change between looks is seen: 50 gained and 30 spent in the same gap count as
    // 20 earned and nothing spent.
    int delta = lm.myGold - last_gold_;
    if (delta > 0) current_.gold_earned += delta;
    if (delta < 0) current_.gold_spent -= delta;
    last_gold_ = lm.myGold;
  }
  void end_battle(Engine&, bool restarting) {
    // Only battles that get here appear in the report; one still under way when the run stops is
    // left out.
    battles_.push_back(current_);
    in_battle_ = false;
    if (!campaign_ && !restarting) finished_ = true;  // greedy: one collected win is a run
    if (campaign_ && static_cast<int>(battles_.size()) >= limits_.max_battles) finished_ = true;
  }

  // ---- menu (campaign) ----
  void menu(Engine& e, Presser& p) {
    // One more than the battles logged, so the first visit gives 1 and differs from the initial 0.
    // Each battle logged thus clears the tries.
    if (menu_visit_ != battles_.size() + 1) {
      menu_visit_ = battles_.size() + 1;
      tries_.clear();
    }
    // One curve point for each count of battles logged, however many looks the visit takes. It is
    // taken on the first look, before any shopping.
    if (curve_.empty() || curve_.back()["battles"] != static_cast<int>(battles_.size()))
      curve_.push_back({{"battles", static_cast<int>(battles_.size())},
                        {"level", Settings::currentLEVEL},
                        {"currency", Settings::myCurrency}});
    if (Settings::currentLEVEL > limits_.max_level || Settings::currentLEVEL >= e.scene_count()) {
      finished_ = true;
      return;
    }
    if (e.frame() % 12 != 0) return;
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

  struct Want {
    std::string op;
    const char* opener;
    int cost;
  };

  // Shopping list in order of value: early tower levels, first upgrades, the strongest kings,
  // then everything else.
  std::vector<Want> wants(Engine& e) {
    Settings* s = Settings::Instance();
    std::vector<Want> out;
    if (!s) return out;
    // With a base of 100, levels 1, 2 and 3 cost 100, 300 and 600; other levels give -1, which buy
    // skips.
    auto up_cost = [](int level, int base) {
      return level == 1 ? base : level == 2 ? 3 * base : level == 3 ? 6 * base : -1;
    };
    auto red_cost = [](int rank, int base) {
      return rank == 1 ? base : rank == 2 ? 2 * base : rank == 3 ? 4 * base : -1;
    };
    struct Kind {
      const char* up;
      const char* opener;
      int level;
      int base;
    };
    const Kind kinds[] = {
        {"archeryLevelUPGRADE", "BUYARCHER", s->archeryLevel, s->ArcheryUPGRADEPRICE},
        {"warriorLevelUPGRADE", "BUYWARRIOR", s->warriorLevel, s->WarriorUPGRADEPRICE},
        {"commanderLevelUPGRADE", "BUYCOMMANDER", s->commanderLevel, s->CommanderUPGRADEPRICE},
        {"mageLevelUPGRADE", "BUYMAGE", s->mageLevel, s->MageUPGRADEPRICE},
        {"totemLevelUPGRADE", "BUYTOTEM", s->totemLevel, s->TotemUPGRADEPRICE},
        {"assasinLevelUPGRADE", "BUYASSASIN", s->assasinLevel, s->AssasinUPGRADEPRICE},
        {"fairyLevelUPGRADE", "BUYFAIRY", s->fairyLevel, s->FairyUPGRADEPRICE}};
    auto tower_until = [&](int lv) {
      if (s->towerLv < lv) out.push_back({"towerLevelUPGRADE", "BUYTOWER", tower_price(e)});
    };
    // A kind at level 1 is listed by all three calls, each time at its present price. The list is
    // rebuilt for every step, so after a purchase the remaining entries carry the new price.
    auto upgrades_until = [&](int lv) {
      for (const Kind& k : kinds)
        if (k.level < lv) out.push_back({k.up, k.opener, up_cost(k.level, k.base)});
    };
    auto king = [&](int n) {
      if (e.prefs().get_int(std::string("kral") + std::to_string(n), 0) == 1) return;
      std::string op = "PurchaseKRAL" + std::to_string(n);
      out.push_back({op, "AVATARSATINALPANEL", argument_of(e, op)});
    };
    tower_until(4);
    upgrades_until(2);
    tower_until(6);
    upgrades_until(3);
    tower_until(9);
    king(3);
    upgrades_until(4);
    king(9);
    // Reductions sit in the detail panels, which a kind at level 4 no longer opens.
    auto reduce = [&](const char* op, const char* opener, int level, int rank, int base) {
      if (level <= 3) out.push_back({op, opener, red_cost(rank, base)});
    };
    reduce("lowerPriceArcher1", "BUYARCHER", s->archeryLevel, s->archeryPriceRank,
           s->ArcheryLOWERIGPRICE);
    reduce("lowerPriceWarrior1", "BUYWARRIOR", s->warriorLevel, s->warriorPriceRank,
           s->WarriorLOWERIGPRICE);
    reduce("lowerPriceCommander1", "BUYCOMMANDER", s->commanderLevel, s->commanderPriceRank,
           s->CommanderLOWERIGPRICE);
    reduce("lowerPriceAssasin1", "BUYASSASIN", s->assasinLevel, s->assasinPriceRank,
           s->AssasinLOWERIGPRICE);
    for (int n : {6, 7, 2, 4, 8, 5}) king(n);
    return out;
  }

  // One step towards the next affordable purchase or the best king's selection; false when
  // nothing is left to do here.
  bool buy(Engine& e, Presser& p) {
    // Strictly in order: the first item not yet bought is saved for, nothing below it is bought.
    int money = Settings::myCurrency;
    for (const Want& w : wants(e)) {
      if (w.cost < 0) continue;
      // An item that stays out of reach after a few steps is given up for this visit.
      if (tries_[w.op] > 8) continue;
      if (w.cost > money) break;
      // Counted before the step, as a step may do no more than open a panel; a press that buys
      // sets the count back to 0. After nine steps without one the item is skipped.
      ++tries_[w.op];
      return step_to(p, w.op.c_str(), w.opener);
    }
    int best = best_owned_king(e);
    if (e.prefs().get_int("kralselections", 0) != best && best > 1)
      return step_to(p, ("KRAL" + std::to_string(best) + "SEC").c_str(), "AVATARSATINALPANEL");
    return false;
  }

  static int best_owned_king(Engine& e) {
    // The order is preference, not number: with kings 2 and 6 owned, 6 is chosen.
    for (int n : {9, 3, 6, 7, 2})
      if (e.prefs().get_int(std::string("kral") + std::to_string(n), 0) == 1) return n;
    return 1;
  }

  // Every button of the scene, shown or not (prices live on buttons of closed panels).
  static std::vector<Button*> all_buttons(Engine& e) {
    std::vector<Button*> out;
    for (Behaviour* b : e.instances(*type_of<Button>()))
      if (b && !b->state().destroying) out.push_back(static_cast<Button*>(b));
    return out;
  }

  static int argument_of(Engine& e, std::string_view op) {
    for (Button* b : all_buttons(e))
      for (const Binding& bind : b->onClick)
        if (bind.op && bind.op->name == op) return bind.arg.i;
    // More than a thousand million, so a price that is not found counts as out of reach and stops
    // buy at that item.
    return 1 << 30;
  }

  // The price of the next tower level: the argument of the upgrade button in its panel.
  int tower_price(Engine& e) {
    Settings* s = Settings::Instance();
    int level = s ? s->towerLv : 1;
    int n = 0;
    // The level picks the button by position: at tower level 3 the third matching binding holds
    // the price. This relies on instances giving those buttons in level order.
    for (Button* b : all_buttons(e))
      for (const Binding& bind : b->onClick)
        if (bind.op && bind.op->name == "towerLevelUPGRADE" && ++n == level) return bind.arg.i;
    return 1 << 30;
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
  bool campaign_;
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

// An unknown name gives null and fills why; otherwise why is left untouched. The limits do not
// reach the monkey.
std::unique_ptr<Bot> make_bot(const std::string& name, std::string& why, BotLimits limits) {
  if (name == "greedy") return std::make_unique<GreedyBot>(limits, false);
  if (name == "campaign") return std::make_unique<GreedyBot>(limits, true);
  if (name == "monkey") return make_monkey();
  why = "unknown bot \"" + name + "\" (greedy, campaign, monkey)";
  return nullptr;
}

}  // namespace lk
