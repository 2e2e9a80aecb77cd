// A scripted pointer held over frames: a press followed by a later release holds the button
// down until then (the click lands on the release), a move drags a slider, and a press alone
// is still a tap.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/game_world.h"

namespace lk::test {
namespace {

using json = nlohmann::json;

constexpr const char* kVolume = "Popups/SettingsPanel/Card/Volume";

struct SettingsOpen : Game {
  SettingsOpen() {
    w->start("MainMenu");
    seconds(0.5f);
    click("Menu/Pages/MainPage/Buttons/Settings");
    seconds(0.5f);
  }
  Vec2 at_value(float v) {
    Vec2 p;
    EXPECT_TRUE(w->ui().slider_point(*get<Slider>(kVolume), v, p));
    return p;
  }
  Vec2 center_of(const std::string& path) {
    Vec2 p;
    EXPECT_TRUE(w->ui().screen_center(*at(path), p));
    return p;
  }
  void script(const json& events) { w->input().load_script(events, "test"); }
  float volume() { return w->prefs().get_float("MVolume", -1); }
};

json pt(Vec2 p) {
  return json::array({p.x, p.y});
}

TEST(InputHold, APressHeldUntilItsReleaseDragsTheSliderWithItsMoves) {
  SettingsOpen g;
  ASSERT_TRUE(g.shown(kVolume));
  const uint64_t f = g.w->frame();
  g.script({{{"frame", f + 1}, {"press", pt(g.at_value(0.2f))}},
            {{"frame", f + 4}, {"move", pt(g.at_value(0.5f))}},
            {{"frame", f + 8}, {"move", pt(g.at_value(0.8f))}},
            {{"frame", f + 10}, {"release", pt(g.at_value(0.8f))}}});
  g.w.frames(2);
  EXPECT_NEAR(g.volume(), 0.2f, 0.02f);
  EXPECT_TRUE(g.w->input().pointer().held) << "still down between press and release";
  g.w.frames(4);
  EXPECT_NEAR(g.volume(), 0.5f, 0.02f);
  g.w.frames(6);
  EXPECT_NEAR(g.volume(), 0.8f, 0.02f);
  EXPECT_FALSE(g.w->input().pointer().held);
}

// A finger drags as the mouse does, and the mouse meanwhile moves nothing it did not press.
TEST(InputHold, AFingerDragsTheSliderItLandedOn) {
  SettingsOpen g;
  const uint64_t f = g.w->frame();
  auto touch = [&](uint64_t frame, const char* phase, float v) {
    return json{{"frame", frame}, {"touch", phase}, {"at", pt(g.at_value(v))}, {"finger", 1}};
  };
  g.script({touch(f + 1, "down", 0.2f),
            touch(f + 4, "move", 0.6f),
            {{"frame", f + 5}, {"move", pt(g.at_value(0.9f))}},
            touch(f + 7, "move", 0.7f),
            touch(f + 8, "up", 0.7f)});
  g.w.frames(2);
  EXPECT_NEAR(g.volume(), 0.2f, 0.02f);
  g.w.frames(4);
  EXPECT_NEAR(g.volume(), 0.6f, 0.02f);
  g.w.frames(4);
  EXPECT_NEAR(g.volume(), 0.7f, 0.02f);
}

TEST(InputHold, AHeldButtonClicksOnItsReleaseAndALonePressStillTaps) {
  struct Case {
    const char* name;
    int release_after;  // frames after the press; 0: no release event, a tap
    int closed_after;   // frames after the press at which the panel is gone
  };
  for (const Case c : {Case{"held", 20, 20}, Case{"tap", 0, 0}}) {
    SCOPED_TRACE(c.name);
    SettingsOpen g;
    const std::string close = "Popups/SettingsPanel/Card/Done";
    ASSERT_TRUE(g.at(close)) << "the settings card has a Done button";
    const Vec2 p = g.center_of(close);
    const uint64_t f = g.w->frame() + 1;
    json events = json::array({{{"frame", f}, {"press", pt(p)}}});
    if (c.release_after) events.push_back({{"frame", f + c.release_after}, {"release", pt(p)}});
    g.script(events);
    g.w.frames(c.closed_after);
    EXPECT_TRUE(g.shown("Popups/SettingsPanel")) << "no click before the release";
    g.w.frames(1);
    EXPECT_FALSE(g.shown("Popups/SettingsPanel")) << "the click lands with the release";
  }
}

}  // namespace
}  // namespace lk::test
