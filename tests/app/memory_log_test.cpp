// --memory-log: one line per scene entered, with the resident size at its first frame.
#include "app/memory_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lk {
namespace {

// Feeds MemoryLog four frames by hand and reads its file back: a line is due when the scene
// differs from the frame before, so frame 2 adds none and the return to the menu at frame 9 does.
TEST(MemoryLog, OneLinePerSceneEnteredWithTheResidentSize) {
  if (!resident_size()) GTEST_SKIP() << "no /proc here";
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("lk_memory_log_" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  MemoryLog log(path.string());
  log.frame_done(1, 0, "MainMenu");
  log.frame_done(2, 0, "MainMenu");
  log.frame_done(3, 1, "Level1");
  log.frame_done(9, 0, "MainMenu");
  // The log is still open here, so each line must have reached the file by the time frame_done()
  // returns.
  std::ifstream in(path);
  std::vector<std::string> scenes;
  long long frame = 0, rss = 0, hwm = 0, heap = 0;
  std::string scene;
  while (in >> frame >> scene >> rss >> hwm >> heap) {
    scenes.push_back(std::to_string(frame) + " " + scene);
    EXPECT_GT(rss, 0);
    EXPECT_GE(hwm, rss);
    EXPECT_GE(heap, 0);
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"1 MainMenu", "3 Level1", "9 MainMenu"}));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace lk
