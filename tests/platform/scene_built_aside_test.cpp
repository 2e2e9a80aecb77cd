// A background load's scene is built at the end of the frame that reports it ready, so that the
// frame swapping it in only runs hooks; a renderer is shown its world sprites then, as its own
// camera will draw them first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_registry.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "support/probe.h"

namespace lk {
namespace {

TEST(SceneBuiltAside, TheBattlesWorldSpritesAreShownAtTheEndOfTheReadyFrame) {
  EngineConfig cfg;
  cfg.assets_root = cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  struct Call {
    float progress;
    bool done;
    std::string scene;
    DrawList list;
  };
  std::vector<Call> calls;
  std::shared_ptr<AsyncLoad> op;
  Engine* engine = nullptr;
  cfg.prepare_first_frame = [&](const DrawList& list) {
    calls.push_back({op->progress, op->done, engine->scene_name(), list});
  };
  Engine e(game_registry(), cfg);
  engine = &e;
  e.start(0);
  e.run_frame(1.0f / 60);
  op = e.load_scene_async(1);
  e.run_frame(1.0f / 60);
  ASSERT_EQ(calls.size(), 1u) << "at the end of the frame that reported the load ready";
  EXPECT_FLOAT_EQ(calls[0].progress, 0.9f);
  EXPECT_FALSE(calls[0].done);
  EXPECT_EQ(calls[0].scene, "MainMenu");
  const auto& cmds = calls[0].list.commands;
  auto lane = std::find_if(cmds.begin(), cmds.end(), [](const DrawCommand& c) {
    return c.asset.ends_with("world/lane.png");
  });
  ASSERT_NE(lane, cmds.end());
  EXPECT_EQ(calls[0].list.width, cfg.screen_width);
  e.run_frame(1.0f / 60);
  EXPECT_TRUE(op->done);
  EXPECT_EQ(e.scene_name(), "Level1");
  EXPECT_EQ(calls.size(), 1u);
  // The first frame draws the lane where it was foretold.
  DrawList drawn;
  build_draw_list(e, drawn);
  auto now = std::find_if(drawn.commands.begin(), drawn.commands.end(),
                          [&](const DrawCommand& c) { return c.asset == lane->asset; });
  ASSERT_NE(now, drawn.commands.end());
  EXPECT_EQ(now->center, lane->center);
  EXPECT_EQ(now->size, lane->size);
}

TEST(SceneBuiltAside, ABrokenSceneFailsInTheFrameItWouldSwapAndTheCurrentOneStays) {
  EngineConfig cfg;
  cfg.assets_root = std::string(LK_FIXTURES) + "/core";
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  int shown = 0;
  std::size_t sprites = 99;
  cfg.prepare_first_frame = [&](const DrawList& list) {
    ++shown;
    sprites = list.commands.size();
  };
  Engine e(test::test_registry(), cfg);
  e.start("Other");
  e.run_frame(1.0f / 60);
  auto op = e.load_scene_async(2);
  e.run_frame(1.0f / 60);
  EXPECT_FALSE(op->failed) << "found broken when built, told when it would swap";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(sprites, 0u) << "nothing to make ahead";
  e.run_frame(1.0f / 60);
  EXPECT_TRUE(op->failed);
  EXPECT_FALSE(op->done);
  EXPECT_EQ(e.scene_name(), "Other");
  int errors = 0;
  for (auto& l : e.log().lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace lk
