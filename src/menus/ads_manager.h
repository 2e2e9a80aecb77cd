#pragma once
// Connects the game to the advertising service: shows the interstitial or the rewarded video,
// pays a finished one into the currency (menu) or onto the battle's reward, and hides the
// double-reward button after every outcome.
#include <cstdint>
#include <string>

#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace lk {

class AdsManager : public Behaviour, public AdsListener {
 public:
  AdsManager();
  AdsManager(const AdsManager& other) = default;

  std::string gameId;
  std::string myPlacementId = "rewardedVideo";
  std::string myInterstitialad = "video";
  bool testMode = false;
  bool isMainmenu = false;
  int32_t odul = 0;
  Ref<GameObject> doublerewardButton;
  // Shown in the menu when an advert's reward is paid, reading "+" and the amount.
  Prefab paidNotice;

  void on_start() override;
  void on_destroy() override;

  void ShowInterstitialAd();
  void ShowRewardedVideo();

  void on_ads_finished(const std::string& placement, AdResult result) override;

 private:
  void show_paid();
};

}  // namespace lk
