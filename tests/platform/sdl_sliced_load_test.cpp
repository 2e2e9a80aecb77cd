// A window's load without a worker thread: the window takes the coming scene's pictures a
// frame's share at a time once the loading screen has let go of what it hides, and the load
// ends in the new scene. Needs a display (Xvfb in CI), so it skips when DISPLAY is unset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/video.h"

namespace lk {
namespace {

TEST(SdlSlicedLoad, TheWindowTakesTheBattlesPicturesAFewAFrameAndTheBattleStarts) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  Log log;
  log.echo = false;
  std::unique_ptr<Window> window = Window::open("lanekeep test", 640, 360, log);
  if (!window) GTEST_SKIP() << "no window";
  EngineConfig cfg;
  cfg.assets_root = cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  cfg.headless = false;
  cfg.threads = false;
  std::vector<std::size_t> taken;
  std::size_t files = 0;
  cfg.prepare_some_pictures = [&](const std::vector<std::string>& named, std::size_t first) {
    files = named.size();
    taken.push_back(window->prepare_some(named, first));
    return taken.back();
  };
  Engine e(game_registry(), cfg);
  DrawList list;
  e.render = [&] {
    build_draw_list(e, list);
    window->present(list);
  };
  e.start(0);
  e.run_frame(1.0f / 60);
  auto op = e.load_scene_async(1);
  for (int i = 0; i < 600 && !op->done; ++i) e.run_frame(1.0f / 60);
  ASSERT_TRUE(op->done);
  EXPECT_EQ(e.scene_index(), 1);
  ASSERT_GT(files, 0u);
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.front(), 0u) << "the first call only tells the painter a scene is coming";
  std::size_t total = 0;
  for (std::size_t n : taken) total += n;
  EXPECT_EQ(total, files);
}

}  // namespace
}  // namespace lk
