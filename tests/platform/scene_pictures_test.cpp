// An asynchronous load names to the renderer, from its worker and before it reports ready, the
// pictures the coming scene shows by itself, so that they can be decoded there.
#include "platform/scene_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/game_registry.h"
#include "platform/content.h"
#include "platform/engine.h"
#include "support/probe.h"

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

// What is inactive in the scene's file is not drawn by its first frame: a picture met only
// there waits until something shows it, instead of being decoded ahead and let go unseen.
struct ActiveCase {
  const char* name;
  const char* objects;  // the "objects" list of scene S; templates: on (active), off (inactive)
  std::vector<std::string> named;
};

class ScenePicturesActive : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ScenePicturesActive, NamesWhatTheSceneShowsActive) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("lk-pictures-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "prefabs");
  fs::create_directories(dir / "sprites");
  auto write = [&](const std::string& rel, const std::string& text) {
    std::ofstream(dir / rel) << text;
  };
  for (const char* png : {"a", "b", "c", "d"}) write(std::string("sprites/") + png + ".png", "");
  auto sprite = [](const char* name) {
    return std::string(R"([{"type": "SpriteRenderer", "fields": {"sprite": {"sprite": ")") + name +
           R"("}}}])";
  };
  write("build.json", R"({"scenes": ["scenes/S.json"]})");
  write("prefabs/on.json", R"({"name": "On", "components": )" + sprite("c") + "}");
  write("prefabs/off.json",
        R"({"name": "Off", "active": false, "components": )" + sprite("d") + "}");
  write("scenes/S.json", std::string(R"({"name": "S", "objects": )") + GetParam().objects + "}");
  test::World w(dir.string());
  std::vector<std::string> names;
  for (const std::string& file : scene_pictures(w->content(), *w->content().read_scene(0)))
    names.push_back(fs::path(file).stem().string());
  fs::remove_all(dir);
  EXPECT_EQ(names, GetParam().named);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScenePicturesActive,
    ::testing::Values(
        ActiveCase{"InactiveObjectAndItsChildren",
                   R"([{"name": "A", "components": [{"type": "SpriteRenderer", "fields":
                         {"sprite": {"sprite": "a"}}}]},
                       {"name": "Off", "active": false, "children": [{"name": "B",
                         "components": [{"type": "SpriteRenderer", "fields":
                         {"sprite": {"sprite": "b"}}}]}]}])",
                   {"a"}},
        ActiveCase{"ActiveSaidOutright",
                   R"([{"name": "B", "active": true, "components": [{"type":
                         "SpriteRenderer", "fields": {"sprite": {"sprite": "b"}}}]}])",
                   {"b"}},
        ActiveCase{"InstanceMadeInactive",
                   R"([{"instance": "on", "active": false}, {"instance": "on", "name": "Again"}])",
                   {"c"}},
        ActiveCase{"InstanceMadeInactiveOnly", R"([{"instance": "on", "active": false}])", {}},
        ActiveCase{"TemplateInactiveByItself", R"([{"instance": "off"}])", {}},
        ActiveCase{"TemplateMadeActive", R"([{"instance": "off", "active": true}])", {"d"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk
