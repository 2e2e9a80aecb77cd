/*
 * Describes the menu types to the registry, tying a string to each type, field and callable op.
 * The strings are separate from the C++ names, so renaming a member leaves its registered name
 * unchanged.
 */
#include "menus/menus_types.h"

#include "menus/ads_manager.h"
#include "menus/audio_manager.h"
#include "menus/level_loader.h"
#include "menus/music_switch.h"
#include "menus/refusal_feedback.h"
#include "menus/text_size_switch.h"
#include "menus/ui_manager.h"
#include "platform/registry_records.h"
#include "shared/execution_order.h"

namespace lk {

void register_menus_types(Registry& r) {
  // These three list their fields and ops beside their own classes, so a change to them is made
  // there.
  register_refusal_feedback(r);
  register_music_switch(r);
  register_text_size_switch(r);
  // Sound is a plain struct and not a behaviour, hence a record; AudioManager's sounds field is a
  // vector of it.
  r.add_record<Sound>("Sound")
      .field("name", &Sound::name)
      .field("clip", &Sound::clip)
      .field("volume", &Sound::volume)
      .field("source", &Sound::source)
      .field("loop", &Sound::loop);
  r.add<AudioManager>("AudioManager")
      .field("sounds", &AudioManager::sounds)
      .field("mysource", &AudioManager::mysource)
      .op("Play", &AudioManager::Play)
      .order(order::AudioManager);

  // Fields and ops are easily confused here: AVATARSATINAL is a field and AVATARSATINALPANEL an
  // op, while WORKINPROGRESSPANEL is a field and WORKINPROGRESS an op.
  r.add<UIManager>("UIManager")
      .field("mainMenu", &UIManager::mainMenu)
      .field("marketmenu1", &UIManager::marketmenu1)
      .field("UPGRADEPANEL", &UIManager::UPGRADEPANEL)
      .field("AVATARSATINAL", &UIManager::AVATARSATINAL)
      .field("BUTONLAR", &UIManager::BUTONLAR)
      .field("SETTINGSMENUOPEN", &UIManager::SETTINGSMENUOPEN)
      .field("WORKINPROGRESSPANEL", &UIManager::WORKINPROGRESSPANEL)
      .op("MainMenuOpen", &UIManager::MainMenuOpen)
      .op("marketmenu1OPEN", &UIManager::marketmenu1OPEN)
      .op("UPGRADEPANELOPEN", &UIManager::UPGRADEPANELOPEN)
      .op("AVATARSATINALPANEL", &UIManager::AVATARSATINALPANEL)
      .op("SETTINGSOPEN", &UIManager::SETTINGSOPEN)
      .op("WORKINPROGRESS", &UIManager::WORKINPROGRESS);

  // Only LoadLevel is offered as an op, since it is what starts LoadAsyncronously as a routine.
  r.add<LevelLoader>("LevelLoader")
      .field("loadingScreen", &LevelLoader::loadingScreen)
      .field("slider", &LevelLoader::slider)
      .field("progresstext", &LevelLoader::progresstext)
      .op("LoadLevel", &LevelLoader::LoadLevel);

  // The redacted() mark stands directly behind gameId, whose value must stay out of the logs; keep
  // the two together when reordering fields.
  r.add<AdsManager>("AdsManager")
      .field("gameId", &AdsManager::gameId)
      .redacted()
      .field("myPlacementId", &AdsManager::myPlacementId)
      .field("myInterstitialad", &AdsManager::myInterstitialad)
      .field("testMode", &AdsManager::testMode)
      .field("isMainmenu", &AdsManager::isMainmenu)
      .field("odul", &AdsManager::odul)
      .field("doublerewardButton", &AdsManager::doublerewardButton)
      .field("paidNotice", &AdsManager::paidNotice)
      .op("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
      .op("ShowRewardedVideo", &AdsManager::ShowRewardedVideo);
}

}  // namespace lk
