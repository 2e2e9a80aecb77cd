// Soak run (scripts/soak): scene loads menu -> battle -> menu through the game's own buttons,
// then a long battle played by the greedy player, headless and as fast as the machine allows.
// Prints resident memory as it goes and fails when it grows more than the allowance after the
// first load.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/game_registry.h"
#include "app/presser.h"
#include "battle/level_manager.h"
#include "platform/engine.h"
#include "progression/settings.h"

namespace {

using namespace lk;

constexpr float kDt = 1.0f / 60.0f;

struct SoakOptions {
  int loads = 100;
  double battle_seconds = 3600;  // simulated
  int level = 30;
  double every_seconds = 300;
  double allowance_mb = 2;
};

double rss_mb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

bool in_battle() {
  return LevelManager::Instance() != nullptr;
}
bool in_menu() {
  return !in_battle() && Settings::Instance() != nullptr;
}

// Runs frames, pressing as `act` says ten times a second, until `done` or the frame budget ends.
template <class Act, class Done>
void run_until(Engine& e, Act act, Done done, const char* what) {
  for (int n = 0; n < 60 * 600; ++n) {
    if (done()) return;
    if (e.frame() % 6 == 0) act();
    e.run_frame(kDt);
  }
  throw std::runtime_error(std::string("never got ") + what);
}

// Menu -> the next level -> a few seconds of battle -> back to the menu by the pause panel.
// Returns the battle's scene name.
std::string one_load(Engine& e, Presser& p) {
  int level = Settings::currentLEVEL;
  run_until(
      e,
      [&] {
        if (!p.press("LoadLevel", &level) && !p.press("LeveltoLOAD", &level))
          p.press("Levelselection1panel");
      },
      in_battle, "into a battle");
  const std::string battle = e.scene_name();
  for (int n = 0; n < 300; ++n) e.run_frame(kDt);
  run_until(
      e,
      [&] {
        if (e.time_scale() != 0 || !p.press("MAINMENU")) p.key("Escape");
      },
      in_menu, "back to the menu");
  for (int n = 0; n < 60; ++n) e.run_frame(kDt);
  return battle + " -> " + e.scene_name();
}

struct Watch {
  double allowance;
  double base = -1, top = 0;
  bool flat() const { return top - base <= allowance; }
  void sample(const std::string& at) {
    const double mb = rss_mb();
    if (base < 0) base = mb;
    top = std::max(top, mb);
    std::printf("%-30s rss %7.2f MB  (%+.2f MB)\n", at.c_str(), mb, mb - base);
    std::fflush(stdout);
  }
};

SoakOptions parse(int argc, char** argv) {
  SoakOptions o;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--loads") {
      o.loads = std::stoi(v);
    } else if (a == "--seconds") {
      o.battle_seconds = std::stod(v);
    } else if (a == "--level") {
      o.level = std::stoi(v);
    } else if (a == "--every") {
      o.every_seconds = std::stod(v);
    } else if (a == "--allowance") {
      o.allowance_mb = std::stod(v);
    } else {
      throw std::invalid_argument("unknown option " + a);
    }
  }
  return o;
}

EngineConfig config() {
  EngineConfig cfg;
  cfg.assets_root = LK_DEFAULT_ASSETS;
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.seed = 1;
  cfg.headless = true;
  cfg.log_echo = false;
  return cfg;
}

bool loads(const SoakOptions& o) {
  Engine e(game_registry(), config());
  e.start(0);
  Presser p(e);
  Watch w{o.allowance_mb};
  for (int i = 1; i <= o.loads; ++i) {
    const std::string went = one_load(e, p);
    if (i == 1 || i % 10 == 0) w.sample("load " + std::to_string(i) + " " + went);
  }
  std::printf("loads: %+.2f MB at most after the first (allowance %.1f MB)\n", w.top - w.base,
              o.allowance_mb);
  return w.flat();
}

bool battle(const SoakOptions& o) {
  Engine e(game_registry(), config());
  std::string why;
  auto bot = make_bot("greedy", why, BotLimits{30, 100000, o.battle_seconds + 60});
  e.start(o.level);
  Watch w{o.allowance_mb};
  double next = 0;
  while (e.time() < o.battle_seconds && !bot->finished(e)) {
    bot->before_frame(e);
    e.run_frame(kDt);
    if (e.time() < next) continue;
    char at[64];
    std::snprintf(at, sizeof at, "battle %6.0f s", e.time());
    w.sample(at);
    next += o.every_seconds;
  }
  w.sample("battle end");
  std::printf("battle: %+.2f MB at most after its load (allowance %.1f MB)\n", w.top - w.base,
              o.allowance_mb);
  return w.flat();
}

}  // namespace

// Usage: lanekeep_soak loads [--loads N] | battle [--seconds S] [--level L] [--every S]
//        [--allowance MB]. Exit 0 when memory stayed flat, 1 when not.
int main(int argc, char** argv) {
  try {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what != "loads" && what != "battle") throw std::invalid_argument("loads or battle?");
    const SoakOptions o = parse(argc, argv);
    const bool flat = what == "loads" ? loads(o) : battle(o);
    std::printf("%s\n", flat ? "flat" : "NOT FLAT");
    return flat ? 0 : 1;
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "lanekeep_soak: %s\n", ex.what());
    return 2;
  }
}
