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

// A menu names its icons and panels dozens of times over; the window looks at each file once.
TEST(StartPictures, EachPictureOnceInTheOrderFirstNamed) {
  fs::path dir = fs::path(::testing::TempDir()) / ("lk_start_once_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/S.json"]})";
  std::ofstream(dir / "scenes/S.json") << R"({"objects": [{"sprite": "ui/white"},
      {"sprite": "world/menu_bg"}, {"sprite": "ui/white"}, {"children": [{"sprite": "ui/logo"},
      {"sprite": "world/menu_bg"}]}, {"sprite": "ui/logo"}, {"sprite": "ui/white"}]})";
  std::vector<std::string> files = start_pictures(dir.string(), LK_DEFAULT_ASSETS);
  const char* expected[] = {"sprites/ui/white.png", "sprites/world/menu_bg.png",
                            "sprites/ui/logo.png"};
  ASSERT_EQ(files.size(), std::size(expected));
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_TRUE(files[i].ends_with(expected[i])) << i << ": " << files[i];
  fs::remove_all(dir);
}

}  // namespace
}  // namespace lk
