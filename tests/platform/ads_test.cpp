/*
 * Drives the local advert service tick by tick and checks which callbacks reach its listeners, in
 * what order and at which tick; then checks the outcome names and the lookup of the game id
 * setting. The service tests share a fixture that registers two recorders before initialising, and
 * advances the service together with the counter the recorders stamp on their calls. The setting
 * tests change environment variables of the whole process, so their fixture saves, clears and
 * restores them around each test.
 */
#include "platform/ads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace lk {
namespace {

namespace fs = std::filesystem;

// Gives the spelling used at the end of the expected "finished" records.
const char* result_name(AdResult r) {
  switch (r) {
    case AdResult::Failed:
      return "failed";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Finished:
      return "finished";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when one is added.
  return "?";
}

// Records every callback as "tick:what:argument".
struct Recorder : AdsListener {
  // Points at the fixture's counter, so each call is stamped with the tick at which it arrives. It
  // must be set before the first callback, because record() dereferences it.
  const int* tick = nullptr;
  std::vector<std::string> calls;
  void record(const std::string& what) { calls.push_back(std::to_string(*tick) + ":" + what); }
  void on_ads_ready(const std::string& p) override { record("ready:" + p); }
  // Drops the message: the tests pin when an error arrives, not its wording.
  void on_ads_error(const std::string&) override { record("error"); }
  void on_ads_started(const std::string& p) override { record("started:" + p); }
  void on_ads_finished(const std::string& p, AdResult r) override {
    record("finished:" + p + ":" + result_name(r));
  }
};

using Calls = std::vector<std::string>;

class AdsTest : public ::testing::Test {
 protected:
  // Replaces any earlier service, so a test may call it in a loop, but it leaves the counter and
  // the recorded calls for the test to reset.
  void make(AdsOutcome outcome) {
    ads_.emplace(outcome);
    a_.tick = b_.tick = &tick_;
    ads_->add_listener(&a_);
    ads_->add_listener(&b_);
    ads_->initialise("", true);
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the service runs, so callbacks from the first tick carry 1, not 0.
      ++tick_;
      ads_->tick();
    }
  }

  std::optional<LocalAdsService> ads_;
  Recorder a_, b_;
  int tick_ = 0;
};

// The show falls after tick 5, so tick 6 is the first of its sixty and tick 65 the last: 6 + 59 =
// 65. The run goes on to tick 106, where a repeated delivery would show up in the lists.
TEST_F(AdsTest, EachOutcomeArrivesSixtyTicksAfterTheShowToEveryListenerOnce) {
  for (auto [outcome, result] :
       {std::pair{AdsOutcome::Finished, "finished"}, std::pair{AdsOutcome::Skipped, "skipped"},
        std::pair{AdsOutcome::Failed, "failed"}}) {
    SCOPED_TRACE(result);
    a_.calls.clear();
    b_.calls.clear();
    tick_ = 0;
    make(outcome);
    ticks(5);
    ASSERT_TRUE(ads_->is_ready("rewardedVideo"));
    ads_->show("rewardedVideo");  // between tick 5 and 6
    EXPECT_FALSE(ads_->is_ready("rewardedVideo"));
    ticks(1);
    EXPECT_TRUE(ads_->showing());
    EXPECT_EQ(ads_->showing_placement(), "rewardedVideo");
    EXPECT_EQ(ads_->frames_left(), 59);
    ticks(100);
    const Calls expected = {"6:started:rewardedVideo",
                            std::string("65:finished:rewardedVideo:") + result,
                            "65:ready:rewardedVideo"};
    EXPECT_EQ(a_.calls, expected);
    EXPECT_EQ(b_.calls, expected);
    EXPECT_FALSE(ads_->showing());
    EXPECT_TRUE(ads_->is_ready("video"));
  }
}

// The error is stamped 1, not 0: show() does not call listeners itself but leaves the report to
// the next tick.
TEST_F(AdsTest, UnreadyNeverShows) {
  make(AdsOutcome::Unready);
  EXPECT_FALSE(ads_->is_ready("video"));
  ads_->show("video");
  ticks(100);
  EXPECT_EQ(a_.calls, Calls{"1:error"});
  EXPECT_FALSE(ads_->showing());
}

// Builds its own service without the fixture's make(). Readiness follows initialise at once, with
// no tick between, and does not depend on the placement name.
TEST_F(AdsTest, NothingIsReadyBeforeInitialise) {
  LocalAdsService ads(AdsOutcome::Finished);
  EXPECT_FALSE(ads.is_ready("video"));
  ads.initialise("", false);
  EXPECT_TRUE(ads.is_ready("video"));
  EXPECT_TRUE(ads.is_ready("any placement at all"));
}

// The second show comes after tick 10 and is reported at 11. The first advert keeps its placement
// and still ends at tick 60, as if undisturbed.
TEST_F(AdsTest, ShowWhileShowingIsAnErrorAndLeavesTheFirstAdvert) {
  make(AdsOutcome::Finished);
  ads_->show("video");
  ticks(10);
  ads_->show("rewardedVideo");
  ticks(60);
  EXPECT_EQ(a_.calls,
            (Calls{"1:started:video", "11:error", "60:finished:video:finished", "60:ready:video"}));
}

// Skipping after tick 3 ends the advert at tick 4 and overrides the Finished outcome the service
// was built with. The long run afterwards shows that the original end at tick 60 does not arrive
// as well.
TEST_F(AdsTest, SkipEndsTheAdvertSkippedAtTheNextTick) {
  make(AdsOutcome::Finished);
  ads_->show("video");
  ticks(3);
  ads_->skip();
  ticks(1);
  EXPECT_EQ(a_.calls, (Calls{"1:started:video", "4:finished:video:skipped", "4:ready:video"}));
  ticks(100);
  EXPECT_EQ(a_.calls.size(), 3u);
}

TEST_F(AdsTest, RemovedListenerHearsNothing) {
  make(AdsOutcome::Finished);
  ads_->remove_listener(&b_);
  ads_->show("video");
  ticks(60);
  EXPECT_EQ(a_.calls.size(), 3u);
  EXPECT_EQ(b_.calls, Calls{});
}

// A listener that unregisters another (or itself) from inside a callback.
struct Remover : AdsListener {
  // Both pointers must be set before an advert finishes, as the callback uses them unchecked.
  AdsService* ads = nullptr;
  AdsListener* victim = nullptr;
  int finished = 0;
  void on_ads_finished(const std::string&, AdResult) override {
    ++finished;
    ads->remove_listener(victim);
  }
};

// First round: the first listener removes the second before its turn, so the second must not be
// called in that same delivery. Second round: the first removes itself, and the second, added
// again behind it, must still get its turn.
TEST_F(AdsTest, ListenersMayBeRemovedDuringACallback) {
  make(AdsOutcome::Finished);
  ads_->remove_listener(&a_);
  ads_->remove_listener(&b_);
  Remover first, second;
  first.ads = second.ads = &*ads_;
  first.victim = &second;  // second comes later in the same delivery
  second.victim = &second;
  ads_->add_listener(&first);
  ads_->add_listener(&second);
  ads_->show("video");
  ticks(60);
  EXPECT_EQ(first.finished, 1);
  EXPECT_EQ(second.finished, 0);

  first.victim = &first;
  ads_->add_listener(&second);
  ads_->show("video");
  ticks(60);
  EXPECT_EQ(first.finished, 2);
  EXPECT_EQ(second.finished, 1);
}

// Matching is case-sensitive, and an unknown or empty name gives no value instead of a default
// outcome.
TEST(AdsOutcomeTest, Names) {
  EXPECT_EQ(ads_outcome_from_name("finished"), AdsOutcome::Finished);
  EXPECT_EQ(ads_outcome_from_name("skipped"), AdsOutcome::Skipped);
  EXPECT_EQ(ads_outcome_from_name("failed"), AdsOutcome::Failed);
  EXPECT_EQ(ads_outcome_from_name("unready"), AdsOutcome::Unready);
  EXPECT_EQ(ads_outcome_from_name("Finished"), std::nullopt);
  EXPECT_EQ(ads_outcome_from_name(""), std::nullopt);
  EXPECT_STREQ(ads_outcome_name(AdsOutcome::Unready), "unready");
}

// Saves and restores the variables the setting reads; works in a private temp directory.
class AdsSettingTest : public ::testing::Test {
 protected:
  // Keeps unset apart from set but empty, and copies each value because later changes to the
  // environment may invalidate the pointer from getenv. The values are stored in kVars order,
  // which TearDown relies on.
  void SetUp() override {
    for (const char* name : kVars) {
      const char* v = std::getenv(name);
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
    // Process id and random number keep test runs at the same time out of each other's directory.
    std::random_device rd;
    dir_ = fs::temp_directory_path() /
           ("lk-ads-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVars); ++i) {
      if (saved_[i]) {
        setenv(kVars[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVars[i]);
      }
    }
    fs::remove_all(dir_);
  }
  // Writes <base>/lanekeep/config.json.
  void write_config(const fs::path& base, const std::string& text) {
    fs::create_directories(base / "lanekeep");
    // The temporary stream closes at the end of the statement, so the text can be read back at
    // once; a second call replaces the file.
    std::ofstream(base / "lanekeep" / "config.json") << text;
  }

  static constexpr const char* kVars[] = {"LANEKEEP_ADS_GAME_ID", "XDG_CONFIG_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved_;
  fs::path dir_;
};

// The file is in place throughout, so the first check shows precedence and the second the
// fallback.
TEST_F(AdsSettingTest, EnvironmentComesFirst) {
  write_config(dir_, R"({"adsGameId": "from-file"})");
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  setenv("LANEKEEP_ADS_GAME_ID", "from-env", 1);
  EXPECT_EQ(ads_game_id_setting(), "from-env");
  setenv("LANEKEEP_ADS_GAME_ID", "", 1);  // set but empty counts as unset
  EXPECT_EQ(ads_game_id_setting(), "from-file");
}

// SetUp has cleared XDG_CONFIG_HOME, so HOME is used first, with .config added below it. Once both
// are set, both files exist and the XDG one wins.
TEST_F(AdsSettingTest, ConfigFileUnderXdgConfigHomeElseHome) {
  write_config(dir_ / "xdg", R"({"adsGameId": "xdg-id", "other": 1})");
  write_config(dir_ / "home" / ".config", R"({"adsGameId": "home-id"})");
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(ads_game_id_setting(), "home-id");
  setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
  EXPECT_EQ(ads_game_id_setting(), "xdg-id");
}

// Covers broken JSON, an id that is a number, an array instead of an object, and a missing key.
// Each gives an empty setting, not an exception.
TEST_F(AdsSettingTest, EmptyWhenUnsetOrUnusable) {
  setenv("HOME", dir_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  EXPECT_EQ(ads_game_id_setting(), "");  // no file
  for (const char* text : {"not json", R"({"adsGameId": 12})", R"(["adsGameId"])", "{}"}) {
    write_config(dir_, text);
    EXPECT_EQ(ads_game_id_setting(), "") << text;
  }
}

}  // namespace
}  // namespace lk
