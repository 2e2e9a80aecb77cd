// Asynchronous scene loading behind the loading screen.
#include "menus/level_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "progression/menu_world.h"

namespace lk::test {
namespace {

TEST(LevelLoaderTest, BarFillsAtNinetyPercentOfThePlatformsProgress) {
  struct Case {
    float progress;
    const char* text;
  };
  // The platform's progress is divided by 0.9 and held within 0 to 1: 0.3 gives 0.333, shown as
  // 33%. The text rounds down, so 0.899 gives 0.9989 and still reads 99%.
  for (const Case c : {Case{0, "0%"}, Case{0.3f, "33%"}, Case{0.45f, "50%"}, Case{0.899f, "99%"},
                       Case{0.9f, "100%"}, Case{1, "100%"}}) {
    const float p = LevelLoader::bar_value(c.progress);
    EXPECT_EQ(LevelLoader::percent_text(p), c.text) << c.progress;
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 1);
  }
  EXPECT_FLOAT_EQ(LevelLoader::bar_value(0.45f), 0.5f);
}

TEST(LevelLoaderTest, LoadShowsTheScreenAndProgressUntilTheSceneIsSwapped) {
  MenuWorld w;
  w.start_menu();
  LevelLoader& loader = w.get<LevelLoader>();
  Slider* bar = loader.slider.get();
  Text* percent = loader.progresstext.get();
  // A leftover value, so that the reset to 0 below is visible.
  bar->value = 0.5f;

  loader.LoadLevel(1);
  EXPECT_TRUE(w.at("Canvas/Loading").active_self());
  EXPECT_EQ(bar->value, 0);
  EXPECT_EQ(percent->text, "0%");
  EXPECT_EQ(w->scene_index(), 0);

  w.frames(1);  // the platform reports 0.9
  EXPECT_EQ(bar->value, 1);
  EXPECT_EQ(percent->text, "100%");
  EXPECT_EQ(w->scene_index(), 0);

  w.frames(1);
  EXPECT_EQ(w->scene_name(), "Level1");
  // The loader went with the menu scene, so loader, bar and percent must not be used from here on.
  EXPECT_EQ(w->find_first<LevelLoader>(), nullptr);
}

TEST(LevelLoaderTest, AFailedLoadKeepsTheSceneHidesTheScreenAndLogsOneError) {
  MenuWorld w;
  w.start_menu();
  // The fixture has no scene 7, so the load fails.
  w.get<LevelLoader>().LoadLevel(7);
  w.frames(3);
  EXPECT_EQ(w->scene_index(), 0);
  EXPECT_FALSE(w.at("Canvas/Loading").active_self()) << "the screen would take every click";
  int errors = 0;
  for (const LogLine& l : w->log().lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  // The failure must leave the loader usable: the same one now loads a valid level.
  w.get<LevelLoader>().LoadLevel(1);
  w.frames(2);
  EXPECT_EQ(w->scene_name(), "Level1");
}

TEST(LevelLoaderTest, ALevelWithATemplateCycleKeepsTheMenu) {
  namespace fs = std::filesystem;
  // The process id keeps test runs in parallel apart. Leftovers are removed first, since fs::copy
  // reports an error for a file that already exists.
  fs::path root = fs::temp_directory_path() / ("lk-loader-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(std::string(LK_FIXTURES) + "/menu", root, fs::copy_options::recursive);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // world reads it.
  std::ofstream(root / "scenes/Level1.json")
      << R"({"name": "Level1", "objects": [{"instance": "loop"}]})";
  // The template contains an instance of itself, so expanding it would never end.
  std::ofstream(root / "prefabs/loop.json")
      << R"({"name": "loop", "children": [{"instance": "loop"}]})";
  {
    // The inner block destroys the world before its content directory is removed.
    World w(root.string());
    w->start("MainMenu");
    w.frames(1);
    w->find_first<LevelLoader>()->LoadLevel(1);
    w.frames(3);
    EXPECT_EQ(w->scene_name(), "MainMenu");
    bool logged = false;
    for (const LogLine& line : w->log().lines())
      logged = logged || line.text.find("template cycle: loop -> loop") != std::string::npos;
    EXPECT_TRUE(logged);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace lk::test
