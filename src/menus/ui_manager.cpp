/*
 * Drives the main menu by sliding the one page `mainMenu` between fixed offsets. The button
 * handlers and Escape end in slide(), most of them after switching a panel on or off and playing
 * the button sound. Each reference is tested before use, so a scene that leaves one unset loses
 * only that step.
 */
#include "menus/ui_manager.h"

#include "menus/audio_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/tween.h"

namespace lk {

namespace {

GameObject* object_of(const Ref<RectTransform>& rect) {
  RectTransform* r = rect.get();
  return r ? &r->game_object() : nullptr;
}

}  // namespace

void UIManager::slide(Vec2 target) {
  if (RectTransform* page = mainMenu.get())
    engine().tweens().move_anchored(*page, target, kSlideSeconds);
}

// The page is activated before the slide starts, so it is already there while it moves into view.
void UIManager::open_page(const Ref<RectTransform>& page, Vec2 target) {
  if (GameObject* o = object_of(page)) o->set_active(true);
  play_sound(engine(), "SCIFIBUTTON");
  slide(target);
}

void UIManager::on_start() {
  // The start position is set only in scene 0; elsewhere the menu stays as the scene placed it.
  if (engine().scene_index() != 0) return;
  slide(kMainPage);
  if (GameObject* market = object_of(marketmenu1)) market->set_active(false);
}

void UIManager::on_update() {
  Engine& e = engine();
  if (!e.input().get_key_down("Escape")) return;
  GameObject* market = object_of(marketmenu1);
  // An open market takes the key and returns, so one press never both closes the market and
  // reaches the quit test below.
  if (market && market->active_in_hierarchy()) {
    market->set_active(false);
    play_sound(e, "SCIFIBUTTON");
    slide(kMainPage);
    return;
  }
  if (GameObject* buttons = BUTONLAR.get(); buttons && !buttons->active_in_hierarchy()) e.quit();
}

void UIManager::MainMenuOpen() {
  // Only the market is switched off; the upgrade and king pages stay active and merely slide out
  // of view.
  if (GameObject* market = object_of(marketmenu1)) market->set_active(false);
  play_sound(engine(), "SCIFIBUTTON");
  slide(kMainPage);
}

void UIManager::marketmenu1OPEN() {
  open_page(marketmenu1, kMarketPage);
}
void UIManager::UPGRADEPANELOPEN() {
  open_page(UPGRADEPANEL, kUpgradePage);
}
void UIManager::AVATARSATINALPANEL() {
  open_page(AVATARSATINAL, kKingPage);
}

void UIManager::SETTINGSOPEN() {
  if (GameObject* o = SETTINGSMENUOPEN.get()) o->set_active(true);
}

void UIManager::WORKINPROGRESS() {
  if (GameObject* o = WORKINPROGRESSPANEL.get()) o->set_active(true);
}

}  // namespace lk
