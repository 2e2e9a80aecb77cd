// An asynchronous load names to the renderer, from its worker and before it reports ready, the
// pictures the coming scene shows by itself, so that they can be decoded there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/game_registry.h"
#include "platform/engine.h"

namespace lk {
namespace {

bool has(const std::vector<std::string>& files, const std::string& tail) {
  return std::any_of(files.begin(), files.end(), [&](const std::string& f) {
    return f.size() >= tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0;
  });
}

TEST(ScenePictures, AsyncLoadNamesTheBattlePicturesBeforeItIsReady) {
  EngineConfig cfg;
  cfg.assets_root = cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  std::vector<std::string> files;
  int calls = 0;
  std::thread::id main = std::this_thread::get_id(), worker = main;
  cfg.prepare_pictures = [&](const std::vector<std::string>& named) {
    files = named;
    ++calls;
    worker = std::this_thread::get_id();
  };
  Engine e(game_registry(), cfg);
  e.start(0);
  e.run_frame(1.0f / 60);
  EXPECT_EQ(calls, 0) << "a scene started at once prepares nothing";
  auto op = e.load_scene_async(1);
  e.run_frame(1.0f / 60);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  ASSERT_EQ(calls, 1);
  EXPECT_NE(worker, main);
  // The lane and the HUD are in the battle's own files; the frames units and enemies walk
  // and fight with come from templates that appear later, and are left to be decoded then.
  EXPECT_TRUE(has(files, "sprites/world/lane.png"));
  EXPECT_TRUE(has(files, "sprites/ui/pause.png"));
  EXPECT_FALSE(has(files, "sprites/enemies/ogre_attack_1.png"));
  EXPECT_FALSE(has(files, "sprites/units/mage4_walk_1.png"));
  for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

}  // namespace
}  // namespace lk
