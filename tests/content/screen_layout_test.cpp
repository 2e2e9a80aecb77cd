// Every screen shape from 4:3 to 21:9, and a phone held upright: from the state dump's
// screenRect, each listed piece of the menu, the level selection, the market, a crowded battle at
// level 25 and the victory panel lies inside the game's view, and no two listed pieces overlap.
// Each screen is reached once and re-fitted to every size, as a window resize does.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/dump.h"
#include "battle/level_manager.h"
#include "content/game_world.h"
#include "platform/camera.h"
#include "platform/screen_fit.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

struct Size {
  int w, h;
};
const Size kSizes[] = {{1024, 768},  {1280, 720},  {1280, 800},
                       {2340, 1080}, {2520, 1080}, {720, 1280}};

PixelRect rect_of(const nlohmann::json& r) {
  return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// What one dump shows: the game's view and the drawn rect of each shown object, by path.
struct Shown {
  PixelRect view;
  std::map<std::string, PixelRect> rects;
  std::vector<PixelRect> health_labels;
};

Shown shown(Engine& e) {
  const nlohmann::json dump = make_dump(e);
  Shown s;
  s.view = rect_of(dump["screen"]["view"]);
  for (const auto& o : dump["objects"]) {
    if (!o["activeInHierarchy"].get<bool>() || !o.contains("screenRect")) continue;
    const std::string path = o["path"];
    s.rects[path] = rect_of(o["screenRect"]);
    if (o["name"] == "Value" && path.find("HealthBar/Value") != std::string::npos)
      s.health_labels.push_back(rect_of(o["screenRect"]));
  }
  return s;
}

std::string text(const PixelRect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         ", " + std::to_string(r.h) + "]";
}

// `apart` pieces lie inside the view and clear of one another; `inside` pieces only inside.
void expect_laid_out(Engine& e, const std::string& screen, const std::vector<std::string>& apart,
                     const std::vector<std::string>& inside = {}) {
  for (Size size : kSizes) {
    e.set_screen_size(size.w, size.h);
    const Shown s = shown(e);
    const std::string where =
        screen + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
    EXPECT_EQ(s.view.w * s.view.h > 0, true) << where;
    auto check_inside = [&](const std::string& path) {
      auto it = s.rects.find(path);
      if (it == s.rects.end()) return ADD_FAILURE() << where << ": " << path << " is not drawn";
      EXPECT_TRUE(s.view.contains(it->second)) << where << ": " << path << " " << text(it->second)
                                               << " leaves the view " << text(s.view);
    };
    for (const std::string& p : apart) check_inside(p);
    for (const std::string& p : inside) check_inside(p);
    for (size_t i = 0; i < apart.size(); ++i)
      for (size_t j = i + 1; j < apart.size(); ++j) {
        auto a = s.rects.find(apart[i]), b = s.rects.find(apart[j]);
        if (a == s.rects.end() || b == s.rects.end()) continue;
        EXPECT_FALSE(a->second.overlaps(b->second))
            << where << ": " << apart[i] << " " << text(a->second) << " overlaps " << apart[j]
            << " " << text(b->second);
      }
    for (size_t i = 0; i < s.health_labels.size(); ++i)
      for (size_t j = i + 1; j < s.health_labels.size(); ++j)
        EXPECT_FALSE(s.health_labels[i].overlaps(s.health_labels[j]))
            << where << ": health labels " << text(s.health_labels[i]) << " and "
            << text(s.health_labels[j]);
  }
}

std::vector<std::string> under(const std::string& parent, std::vector<std::string> names) {
  for (std::string& n : names) n = parent + "/" + n;
  return names;
}

TEST(ScreenLayout, TheMenuTheLevelSelectionAndTheMarketFitEveryShape) {
  Game g;
  g.w->start("MainMenu");
  g.w.frames(20);
  std::vector<std::string> main =
      under("Menu/Pages/MainPage", {"Chest", "Buttons/Play", "Buttons/Market", "Buttons/Arena",
                                    "Buttons/Settings", "Buttons/Quit"});
  main.push_back("TopBar/Currency");
  main.push_back("TopBar/Stars");
  // The logo's picture has clear margins that reach under the star count.
  expect_laid_out(*g.w, "menu", main, {"Menu/Pages/MainPage/Logo"});

  g.click("Menu/Pages/MainPage/Buttons/Play");
  g.seconds(0.5f);
  std::vector<std::string> levels = {"Popups/LevelSelect/Card/Close",
                                     "Popups/LevelSelect/Card/lvlpanel1/Next"};
  for (int n = 1; n <= 16; ++n)
    levels.push_back("Popups/LevelSelect/Card/lvlpanel1/Level" + std::to_string(n));
  expect_laid_out(*g.w, "level selection", levels, {"Popups/LevelSelect/Card"});

  g.click("Popups/LevelSelect/Card/Close");
  g.seconds(0.5f);
  g.click("Menu/Pages/MainPage/Buttons/Market");
  g.seconds(1);
  std::vector<std::string> market =
      under("Menu/Pages/MarketPage", {"Back", "Title", "Archer", "Warrior", "Assassin", "Commander",
                                      "Mage", "Fairy", "Totem", "Tower", "Kings", "EarnGems"});
  market.push_back("TopBar/Currency");
  expect_laid_out(*g.w, "market", market);
}

// Level 25 with the tallest tower full of archers, units on the lane and a wave coming.
void crowded_battle(Game& g) {
  g.w->prefs().set_int(keys::TowerLevel, 9);
  g.w->start(25);
  g.w.frames(2);
  LevelManager* lm = LevelManager::Instance();
  ASSERT_NE(lm, nullptr);
  lm->myGold = 100000;
  for (int i = 0; i < 7; ++i) lm->SpawnArcher1();
  for (int i = 0; i < 3; ++i) lm->SpawnWarrior();
  g.seconds(6);
}

TEST(ScreenLayout, ACrowdedBattleAndItsVictoryPanelFitEveryShape) {
  Game g;
  crowded_battle(g);
  std::vector<std::string> hud =
      under("Battle/HUD",
            {"GoldPanel", "King", "TitleBack", "LevelTitle", "EnemyBar/Back", "Speed", "Pause"});
  for (const char* kind : {"Archer", "Warrior", "Assasin", "Commander", "Mage", "Fairy", "Totem"}) {
    hud.push_back(std::string("Battle/HUD/UnitBar/") + kind);
    hud.push_back(std::string("Battle/HUD/UnitBar/") + kind + "/Level1");
    hud.push_back(std::string("Battle/HUD/UnitBar/") + kind + "/Price");
  }
  // A slot holds its button and its price: those two are checked apart only from the others.
  std::vector<std::string> pieces =
      under("Battle/HUD", {"GoldPanel", "King", "LevelTitle", "EnemyBar/Back", "Speed", "Pause"});
  for (const char* kind : {"Archer", "Warrior", "Assasin", "Commander", "Mage", "Fairy", "Totem"})
    pieces.push_back(std::string("Battle/HUD/UnitBar/") + kind);
  pieces.push_back("Battle/World/Tower9/Art");
  expect_laid_out(*g.w, "battle", pieces, hud);

  LevelManager::Instance()->Win();
  g.seconds(0.5f);
  expect_laid_out(
      *g.w, "victory panel",
      under("Battle/Panels/WinPanel/Card", {"Title", "Stars", "Caption", "Reward/Gem",
                                            "Reward/Amount", "Collect", "Next", "Double"}),
      {"Battle/Panels/WinPanel/Card"});
}

TEST(ScreenLayout, TheBattleKeepsTheLaneAndTheEdgesOfTheScreen) {
  Game g;
  g.w->start(25);
  g.w.frames(2);
  Camera* cam = g.w->main_camera();
  ASSERT_NE(cam, nullptr);
  for (Size size : kSizes) {
    g.w->set_screen_size(size.w, size.h);
    const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
    const PixelRect view = game_view(size.w, size.h);
    const Shown s = shown(*g.w);
    // The whole design view, so both ends of the lane, fits the view and fills one side of it.
    const PixelRect design = cam->design_rect();
    EXPECT_TRUE(view.contains(design)) << where;
    EXPECT_TRUE(std::abs(design.w - view.w) < 0.5f || std::abs(design.h - view.h) < 0.5f) << where;
    // The HUD's corner pieces keep their margins (14 and 12 reference pixels) to the view's edges.
    const float scale = std::min(view.w / 1280, view.h / 720);
    const PixelRect gold = s.rects.at("Battle/HUD/GoldPanel");
    const PixelRect pause = s.rects.at("Battle/HUD/Pause");
    const PixelRect bar = s.rects.at("Battle/HUD/UnitBar");
    EXPECT_NEAR(gold.x, view.x + 14 * scale, 0.5f) << where;
    EXPECT_NEAR(gold.y, view.y + 12 * scale, 0.5f) << where;
    EXPECT_NEAR(pause.x + pause.w, view.x + view.w - 14 * scale, 0.5f) << where;
    EXPECT_NEAR(bar.y + bar.h, view.y + view.h - 4 * scale, 0.5f) << where;
  }
}

// A dump without what depends on the screen's size.
nlohmann::json without_layout(nlohmann::json dump) {
  dump.erase("screen");
  for (auto& o : dump["objects"]) o.erase("screenRect");
  return dump;
}

// Level 25 with a deploy by key every two seconds (the same whatever the size), then a pause by
// a click on its button (which lands on it at any size); turned, the screen changes shape before
// each deploy. Returns the dump without what depends on the screen's size.
nlohmann::json battle_dump(bool turned) {
  Game g(11);  // one engine at a time: the game's managers are found in the newest
  g.w->start(25);
  g.w.frames(2);
  const Size sizes[] = {{720, 1280}, {2520, 1080}, {1024, 768}, {1280, 720}};
  for (int step = 0; step < 4; ++step) {
    if (turned) g.w->set_screen_size(sizes[step].w, sizes[step].h);
    g.key(std::to_string(1 + step));
    g.seconds(2);
  }
  g.click("Battle/HUD/Pause");
  EXPECT_TRUE(g.shown("Battle/Panels/PausePanel"));
  return without_layout(make_dump(*g.w));
}

TEST(ScreenLayout, AResizeMidBattleChangesNothingButTheLayout) {
  const nlohmann::json still = battle_dump(false), turned = battle_dump(true);
  int deployed = 0;
  for (const auto& o : still["objects"])
    deployed += o["name"] == "archer1" || o["name"] == "warrior1";
  EXPECT_EQ(deployed, 2) << "the keys deployed an archer and a warrior";
  EXPECT_EQ(still["objects"].size(), turned["objects"].size());
  for (const auto& op : nlohmann::json::diff(still, turned))
    ADD_FAILURE() << op.dump().substr(0, 300);
}

}  // namespace
}  // namespace lk::test
