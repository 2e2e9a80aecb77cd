/*
 * Listens to the ads service from start to destruction, shows a placement only when it is ready,
 * and settles the payment when the service reports the outcome. The amount is odul, which outside
 * scene 0 is copied from the level's reward at start.
 */
#include "menus/ads_manager.h"

#include "battle/level_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "progression/currency.h"

namespace lk {

// The id is the deployment's setting, read where the manager is made; never logged.
AdsManager::AdsManager() : gameId(ads_game_id_setting()) {}

void AdsManager::on_start() {
  AdsService& ads = engine().ads();
  ads.add_listener(this);
  ads.initialise(gameId, testMode);
  if (engine().scene_index() != 0)
    if (LevelManager* lm = LevelManager::Instance()) odul = lm->reward;
}

void AdsManager::on_destroy() {
  // The service was given a plain pointer to this object, so it has to be withdrawn before the
  // object goes.
  engine().ads().remove_listener(this);
}

void AdsManager::ShowInterstitialAd() {
  AdsService& ads = engine().ads();
  if (ads.is_ready(myInterstitialad))
    ads.show(myInterstitialad, *this);
  else
    engine().log().info("Interstitial ad not ready at the moment! Please try again later!");
}

void AdsManager::ShowRewardedVideo() {
  AdsService& ads = engine().ads();
  if (ads.is_ready(myPlacementId))
    ads.show(myPlacementId, *this);
  else
    engine().log().info("Rewarded video is not ready at the moment! Please try again later!");
}

void AdsManager::show_paid() {
  // Where the shop's own notices appear.
  GameObject* notice = paidNotice ? engine().clone(paidNotice, Vec3{-7, 0, 0}, Quat{}) : nullptr;
  // The currency has already been changed by now, so without a notice only the message is lost.
  if (!notice) return;
  if (Text* text = notice->get_component_in_children<Text>())
    text->text = "+" + std::to_string(odul);
}

void AdsManager::on_ads_finished(const std::string& placement, AdResult result) {
  (void)placement;  // an interstitial pays like a rewarded video
  // A result that is neither Failed nor Finished pays nothing and logs nothing.
  if (result == AdResult::Failed) {
    engine().log().warning("The ad did not finish due to an error.");
  } else if (result == AdResult::Finished) {
    if (isMainmenu) {
      change_currency(engine().prefs(), odul);
      show_paid();
    } else if (LevelManager* lm = LevelManager::Instance()) {
      // With odul 50 and the reward still at 50, the reward becomes 100 and the label reads
      // "+100".
      lm->reward = saturating_add(lm->reward, odul);
      if (Text* label = lm->rewardText.get())
        label->text = std::string("+").append(std::to_string(lm->reward));
    }
  }
  if (GameObject* button = doublerewardButton.get()) button->set_active(false);
}

}  // namespace lk
