// The pictures the first scene's own file names, found before the engine exists: the window
// decodes the big ones while it opens.
#include "app/start_pictures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace lk {
namespace {

namespace fs = std::filesystem;

TEST(StartPictures, TheMenusOwnPicturesAndNothingForAnUnreadableRoot) {
  std::vector<std::string> files = start_pictures(LK_DEFAULT_ASSETS, "");
  auto named = [&](const std::string& end) {
    return std::any_of(files.begin(), files.end(),
                       [&](const std::string& f) { return f.ends_with(end); });
  };
  EXPECT_TRUE(named("sprites/world/menu_bg.png"));
  EXPECT_FALSE(named("sprites/world/lane.png")) << "a battle's";

  fs::path dir = fs::path(::testing::TempDir()) / ("lk_start_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  EXPECT_TRUE(start_pictures(dir.string(), "").empty()) << "no build list";
  std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/S.json"]})";
  std::ofstream(dir / "scenes/S.json") << R"({"objects": [{"sprite": "world/menu_bg"},
      {"sprite": "../../outside"}, {"sprite": "missing"}]})";
  // The game's own root stands behind the scene's.
  files = start_pictures(dir.string(), LK_DEFAULT_ASSETS);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].ends_with("sprites/world/menu_bg.png")) << files[0];
  std::ofstream(dir / "build.json") << "{broken";
  EXPECT_TRUE(start_pictures(dir.string(), LK_DEFAULT_ASSETS).empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lk
