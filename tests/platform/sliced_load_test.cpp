// Without threads an asynchronous load runs in slices on the main thread, one a frame: a
// headless run sees the frames a worker gives it, and a window's load prepares its pictures a
// few a frame with the loading screen's progress moving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_registry.h"
#include "platform/engine.h"

namespace lk {
namespace {

EngineConfig game_config(bool threads) {
  EngineConfig cfg;
  cfg.assets_root = cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  cfg.threads = threads;
  return cfg;
}

struct LoadFrames {
  std::vector<float> progress;  // after each frame
  std::vector<bool> done;
  std::string scene;
  bool failed = false;
};

LoadFrames load_headless(bool threads, int index) {
  Engine e(game_registry(), game_config(threads));
  e.start(0);
  e.run_frame(1.0f / 60);
  auto op = e.load_scene_async(index);
  LoadFrames out;
  for (int i = 0; i < 3; ++i) {
    e.run_frame(1.0f / 60);
    out.progress.push_back(op->progress);
    out.done.push_back(op->done);
  }
  out.scene = e.scene_name();
  out.failed = op->failed;
  return out;
}

TEST(SlicedLoad, HeadlessLoadsKeepTheWorkersFrames) {
  for (int index : {1, 99}) {  // the battle, and a scene that does not exist
    LoadFrames worker = load_headless(true, index), sliced = load_headless(false, index);
    EXPECT_EQ(sliced.progress, worker.progress) << index;
    EXPECT_EQ(sliced.done, worker.done) << index;
    EXPECT_EQ(sliced.scene, worker.scene) << index;
    EXPECT_EQ(sliced.failed, worker.failed) << index;
  }
  LoadFrames battle = load_headless(false, 1);
  EXPECT_EQ(battle.done, (std::vector<bool>{false, true, true}));
  EXPECT_FLOAT_EQ(battle.progress[0], 0.9f);
  EXPECT_TRUE(load_headless(false, 99).failed);
}

TEST(SlicedLoad, WindowLoadPreparesItsPicturesAFewAFrameWithProgressMoving) {
  EngineConfig cfg = game_config(false);
  cfg.headless = false;
  std::vector<std::string> worker_files;
  cfg.prepare_pictures = [&](const std::vector<std::string>& files) { worker_files = files; };
  std::vector<std::size_t> firsts;
  std::vector<std::string> seen;
  // Waits one frame (the painter letting go), then takes one file a frame.
  cfg.prepare_some_pictures = [&](const std::vector<std::string>& files, std::size_t first) {
    seen = files;
    firsts.push_back(first);
    return firsts.size() == 1 ? std::size_t{0} : std::size_t{1};
  };
  Engine e(game_registry(), cfg);
  e.start(0);
  e.run_frame(1.0f / 60);
  auto op = e.load_scene_async(1);
  std::vector<float> progress;
  for (int i = 0; i < 400 && !op->done; ++i) {
    e.run_frame(1.0f / 60);
    progress.push_back(op->progress);
  }
  ASSERT_TRUE(op->done);
  EXPECT_EQ(e.scene_index(), 1);
  EXPECT_TRUE(worker_files.empty()) << "no worker runs without threads";
  ASSERT_GT(seen.size(), 2u);
  // The file first, then a wait, then one picture a frame, each from where the last stopped.
  std::vector<std::size_t> expected{0};
  for (std::size_t i = 0; i < seen.size(); ++i) expected.push_back(i);
  EXPECT_EQ(firsts, expected);
  EXPECT_FLOAT_EQ(progress.front(), 0.3f);
  for (std::size_t i = 2; i + 2 < progress.size(); ++i)
    EXPECT_GT(progress[i], progress[i - 1]) << "frame " << i;
  EXPECT_FLOAT_EQ(progress[progress.size() - 2], 0.9f);
  EXPECT_EQ(progress.size(), seen.size() + 3);  // read, wait, the pictures, the swap
}

}  // namespace
}  // namespace lk
