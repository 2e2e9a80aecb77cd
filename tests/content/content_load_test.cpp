// Every scene of the build list and every template of the content root loads without a content
// error and survives its first frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/game_world.h"
#include "platform/content.h"
#include "platform/content_error.h"

namespace lk::test {
namespace {

namespace fs = std::filesystem;

TEST(ContentLoad, EverySceneOfTheBuildListStarts) {
  int count = Game().w->scene_count();
  ASSERT_EQ(count, 31) << "the menu and thirty levels";
  for (int index = 0; index < count; ++index) {
    Game g;
    try {
      g.w->start(index);
    } catch (const ContentError& e) {
      ADD_FAILURE() << "scene " << index << ": " << e.what();
      continue;
    }
    EXPECT_EQ(g.w->scene_name(), index == 0 ? "MainMenu" : "Level" + std::to_string(index));
    g.w.frames(30);
    EXPECT_EQ(g.errors(), "") << "scene " << index;
  }
}

// Templates are cloned inside a battle, where the managers their behaviours reach exist.
TEST(ContentLoad, EveryTemplateLoadsAndClones) {
  Game g;
  g.w->start("Level1");
  g.w.frames(1);
  fs::path root = fs::path(LK_DEFAULT_ASSETS) / "prefabs";
  int cloned = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = fs::relative(entry.path(), root).replace_extension().generic_string();
    Prefab p;
    try {
      p = g.w->content().prefab(name);
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_TRUE(p) << name;
    if (name == "battle/layout") continue;  // every level scene is this template
    EXPECT_NE(g.w->clone(p, {0, 30, 0}, {}), nullptr) << name;
    ++cloned;
  }
  EXPECT_GE(cloned, 100);  // units, enemies, projectiles, towers, texts, effects, widgets
  g.w.frames(60);
  EXPECT_EQ(g.errors(), "");
}

}  // namespace
}  // namespace lk::test
