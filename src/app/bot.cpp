#include "app/bot.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battle/level_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "progression/settings.h"

namespace lk {

namespace {

using json = nlohmann::json;

// A button whose click bindings call `op` (with `arg` when given).
bool calls(const Button& b, std::string_view op, const int* arg) {
  for (const Binding& bind : b.onClick)
    if (bind.op && bind.op->name == op && (!arg || bind.arg.i == *arg)) return true;
  return false;
}

// Presses buttons the way a pointer would: only where the button is the one under the pointer.
class Presser {
 public:
  explicit Presser(Engine& e) : e_(e) {}

  // The button for `op` that a press at its centre would reach, or null.
  Button* reachable(std::string_view op, const int* arg = nullptr) {
    for (Button* b : e_.find_all<Button>()) {
      if (!b->interactable || !b->is_active_and_enabled() || !calls(*b, op, arg)) continue;
      Vec2 at;
      if (!e_.ui().screen_center(b->game_object(), at)) continue;
      if (under(at) == b) return b;
    }
    return nullptr;
  }
  // Any button calling `op`, pressable or not (for finding what covers or hides it).
  Button* any(std::string_view op, const int* arg = nullptr) {
    for (Button* b : e_.find_all<Button>())
      if (calls(*b, op, arg)) return b;
    return nullptr;
  }
  bool press(std::string_view op, const int* arg = nullptr) {
    Button* b = reachable(op, arg);
    if (!b) return false;
    ScriptEvent ev;
    ev.frame = e_.frame() + 1;
    ev.kind = ScriptEvent::Kind::Click;
    ev.path = b->game_object().path();
    e_.input().add_event(ev);
    return true;
  }
  void key(const std::string& name) {
    ScriptEvent ev;
    ev.frame = e_.frame() + 1;
    ev.kind = ScriptEvent::Kind::Key;
    ev.key = name;
    e_.input().add_event(ev);
  }

 private:
  Button* under(Vec2 at) {
    Image* img = e_.ui().hit(at);
    for (GameObject* o = img ? &img->game_object() : nullptr; o; o = o->parent())
      if (auto* b = o->get_component<Button>()) return b;
    return nullptr;
  }
  Engine& e_;
};

struct BattleStats {
  int level = 0;
  bool won = false;
  bool finished = false;
  double start = 0, seconds = 0;
  int64_t gold_earned = 0, gold_spent = 0;
  int reward = 0;
  std::map<std::string, int> deployed;
  json to_json() const {
    return {{"level", level},          {"won", won},         {"seconds", seconds},
            {"goldEarned", gold_earned}, {"goldSpent", gold_spent}, {"deployed", deployed},
            {"reward", reward}};
  }
};

constexpr std::array<const char*, 4> kTowerKinds{"SpawnArcher1", "SpawnMage1", "SpawnCommander1",
                                                 "SpawnTotem"};
constexpr std::array<const char*, 3> kLaneKinds{"SpawnWarrior", "SpawnAssasin", "SpawnFairy"};

const char* kind_name(std::string_view op) {
  if (op == "SpawnArcher1") return "archer";
  if (op == "SpawnMage1") return "mage";
  if (op == "SpawnCommander1") return "commander";
  if (op == "SpawnTotem") return "totem";
  if (op == "SpawnWarrior") return "warrior";
  if (op == "SpawnAssasin") return "assassin";
  return "fairy";
}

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
    }
    if (won) {
      if (!campaign_ && !collected_once_) {
        collected_once_ = true;
      }
      if (p.press("EarnRewards")) end_battle(e, false);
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
    if (e.frame() % 30 != 0) return;
    for (const char* op : kTowerKinds)
      if (deploy(p, op)) return;
    for (std::size_t i = 0; i < kLaneKinds.size(); ++i) {
      const char* op = kLaneKinds[(next_lane_ + i) % kLaneKinds.size()];
      if (deploy(p, op)) {
        next_lane_ = (next_lane_ + i + 1) % kLaneKinds.size();
        return;
      }
    }
  }

  bool deploy(Presser& p, const char* op) {
    if (!p.press(op)) return false;
    ++current_.deployed[kind_name(op)];
    return true;
  }

  void start_battle(Engine& e, LevelManager& lm) {
    current_ = {};
    current_.level = e.scene_index();
    current_.start = e.time();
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
    if (curve_.empty() || curve_.back()["battles"] != static_cast<int>(battles_.size()))
      curve_.push_back({{"battles", static_cast<int>(battles_.size())},
                        {"level", Settings::currentLEVEL},
                        {"currency", Settings::myCurrency}});
    if (Settings::currentLEVEL > limits_.max_level || Settings::currentLEVEL >= e.scene_count()) {
      finished_ = true;
      return;
    }
    if (e.frame() % 12 != 0) return;
    if (buy(e, p)) return;
    int level = Settings::currentLEVEL;
    if (p.press("LoadLevel", &level) || p.press("LeveltoLOAD", &level)) return;
    if (p.press("Levelselection1panel")) return;
    close_panels(p);
  }

  // One step towards the next affordable purchase; false when nothing is left to buy.
  bool buy(Engine& e, Presser& p) {
    Settings* s = Settings::Instance();
    if (!s) return false;
    int money = Settings::myCurrency;
    struct Want {
      const char* op;
      const char* opener;
      int cost;
    };
    std::vector<Want> wants;
    auto up_cost = [](int level, int base) {
      return level == 1 ? base : level == 2 ? 3 * base : level == 3 ? 6 * base : -1;
    };
    auto red_cost = [](int rank, int base) {
      return rank == 1 ? base : rank == 2 ? 2 * base : rank == 3 ? 4 * base : -1;
    };
    if (s->towerLv < 9) wants.push_back({"towerLevelUPGRADE", "BUYTOWER", tower_price(p)});
    wants.push_back({"archeryLevelUPGRADE", "BUYARCHER", up_cost(s->archeryLevel, s->ArcheryUPGRADEPRICE)});
    wants.push_back({"warriorLevelUPGRADE", "BUYWARRIOR", up_cost(s->warriorLevel, s->WarriorUPGRADEPRICE)});
    wants.push_back({"commanderLevelUPGRADE", "BUYCOMMANDER", up_cost(s->commanderLevel, s->CommanderUPGRADEPRICE)});
    wants.push_back({"mageLevelUPGRADE", "BUYMAGE", up_cost(s->mageLevel, s->MageUPGRADEPRICE)});
    wants.push_back({"totemLevelUPGRADE", "BUYTOTEM", up_cost(s->totemLevel, s->TotemUPGRADEPRICE)});
    wants.push_back({"assasinLevelUPGRADE", "BUYASSASIN", up_cost(s->assasinLevel, s->AssasinUPGRADEPRICE)});
    wants.push_back({"fairyLevelUPGRADE", "BUYFAIRY", up_cost(s->fairyLevel, s->FairyUPGRADEPRICE)});
    wants.push_back({"lowerPriceArcher1", "BUYARCHER", red_cost(s->archeryPriceRank, s->ArcheryLOWERIGPRICE)});
    wants.push_back({"lowerPriceWarrior1", "BUYWARRIOR", red_cost(s->warriorPriceRank, s->WarriorLOWERIGPRICE)});
    wants.push_back({"lowerPriceCommander1", "BUYCOMMANDER", red_cost(s->commanderPriceRank, s->CommanderLOWERIGPRICE)});
    wants.push_back({"lowerPriceAssasin1", "BUYASSASIN", red_cost(s->assasinPriceRank, s->AssasinLOWERIGPRICE)});
    for (const Want& w : wants) {
      if (w.cost < 0 || w.cost > money) continue;
      if (step_to(p, w.op, w.opener)) return true;
    }
    (void)e;
    return false;
  }

  int tower_price(Presser& p) {
    // The tower panel's button carries its price as the argument.
    Button* b = p.any("towerLevelUPGRADE");
    for (Button* c : Engine::current().find_all<Button>())
      if (calls(*c, "towerLevelUPGRADE", nullptr) && c->is_active_and_enabled()) b = c;
    if (!b) return 1 << 30;
    for (const Binding& bind : b->onClick)
      if (bind.op && bind.op->name == "towerLevelUPGRADE") return bind.arg.i;
    return 1 << 30;
  }

  bool step_to(Presser& p, const char* op, const char* opener) {
    if (p.press(op)) {
      pending_close_ = true;
      return true;
    }
    if (pending_close_ && close_panels(p)) return true;
    if (p.press(opener)) return true;
    if (p.press("marketmenu1OPEN")) return true;
    return false;
  }

  bool close_panels(Presser& p) {
    pending_close_ = false;
    return p.press("closePanel") || p.press("BACKTOMARKET");
  }

  BotLimits limits_;
  bool campaign_;
  bool finished_ = false;
  bool in_battle_ = false;
  bool collected_once_ = false;
  bool pending_close_ = false;
  std::size_t next_lane_ = 0;
  int last_gold_ = 0;
  BattleStats current_;
  std::vector<BattleStats> battles_;
  json curve_ = json::array();
};

}  // namespace

std::unique_ptr<Bot> make_bot(const std::string& name, std::string& why, BotLimits limits) {
  if (name == "greedy") return std::make_unique<GreedyBot>(limits, false);
  if (name == "campaign") return std::make_unique<GreedyBot>(limits, true);
  why = "unknown bot \"" + name + "\" (greedy, campaign)";
  return nullptr;
}

}  // namespace lk
