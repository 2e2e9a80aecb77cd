#pragma once
// The battle HUD: shows each kind's button of the saved unit level with its price, and keeps all
// 28 unit buttons' interactable flags in step with the gold and the caps.
#include "platform/ui.h"
#include "shared/singleton.h"

namespace lk {

class UIControl : public Singleton<UIControl> {
 public:
  Ref<Button> Archer1, Archer2, Archer3, Archer4;
  Ref<Button> Warrior1, Warrior2, Warrior3, Warrior4;
  Ref<Button> Mage1, Mage2, Mage3, Mage4;
  Ref<Button> Fairy1, Fairy2, Fairy3, Fairy4;
  Ref<Button> Assasin1, Assasin2, Assasin3, Assasin4;
  Ref<Button> Commander1, Commander2, Commander3, Commander4;
  Ref<Button> Totem1, Totem2, Totem3, Totem4;
  Ref<Text> archerPrice, assasinPrice, warriorPrice, commanderPrice, magePrice, fairyPrice,
      totemPrice;

  void on_start() override;
  void UIUPDATE();
  void MAINMENU();
  void loadLevel(int sceneIndex);
  void RESTARTLEVEL();
};

}  // namespace lk
