// Screens of every shape: the game's view, the camera's design view, overlay canvases that
// letterbox or expand to the edges, the bars beside the view and a phone's hint to turn it. A
// new screen size re-fits all of it at once, hit tests included.
#include "platform/screen_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/probe.h"

namespace lk::test {
namespace {

// The expected rectangles come from float scaling, so each side may be off by a hundredth of a
// pixel; every side is checked even when an earlier one fails.
void expect_rect(const PixelRect& got, const PixelRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.w, want.w, 0.01f) << what;
  EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

TEST(ScreenFit, TheGameUsesTheWholeScreenFrom4x3To21x9AndABandBeyond) {
  struct Case {
    int w, h;
    PixelRect view;
  };
  // A view narrower than 4:3 keeps the width and cuts the height: 720 wide gives 720 * 3 / 4 =
  // 540, and the 740 rows left over split into 370 above and 370 below.
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},     {1024, 768, {0, 0, 1024, 768}},
      {2520, 1080, {0, 0, 2520, 1080}},   {2340, 1080, {0, 0, 2340, 1080}},
      {3840, 1080, {660, 0, 2520, 1080}},  // wider than 21:9: bars left and right
      {720, 1280, {0, 370, 720, 540}},     // upright: a 4:3 band across the middle
      {1000, 1000, {0, 125, 1000, 750}},   // square
  };
  for (const Case& c : cases)
    expect_rect(game_view(c.w, c.h), c.view, std::to_string(c.w) + "x" + std::to_string(c.h));
  // Ties the 660-pixel bars of the table to the constant: 1080 * 21 / 9 = 2520, and (3840 - 2520)
  // / 2 = 660 when no anchor is passed.
  expect_rect(game_view(3840, 1080), fit_aspect({0, 0, 3840, 1080}, kWidestView), "centred");
  // The anchor's x counts from the left and its y from the bottom, so {1, 0} puts all spare room
  // above: 1024 * 9 / 16 = 576 tall, starting at 768 - 576 = 192.
  expect_rect(fit_aspect({0, 0, 1024, 768}, kDesignAspect, {1, 0}), {0, 192, 1024, 576},
              "at the bottom");
  expect_rect(fit_aspect({0, 0, 2520, 1080}, kDesignAspect, {1, 0}), {600, 0, 1920, 1080},
              "at the right");
}

struct Screens : World {
  Screens() : World(std::string(LK_FIXTURES) + "/ui") {
    engine->start("Screens");
    frames(1);
  }
  // Where the element was drawn in the last draw list.
  PixelRect drawn(const std::string& path) {
    // The list is built anew on each call, so the answer follows a size set just before, without a
    // frame in between.
    DrawList list;
    list.fit_text = false;
    build_draw_list(*engine, list);
    const uint64_t id = find(path)->serial();
    // The first command carrying the object's serial decides; its centre and size are turned into
    // a top-left corner and size.
    for (const DrawCommand& d : list.commands)
      if (d.object == id)
        return {d.center.x - d.size.x / 2, d.center.y - d.size.y / 2, d.size.x, d.size.y};
    // The failure does not stop the test: the caller goes on with an empty rectangle.
    ADD_FAILURE() << path << " was not drawn";
    return {};
  }
  void tap(Vec2 at) {
    // The press is stamped with the number of the frame run next, so its effect can be read as
    // soon as tap returns.
    engine->input().add_event({engine->frame() + 1, ScriptEvent::Kind::Press, "", "", at, 0});
    frames(1);
  }
};

TEST(ScreenFit, TheCameraShowsTheWholeDesignViewWhereverTheViewHasRoomToSpare) {
  Screens w;
  const Camera& cam = *w->main_camera();
  for (auto [sw, sh] : {std::pair{1280, 720}, {1024, 768}, {2520, 1080}, {720, 1280}}) {
    w->set_screen_size(sw, sh);
    const std::string where = std::to_string(sw) + "x" + std::to_string(sh);
    const PixelRect view = game_view(sw, sh), design = cam.design_rect();
    EXPECT_TRUE(view.contains(design)) << where;
    EXPECT_NEAR(design.x + design.w, view.x + view.w, 0.01f) << where << ": at the right";
    EXPECT_NEAR(design.y + design.h, view.y + view.h, 0.01f) << where << ": at the bottom";
    // The design view is 12 units tall at every size: 720 / 12 = 60 pixels a unit at 1280x720, but
    // 576 / 12 = 48 at 1024x768, where the width is the limit.
    EXPECT_NEAR(cam.pixels_per_unit(), design.h / 12, 1e-3f) << where;
    // The design view's corners are the camera's view of the world, 12 units tall.
    const Vec2 top_left = cam.world_to_screen({-32.0f / 3, 1.5f, 0});
    // Half the design width is 12 * 16 / 9 / 2 = 32 / 3 units, hence the x of the corner. At
    // 1024x768 it lands on pixel (0, 192).
    EXPECT_NEAR(top_left.x, design.x, 0.01f) << where;
    EXPECT_NEAR(top_left.y, design.y, 0.01f) << where;
    const Vec3 back = cam.screen_to_world({top_left.x, top_left.y, 10});
    EXPECT_NEAR(back.x, -32.0f / 3, 1e-3f) << where;
    EXPECT_NEAR(back.y, 1.5f, 1e-3f) << where;
  }
}

TEST(ScreenFit, AnExpandingCanvasKeepsEdgePiecesAtTheEdgesALetterboxedOneStaysCentred) {
  Screens w;
  for (auto [sw, sh] : {std::pair{1280, 720}, {1024, 768}, {2520, 1080}, {720, 1280}}) {
    w->set_screen_size(sw, sh);
    const std::string where = std::to_string(sw) + "x" + std::to_string(sh);
    const PixelRect view = game_view(sw, sh);
    // The tighter side sets the scale for both canvases: at 2520x1080 it is min(1.97, 1.5) = 1.5,
    // so a 10-unit margin is 15 pixels.
    const float s = std::min(view.w / 1280, view.h / 720);
    expect_rect(w.drawn("Hud/TopLeft"), {view.x + 10 * s, view.y + 10 * s, 100 * s, 50 * s},
                where + ": expanding");
    expect_rect(w.drawn("Hud/Fill"), view, where + ": a stretched piece fills the view");
    // At 2520x1080 the box is 1920 wide and starts at x = 300, so this piece sits at 315 while the
    // expanding canvas has its own at 15.
    const PixelRect box = fit_aspect(view, 1280.0f / 720);
    expect_rect(w.drawn("Menu/TopLeft"), {box.x + 10 * s, box.y + 10 * s, 100 * s, 50 * s},
                where + ": letterboxed");
  }
}

TEST(ScreenFit, PressesFindWhatIsDrawnThereAfterTheScreenChangesSize) {
  Screens w;
  // One world serves all four sizes, so the count carries over and each size must add exactly one.
  int expected = 0;
  for (auto [sw, sh] : {std::pair{1280, 720}, {1024, 768}, {2520, 1080}, {720, 1280}}) {
    w->set_screen_size(sw, sh);
    // No frame runs between the resize and this lookup or the press, so the new size itself has to
    // refit the layout.
    const PixelRect r = w.drawn("Hud/TopLeft");
    w.tap({r.x + 2, r.y + 2});
    EXPECT_EQ(w.find("Counter")->get_component<Probe>()->count, ++expected) << sw << "x" << sh;
    w.tap({r.x - 4, r.y - 4});  // just outside, towards the screen's corner
    EXPECT_EQ(w.find("Counter")->get_component<Probe>()->count, expected) << sw << "x" << sh;
  }
}

// The draw list of an empty scene on a screen of this size.
DrawList outside_view(int w, int h, bool phone) {
  EngineConfig cfg;
  cfg.assets_root = std::string(LK_FIXTURES) + "/ui";
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  cfg.screen_width = w;
  cfg.screen_height = h;
  cfg.phone_screen = phone;
  // The engine is never started on a scene, so what the list holds is what gets drawn around the
  // view.
  Engine e(test_registry(), cfg);
  DrawList list;
  build_draw_list(e, list);
  return list;
}

int hints(const DrawList& list) {
  int n = 0;
  for (const DrawCommand& d : list.commands) n += d.text == kTurnPhoneHint;
  return n;
}

TEST(ScreenFit, BarsBesideTheViewAndOnAnUprightPhoneAHintToTurnIt) {
  const DrawList phone = outside_view(720, 1280, true);
  // Stops here without a hint, since the checks inside the loop would otherwise pass by never
  // running.
  ASSERT_EQ(hints(phone), 1);
  int bars = 0;
  for (const DrawCommand& d : phone.commands) {
    // Bars are told from other rectangles by being opaque with no red.
    bars += d.kind == DrawCommand::Kind::Rect && d.color.a == 1 && d.color.r == 0;
    if (d.text != kTurnPhoneHint) continue;
    EXPECT_LT(d.center.y + d.size.y / 2, 370) << "in the top bar";
    EXPECT_GT(d.font_size, 20) << "large enough to read";
  }
  EXPECT_EQ(bars, 2) << "above and below the band";
  // Same upright size as above, so only the phone flag can make the difference.
  EXPECT_EQ(hints(outside_view(720, 1280, false)), 0) << "a desktop window";
  EXPECT_EQ(hints(outside_view(1280, 720, true)), 0) << "a phone held sideways";
  EXPECT_TRUE(outside_view(1280, 720, true).commands.empty()) << "no bars";
}

}  // namespace
}  // namespace lk::test
