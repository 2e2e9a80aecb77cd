#pragma once
// The main menu's navigation: slides the one large menu page so that the main page, the market,
// the upgrades or the kings are in view; Escape closes the market or quits.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lk {

class UIManager : public Behaviour {
 public:
  Ref<RectTransform> mainMenu;
  Ref<RectTransform> marketmenu1;
  Ref<RectTransform> UPGRADEPANEL;
  Ref<RectTransform> AVATARSATINAL;
  Ref<GameObject> BUTONLAR;
  Ref<GameObject> SETTINGSMENUOPEN;
  Ref<GameObject> WORKINPROGRESSPANEL;

  // Anchored positions of `mainMenu` that bring each page into view.
  static constexpr Vec2 kMainPage{0, 0};
  static constexpr Vec2 kMarketPage{-1500, 0};
  static constexpr Vec2 kUpgradePage{-1500, 875};
  static constexpr Vec2 kKingPage{-1500, 1750};
  static constexpr float kSlideSeconds = 0.2f;

  void on_start() override;
  void on_update() override;

  void MainMenuOpen();
  void marketmenu1OPEN();
  void UPGRADEPANELOPEN();
  void AVATARSATINALPANEL();
  void SETTINGSOPEN();
  void WORKINPROGRESS();

 private:
  void slide(Vec2 target);
  void open_page(const Ref<RectTransform>& page, Vec2 target);
};

}  // namespace lk
