/*
 * Pays the stored gold rate (10 when the entry is missing) into the battle gold on each trigger
 * and shows it as a label such as "+10".
 */
#include "progression/gold_per_second.h"

#include <string>

#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "platform/prefs.h"
#include "progression/currency.h"
#include "shared/keys.h"

namespace lk {

void GoldPerSecond::show_rate() {
  goldpersecond = engine().prefs().get_int(keys::goldpersecond, 10);
  if (Text* label = get_component<Text>())
    label->text = std::string("+").append(std::to_string(goldpersecond));
}

void GoldPerSecond::on_create() {
  show_rate();
  if (UIControl* hud = UIControl::Instance()) hud->UIUPDATE();
}

void GoldPerSecond::AddGold() {
  // Rereads the rate first, so the amount added below is the one just shown.
  show_rate();
  if (LevelManager* lm = LevelManager::Instance()) {
    // At the top of the int32 range the gold stays there instead of wrapping.
    lm->myGold = saturating_add(lm->myGold, goldpersecond);
    if (Text* gold = lm->myGoldText.get()) gold->text = std::to_string(lm->myGold);
  }
  if (UIControl* hud = UIControl::Instance()) hud->UIUPDATE();
}

}  // namespace lk
