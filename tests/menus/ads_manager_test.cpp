// Adverts: readiness, the outcome a second after the show, the payout in the menu and in a battle.
#include "menus/ads_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "battle/level_manager.h"
#include "progression/menu_world.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

const char* kButton = "Canvas/MainMenu/Market/EarnGold/AdButton";

// One row of an outcome table: the service's answer and what must follow from it. The menu test
// reads currency_after as the balance, the battle test as the level's reward; warned means the
// error line is logged exactly once.
struct Outcome {
  AdsOutcome outcome;
  int32_t currency_after;  // from 1000, odul 50
  bool warned;
};

TEST(AdsManagerTest, MenuOutcomesPayOnlyAFinishedAdAndAlwaysHideTheButton) {
  for (const Outcome& o :
       {Outcome{AdsOutcome::Finished, 1050, false}, Outcome{AdsOutcome::Skipped, 1000, false},
        Outcome{AdsOutcome::Failed, 1000, true}}) {
    SCOPED_TRACE(ads_outcome_name(o.outcome));
    MenuWorld w;
    // The service is handed over and the balance stored before the menu starts, so the scene
    // begins with both in place.
    w->set_ads(std::make_unique<LocalAdsService>(o.outcome));
    w.prefs().set_int(keys::myCurrency, 1000);
    w.start_menu();
    w.at("Canvas/MainMenu/Market").set_active(true);
    w.at("Canvas/MainMenu/Market/EarnGold").set_active(true);
    ASSERT_TRUE(w.at(kButton).active_self());

    w.get<AdsManager>().ShowRewardedVideo();
    // The answer comes on the 60th frame after the show. Stopping at 59 checks that nothing is
    // paid or hidden early, and the single frame below crosses the boundary.
    w.frames(59);
    EXPECT_TRUE(w.at(kButton).active_self());  // still showing
    EXPECT_EQ(Settings::myCurrency, 1000);
    w.frames(1);
    EXPECT_FALSE(w.at(kButton).active_self());
    EXPECT_EQ(Settings::myCurrency, o.currency_after);
    EXPECT_EQ(w.prefs().get_int(keys::myCurrency), o.currency_after);
    EXPECT_EQ(w->log().count("The ad did not finish due to an error."), o.warned ? 1 : 0);
    // The label is read one frame after the payout, which gives it a turn to pick up the new
    // balance.
    w.frames(1);
    EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text,
              std::to_string(o.currency_after));
  }
}

TEST(AdsManagerTest, AFinishedInterstitialPaysLikeARewardedVideo) {
  MenuWorld w;
  w.start_menu();
  w.get<AdsManager>().ShowInterstitialAd();
  w.frames(60);
  // No balance was stored, so the total is the payout alone.
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 50);
}

TEST(AdsManagerTest, AnUnreadyServiceLogsAndShowsNothing) {
  MenuWorld w;
  w->set_ads(std::make_unique<LocalAdsService>(AdsOutcome::Unready));
  w.start_menu();
  AdsManager& ads = w.get<AdsManager>();
  ads.ShowRewardedVideo();
  ads.ShowInterstitialAd();
  EXPECT_EQ(w->log().count("Rewarded video is not ready at the moment! Please try again later!"),
            1);
  EXPECT_EQ(w->log().count("Interstitial ad not ready at the moment! Please try again later!"), 1);
  // Twice the length of a show, so a payout that came late would still be caught.
  w.frames(120);
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 0);
}

TEST(AdsManagerTest, BeforeItsFirstFrameTheServiceIsNotReady) {
  MenuWorld w;
  // Started without running a frame, which is the state this test needs.
  w->start("MainMenu");
  w.get<AdsManager>().ShowRewardedVideo();
  EXPECT_EQ(w->log().count("Rewarded video is not ready at the moment! Please try again later!"),
            1);
}

TEST(AdsManagerTest, GameIdComesFromTheSettingAndIsNeverLogged) {
  const char* old = std::getenv("LANEKEEP_ADS_GAME_ID");
  // Copied at once, because setenv may invalidate the pointer getenv returned. Afterwards old only
  // tells whether the variable was set at all, so the end can restore or remove it.
  const std::string saved = old ? old : "";
  ::setenv("LANEKEEP_ADS_GAME_ID", "id-from-the-deployment", 1);
  {
    // The variable is set before this world is built, and the world is gone before the variable is
    // restored.
    MenuWorld w;
    w.start_menu();
    EXPECT_EQ(w.get<AdsManager>().gameId, "id-from-the-deployment");
    w.get<AdsManager>().ShowRewardedVideo();
    w.frames(61);
    // The frames above reach past the outcome, so lines logged at the start, the show and the
    // answer are all searched.
    for (const LogLine& line : w->log().lines())
      EXPECT_EQ(line.text.find("id-from-the-deployment"), std::string::npos) << line.text;
  }
  if (old)
    ::setenv("LANEKEEP_ADS_GAME_ID", saved.c_str(), 1);
  else
    ::unsetenv("LANEKEEP_ADS_GAME_ID");
}

TEST(AdsManagerTest, ADestroyedManagerIsNoLongerCalled) {
  MenuWorld w;
  w.start_menu();
  w->destroy(&w.get<AdsManager>().game_object());
  // Lets the destruction take effect before the show.
  w.frames(1);
  // Goes straight to the service with the manager's placement name, so an outcome arrives with no
  // manager left to pay it.
  w->ads().show("rewardedVideo");
  w.frames(61);
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 0);
}

TEST(AdsManagerTest, BattleOutcomesDoubleOnlyAFinishedRewardAndAlwaysHideTheButton) {
  for (const Outcome& o :
       {Outcome{AdsOutcome::Finished, 200, false}, Outcome{AdsOutcome::Skipped, 100, false},
        Outcome{AdsOutcome::Failed, 100, true}}) {
    SCOPED_TRACE(ads_outcome_name(o.outcome));
    MenuWorld w;
    w->set_ads(std::make_unique<LocalAdsService>(o.outcome));
    w.prefs().set_int(keys::myCurrency, 1000);
    w->start(2);
    w.frames(1);
    // The fixture's menu pays 50. In battle odul equals the level's reward, so a finished advert
    // gives 100 + 100 = 200.
    EXPECT_EQ(w.get<AdsManager>().odul, 100);  // the battle's own reward
    w.get<AdsManager>().ShowRewardedVideo();
    w.frames(60);
    EXPECT_FALSE(w.at("Canvas/Double").active_self());
    EXPECT_EQ(LevelManager::Instance()->reward, o.currency_after);
    EXPECT_EQ(w.at("Canvas/Reward").get_component<Text>()->text,
              std::string("+").append(std::to_string(o.currency_after)));
    // Doubling changes the pending reward and not the saved balance, which stays at 1000 whatever
    // the outcome.
    EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 1000);
    EXPECT_EQ(w->log().count("The ad did not finish due to an error."), o.warned ? 1 : 0);
  }
}

// Both scenes' managers use the same placement: the battle's advert pays the battle or nobody.
TEST(AdsManagerTest, AnAdvertAnsweredAfterItsBattleIsGoneNeverPaysTheMenu) {
  MenuWorld w;
  w.prefs().set_int(keys::myCurrency, 1000);
  w->start(2);
  w.frames(1);
  w.get<AdsManager>().ShowRewardedVideo();
  w.frames(10);
  // The battle is left 10 frames into the show. The 70 frames that follow carry the run past the
  // answer at 60, with the menu's manager now present under the same placement.
  w->load_scene(0);
  w.frames(70);
  ASSERT_EQ(w->scene_index(), 0);
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 1000);
  EXPECT_EQ(Settings::myCurrency, 1000);
  // Shows that the answer did arrive and was dropped. An unchanged balance alone could also mean
  // it was still pending.
  EXPECT_EQ(w->log().count(
                "advert \"rewardedVideo\": outcome dropped, the listener that showed it is gone"),
            1);
}

}  // namespace
}  // namespace lk::test

namespace lk::test {
namespace {

// The shipped menu: a paid advert says what it paid; one that was skipped says nothing.
TEST(AdsManagerTest, APaidMenuAdvertShowsWhatItPaid) {
  for (AdsOutcome outcome : {AdsOutcome::Finished, AdsOutcome::Skipped}) {
    SCOPED_TRACE(ads_outcome_name(outcome));
    World w(LK_DEFAULT_ASSETS, 7);
    w->set_ads(std::make_unique<LocalAdsService>(outcome));
    w->start("MainMenu");
    w.frames(2);
    AdsManager* ads = w->find_first<AdsManager>();
    ASSERT_NE(ads, nullptr);
    ads->ShowRewardedVideo();
    w.frames(61);
    std::vector<std::string> shown;
    // Notices are found by the start of their name, and those already being destroyed are passed
    // over.
    for (GameObject* o : w->objects())
      if (o->name().rfind("RewardPaid", 0) == 0 && !o->destroying())
        if (Text* t = o->get_component_in_children<Text>()) shown.push_back(t->text);
    if (outcome == AdsOutcome::Finished)
      EXPECT_EQ(shown, std::vector<std::string>{"+150"});
    else
      EXPECT_TRUE(shown.empty());
  }
  // Settings::myCurrency is static and outlives the world, so it is reset to keep this payout out
  // of later tests.
  Settings::myCurrency = 0;
}

}  // namespace
}  // namespace lk::test
