#include "app/monkey.h"

#include <array>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>
#include <vector>

#include "battle/level_manager.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random_draw.h"
#include "platform/ui.h"
#include "progression/settings.h"

namespace lk {

namespace {

using json = nlohmann::json;

constexpr uint64_t kMenuPatience = 30 * 60;     // frames
constexpr uint64_t kBattlePatience = 240 * 60;  // frames

// What the impatient monkey looks for, most wanted first.
constexpr std::array<std::string_view, 4> kToBattle{"LoadLevel", "LeveltoLOAD", "loadLevel",
                                                    "Levelselection1panel"};
constexpr std::array<std::string_view, 5> kBackInMenu{
    "closePanel", "BACKTOMARKET", "BACKTOMAINMENU", "BACKTOMENUFROMAD", "MainMenuOpen"};
constexpr std::array<std::string_view, 4> kOutOfBattle{"EarnRewards", "MAINMENU", "CONTINUE",
                                                       "RESTARTLEVEL"};
// Presses that end what is going on are rarer than the rest, or no battle would last long
// enough to be won and no progress would pile up to be lost.
constexpr std::array<std::string_view, 6> kRare{"MAINMENU",         "RESTARTLEVEL", "Pause",
                                                "RESETPLAYERPREFS", "QUIT",         "loadLevel"};
// Weights of a press; the idle weight makes a lone rare button (a battle's pause) no more
// likely than elsewhere.
constexpr int kRareWeight = 1, kCommonWeight = 12, kIdleWeight = 20;
constexpr std::array<const char*, 3> kPauseKeys{"Escape", "P", "Space"};
constexpr std::array<const char*, 7> kUnitKeys{"1", "2", "3", "4", "5", "6", "7"};
constexpr std::array<AdsOutcome, 4> kOutcomes{AdsOutcome::Finished, AdsOutcome::Skipped,
                                              AdsOutcome::Failed, AdsOutcome::Unready};

// A control a pointer can press: where it is, and the button if it is one.
struct Target {
  Vec2 at;
  Button* button = nullptr;
};

// The button or slider that a press at `at` reaches.
Behaviour* control_under(Engine& e, Vec2 at) {
  Image* img = e.ui().hit(at);
  for (GameObject* o = img ? &img->game_object() : nullptr; o; o = o->parent()) {
    if (auto* b = o->get_component<Button>()) return b;
    if (auto* s = o->get_component<Slider>()) return s;
  }
  return nullptr;
}

template <class T>
void add_reachable(Engine& e, std::vector<Target>& out) {
  for (T* c : e.find_all<T>()) {
    if constexpr (std::is_same_v<T, Button>)
      if (!c->interactable) continue;
    if (!c->is_active_and_enabled()) continue;
    Vec2 at;
    if (!e.ui().screen_center(c->game_object(), at) || control_under(e, at) != c) continue;
    Button* b = nullptr;
    if constexpr (std::is_same_v<T, Button>) b = c;
    out.push_back({at, b});
  }
}

bool calls(const Button& b, std::string_view op) {
  for (const Binding& bind : b.onClick)
    if (bind.op && bind.op->name == op) return true;
  return false;
}

int weight(const Target& t) {
  if (t.button)
    for (std::string_view op : kRare)
      if (calls(*t.button, op)) return kRareWeight;
  return kCommonWeight;
}

class MonkeyBot : public Bot {
 public:
  void before_frame(Engine& e) override {
    if (!seeded_) {
      rng_.seed(e.config().seed * 0x9e3779b97f4a7c15ull + 0x6d6f6e6b6579ull);
      seeded_ = true;
    }
    track_scene(e);
    if (e.frame() < next_) return;
    act(e);
    // Mostly a person's pace; now and then a burst that lands during a slide or an opening panel.
    next_ = e.frame() + (chance(20) ? between(1, 4) : between(8, 30));
  }

  json report() const override {
    return {{"presses", presses_}, {"battles", battles_}, {"menus", menus_}};
  }

 private:
  int between(int lo, int hi) { return draw_between(rng_(), lo, hi); }
  bool chance(int percent) { return between(0, 99) < percent; }

  void track_scene(Engine& e) {
    LevelManager* lm = LevelManager::Instance();
    Settings* s = Settings::Instance();
    const void* scene = lm ? static_cast<const void*>(lm) : static_cast<const void*>(s);
    uint32_t generation = lm ? lm->handle_id().generation : s ? s->handle_id().generation : 0;
    if (scene == scene_ && generation == generation_) return;
    scene_ = scene;
    generation_ = generation;
    since_ = e.frame();
    if (lm) ++battles_;
    if (s && !lm) ++menus_;
  }

  void act(Engine& e) {
    if (chance(30))
      if (auto* ads = dynamic_cast<LocalAdsService*>(&e.ads()))
        ads->set_outcome(kOutcomes[static_cast<size_t>(between(0, 3))]);
    const bool battle = LevelManager::Instance() != nullptr;
    const uint64_t stay = e.frame() - since_;
    if (stay > (battle ? kBattlePatience : kMenuPatience) && chance(50) && head_on(e, battle))
      return;
    const int r = between(0, 99);
    if (r < 50)
      press_element(e, false);
    else if (r < 58)
      press_element(e, true);
    else if (r < 72)
      press(e,
            {static_cast<float>(between(0, e.config().screen_width - 1)),
             static_cast<float>(between(0, e.config().screen_height - 1))},
            1);
    else if (r < 74)
      key(e, kPauseKeys[static_cast<size_t>(between(0, 2))]);
    else if (r < 88)
      key(e, kUnitKeys[static_cast<size_t>(between(0, 6))]);
    // else: a moment of looking
  }

  void press_element(Engine& e, bool twice) {
    std::vector<Target> all;
    add_reachable<Button>(e, all);
    add_reachable<Slider>(e, all);
    int total = kIdleWeight;
    for (const Target& t : all) total += weight(t);
    int pick = between(0, total - 1);
    if (pick < kIdleWeight) return;
    pick -= kIdleWeight;
    size_t i = 0;
    while (pick >= weight(all[i])) pick -= weight(all[i++]);
    const Target& t = all[i];
    press(e, t.at, 1);
    if (twice) press(e, t.at, 1 + between(2, 12));
  }

  // Towards a battle from the menu, towards the menu from a battle.
  bool head_on(Engine& e, bool battle) {
    std::vector<Target> all;
    add_reachable<Button>(e, all);
    auto pick = [&](auto ops) {
      for (std::string_view op : ops) {
        std::vector<Target> hits;
        for (const Target& t : all)
          if (t.button && calls(*t.button, op)) hits.push_back(t);
        if (hits.empty()) continue;
        press(e, hits[static_cast<size_t>(between(0, static_cast<int>(hits.size()) - 1))].at, 1);
        return true;
      }
      return false;
    };
    if (!battle) return pick(kToBattle) || pick(kBackInMenu);
    if (pick(kOutOfBattle)) return true;
    key(e, "Escape");  // the pause panel offers the way out
    return true;
  }

  void press(Engine& e, Vec2 at, uint64_t in_frames) {
    ScriptEvent ev;
    ev.frame = e.frame() + in_frames;
    ev.kind = ScriptEvent::Kind::Press;
    ev.point = at;
    e.input().add_event(ev);
    ++presses_;
  }
  void key(Engine& e, const char* name) {
    ScriptEvent ev;
    ev.frame = e.frame() + 1;
    ev.kind = ScriptEvent::Kind::Key;
    ev.key = name;
    e.input().add_event(ev);
    ++presses_;
  }

  std::mt19937_64 rng_;
  bool seeded_ = false;
  uint64_t next_ = 0;
  uint64_t since_ = 0;
  const void* scene_ = nullptr;
  uint32_t generation_ = 0;
  int64_t presses_ = 0;
  int battles_ = 0;
  int menus_ = 0;
};

}  // namespace

std::unique_ptr<Bot> make_monkey() {
  return std::make_unique<MonkeyBot>();
}

}  // namespace lk
