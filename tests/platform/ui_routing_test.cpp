// Pointer routing: a panel shown during play takes no click for its first quarter second of real
// time, a button's gate refuses presses without changing its look, and a shown advert takes
// every press and key until its outcome.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ad_overlay.h"
#include "platform/ads.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/device_events.h"
#include "support/probe.h"

namespace lk::test {
namespace {

// Drives a small scene of buttons with scripted clicks, keys and touches, and reads from one
// counter which presses got through. An event is queued for the next frame and that frame is run
// at once, so the counter can be checked straight after. Open adds 1, Buy 100 and Always 10000, so
// the total tells which buttons answered. The advert tests put a shown advert over the same scene
// and also record what its listeners are told.
struct Panels : World {
  Panels() : World(std::string(LK_FIXTURES) + "/ui") {
    engine->start("Panels");
    frames(1);
  }
  void click(const std::string& path, float dt = 1.0f / 60) {
    engine->input().add_event({engine->frame() + 1, ScriptEvent::Kind::Click, "", path, {}, 0});
    frames(1, dt);
  }
  void key(const std::string& name) {
    engine->input().add_event({engine->frame() + 1, ScriptEvent::Kind::Key, name, "", {}, 0});
    frames(1);
  }
  int count() { return find("Counter")->get_component<Probe>()->count; }
  Button& button(const std::string& path) { return *find(path)->get_component<Button>(); }
};

TEST(UiRouting, AFreshPanelTakesNoClickForAQuarterSecondOfRealTime) {
  struct Case {
    float dt;
    float time_scale;
    int frames_refused;  // after the frame in which the panel opened
  };
  // At 1/60 s a frame, the fourteenth frame after opening comes 14/60 = 0.233 s in and is refused;
  // the fifteenth gets through. At 1/30 s, 7/30 = 0.233 s is refused and 8/30 = 0.267 s passes. A
  // time scale of 0 gives the same 14, so the wait cannot be counted in game time.
  for (const Case c : {Case{1.0f / 60, 1, 14}, Case{1.0f / 60, 0, 14}, Case{1.0f / 30, 1, 7}}) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt << " scale " << c.time_scale);
    Panels w;
    w->set_time_scale(c.time_scale);
    w.click("Canvas/Open", c.dt);  // the panel opens under the pointer
    ASSERT_TRUE(w.find("Canvas/Panel")->active_self());
    ASSERT_EQ(w.count(), 1);
    for (int i = 0; i < c.frames_refused; ++i) {
      EXPECT_FALSE(w->ui().takes_click(w.button("Canvas/Panel/Buy")));
      w.click("Canvas/Panel/Buy", c.dt);
    }
    EXPECT_EQ(w.count(), 1) << "the second click of a double click";
    w.click("Canvas/Panel/Buy", c.dt);
    EXPECT_EQ(w.count(), 101);
  }
}

TEST(UiRouting, ButtonsShownWithTheSceneTakeAClickAtOnceAndAReshownPanelIsFreshAgain) {
  Panels w;
  w.click("Canvas/Always");
  EXPECT_EQ(w.count(), 10000);

  GameObject& panel = *w.find("Canvas/Panel");
  panel.set_active(true);
  // Enough frames for the quarter second to pass. If the repeated set_active(true) restarted the
  // wait, the click after it would be refused.
  w.frames(20);
  panel.set_active(true);  // already shown: not shown anew
  w.click("Canvas/Panel/Buy");
  EXPECT_EQ(w.count(), 10100);
  panel.set_active(false);
  panel.set_active(true);
  // Hiding and showing with no frame in between is enough to start the wait again, so the total
  // stays put.
  w.click("Canvas/Panel/Buy");
  EXPECT_EQ(w.count(), 10100);
}

TEST(UiRouting, AClosedGateRefusesEveryPressAndKeepsTheLook) {
  Panels w;
  Button& b = w.button("Canvas/Always");
  bool open = false;
  // The gate is asked again at each press, so changing open later is enough to let clicks in. It
  // stops a direct click() as well as a pointer press.
  b.set_gate([&] { return open; });
  w.click("Canvas/Always");
  b.click();
  EXPECT_EQ(w.count(), 0);
  EXPECT_TRUE(b.interactable);
  EXPECT_FALSE(w->ui().takes_click(b));
  open = true;
  w.click("Canvas/Always");
  EXPECT_EQ(w.count(), 10000);
}

// Records the start and the outcome it is told.
struct Requester : AdsListener {
  std::vector<std::string> calls;
  void on_ads_started(const std::string& p) override { calls.push_back("started:" + p); }
  void on_ads_finished(const std::string& p, AdResult r) override {
    calls.push_back("finished:" + p + (r == AdResult::Finished ? ":finished" : ":other"));
  }
};

// Two listeners of the headless service; the first shows a rewarded video.
class ModalAdvert : public ::testing::Test {
 protected:
  void SetUp() override {
    w->ads().add_listener(&caller);
    w->ads().add_listener(&other);
    w->ads().initialise("", true);
    w->ads().show("rewardedVideo", caller);
  }
  // Both listeners are destroyed before w, which is declared first, so the service has to let go
  // of them here. One test has already removed caller by then.
  void TearDown() override {
    w->ads().remove_listener(&caller);
    w->ads().remove_listener(&other);
  }
  Panels w;
  Requester caller, other;
};

TEST_F(ModalAdvert, HeadlessItSwallowsPressesAndKeysForSixtyFramesThenAnswersItsCaller) {
  // Fifty-nine clicks and then the Escape make sixty frames. The key lands in the frame that ends
  // the advert and is still swallowed.
  for (int frame = 1; frame < 60; ++frame) {
    w.click("Canvas/Always");
    ASSERT_TRUE(w->ads().showing()) << frame;
  }
  w.key("Escape");
  EXPECT_FALSE(w->input().get_key_down("Escape"));
  EXPECT_FALSE(w->ads().showing());
  EXPECT_EQ(w.count(), 0) << "every press went to the advert";
  EXPECT_EQ(caller.calls,
            (std::vector<std::string>{"started:rewardedVideo", "finished:rewardedVideo:finished"}));
  EXPECT_TRUE(other.calls.empty());
  w.click("Canvas/Always");
  EXPECT_EQ(w.count(), 10000);
}

TEST_F(ModalAdvert, FingersGoToTheAdvertToo) {
  Vec2 at;
  ASSERT_TRUE(w->ui().screen_center(*w.find("Canvas/Always"), at));
  auto touch = [&](TouchPhase phase, int32_t finger) {
    w->input().add_event(touch_event(w->frame() + 1, phase, finger, at));
    w.frames(1);
  };
  touch(TouchPhase::Down, 1);  // a tap while it shows
  touch(TouchPhase::Up, 1);
  // Finger 2 goes down under the advert and lifts after it has gone. A press that began on the
  // advert must not end as a click on the button beneath, so the count stays 0 until a new tap.
  touch(TouchPhase::Down, 2);  // held past its end
  w.frames(60);
  ASSERT_FALSE(w->ads().showing());
  touch(TouchPhase::Up, 2);
  EXPECT_EQ(w.count(), 0);
  touch(TouchPhase::Down, 1);
  touch(TouchPhase::Up, 1);
  EXPECT_EQ(w.count(), 10000);
}

TEST_F(ModalAdvert, AnOutcomeWhoseCallerIsGoneIsDroppedAndLogged) {
  w.frames(5);
  // The outcome falls due within the next sixty frames, with its caller no longer registered. It
  // is not handed to the other listener; one warning is logged instead.
  w->ads().remove_listener(&caller);
  w.frames(60);
  EXPECT_EQ(caller.calls, std::vector<std::string>{"started:rewardedVideo"});
  EXPECT_TRUE(other.calls.empty());
  int dropped = 0;
  for (const LogLine& l : w->log().lines())
    dropped += l.text.find("dropped") != std::string::npos && l.level == LogLevel::Warning;
  EXPECT_EQ(dropped, 1);
}

TEST(WindowAdvert, ItCountsDownRealSecondsAndItsSkipControlSkips) {
  for (const std::string how : {"wait", "mouse", "finger"}) {
    SCOPED_TRACE(how);
    double now = 0;
    auto ads = std::make_unique<LocalAdsService>(AdsOutcome::Finished);
    ads->set_countdown(kTestAdvertSeconds, [&] { return now; });
    // Moving the pointer into the engine leaves the service object where it is, so this reference
    // still works after set_ads.
    LocalAdsService& local = *ads;
    Panels w;
    w->set_ads(std::move(ads));
    Requester caller;
    local.add_listener(&caller);
    local.initialise("", true);
    local.show("video", caller);
    w.frames(1);
    now = 1;
    w.frames(100);  // frames do not end it, seconds do
    EXPECT_TRUE(local.showing());
    // One of five seconds has gone by the test's own clock, however many frames have run.
    EXPECT_EQ(local.seconds_left(), 4);

    DrawList list;
    build_draw_list(*w, list);
    bool title = false, skip_shown = false;
    for (const DrawCommand& d : list.commands) {
      title |= d.text == "Test advert";
      skip_shown |= d.text == "Skip";
    }
    EXPECT_TRUE(title && skip_shown);

    if (how != "wait") {
      const ScreenRect r =
          test_advert_skip_rect(w->config().screen_width, w->config().screen_height);
      const Vec2 skip_at = (r.min + r.max) * 0.5f;
      if (how == "mouse")
        w->input().add_event({w->frame() + 1, ScriptEvent::Kind::Press, "", "", skip_at, 0});
      else
        w->input().add_event(touch_event(w->frame() + 1, TouchPhase::Down, 1, skip_at));
      w.frames(2);
      EXPECT_EQ(caller.calls.back(), "finished:video:other");
    } else {
      now = 4.99;
      w.frames(1);
      EXPECT_TRUE(local.showing());
      now = 5;
      w.frames(1);
      EXPECT_EQ(caller.calls.back(), "finished:video:finished");
    }
    EXPECT_FALSE(local.showing());
    local.remove_listener(&caller);
  }
}

}  // namespace
}  // namespace lk::test
