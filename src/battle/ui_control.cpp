/*
 * Shows the unit buttons that match the saved levels and decides which of them can be pressed. At
 * start, one table maps each kind's level to a button and its price label. Later, LevelManager
 * calls UIUPDATE during setup and after each deployment, and a second table pairs each kind with
 * the manager's price, counter and cap. The resulting interactable flags are what hold back a
 * purchase the player can't afford, since the deployment code takes the price without checking the
 * gold. The remaining methods only change scenes.
 */
#include "battle/ui_control.h"

#include <algorithm>
#include <string>

#include "battle/default_prices.h"
#include "battle/level_manager.h"
#include "platform/prefs.h"
#include "shared/keys.h"

namespace lk {

namespace {

using Buttons = Ref<Button> UIControl::*[4];

// The buttons stand in level order, so the one for level n is buttons[n - 1].
struct ShownKind {
  const char* level_key;
  const char* price_key;
  int32_t default_price;
  Buttons buttons;
  Ref<Text> UIControl::*price_label;
};

// In the order the HUD shows them.
constexpr ShownKind kShown[] = {
    {keys::ArcherLevel,
     keys::Archerprice1,
     default_price::Archer,
     {&UIControl::Archer1, &UIControl::Archer2, &UIControl::Archer3, &UIControl::Archer4},
     &UIControl::archerPrice},
    {keys::warriorLevel,
     keys::Warriorprice1,
     default_price::Warrior,
     {&UIControl::Warrior1, &UIControl::Warrior2, &UIControl::Warrior3, &UIControl::Warrior4},
     &UIControl::warriorPrice},
    {keys::MageLevel,
     keys::Mageprice1,
     default_price::Mage,
     {&UIControl::Mage1, &UIControl::Mage2, &UIControl::Mage3, &UIControl::Mage4},
     &UIControl::magePrice},
    {keys::FairyLevel,
     keys::Fairyprice1,
     default_price::Fairy,
     {&UIControl::Fairy1, &UIControl::Fairy2, &UIControl::Fairy3, &UIControl::Fairy4},
     &UIControl::fairyPrice},
    {keys::assasinLevel,
     keys::Assainprice1,
     default_price::Assasin,
     {&UIControl::Assasin1, &UIControl::Assasin2, &UIControl::Assasin3, &UIControl::Assasin4},
     &UIControl::assasinPrice},
    {keys::commanderLevel,
     keys::Commanderprice1,
     default_price::Commander,
     {&UIControl::Commander1, &UIControl::Commander2, &UIControl::Commander3,
      &UIControl::Commander4},
     &UIControl::commanderPrice},
    {keys::totemLevel,
     keys::Totemprice1,
     default_price::Totem,
     {&UIControl::Totem1, &UIControl::Totem2, &UIControl::Totem3, &UIControl::Totem4},
     &UIControl::totemPrice},
};

// A kind's gate: its price and, for kinds with a cap, the counter and the cap it is held to.
struct GatedKind {
  Buttons buttons;
  int32_t LevelManager::*price;
  // The counter and the cap are either both set or both null. The refresh tests only the counter
  // before it reads the cap, so a row with a counter and no cap would read through a null member
  // pointer.
  int32_t LevelManager::*counter;
  int32_t LevelManager::*cap;
};

// In the order the refresh goes through them. Mages take archer slots.
constexpr GatedKind kGated[] = {
    {{&UIControl::Archer1, &UIControl::Archer2, &UIControl::Archer3, &UIControl::Archer4},
     &LevelManager::Archerprice1,
     &LevelManager::spawnedArchers,
     &LevelManager::maxArchersAvailable},
    {{&UIControl::Assasin1, &UIControl::Assasin2, &UIControl::Assasin3, &UIControl::Assasin4},
     &LevelManager::Assasinprice1,
     nullptr,
     nullptr},
    {{&UIControl::Warrior1, &UIControl::Warrior2, &UIControl::Warrior3, &UIControl::Warrior4},
     &LevelManager::Warriorprice1,
     nullptr,
     nullptr},
    {{&UIControl::Commander1, &UIControl::Commander2, &UIControl::Commander3,
      &UIControl::Commander4},
     &LevelManager::Commanderprice1,
     &LevelManager::spawnedCommander,
     &LevelManager::maxCommanderAvailable},
    {{&UIControl::Mage1, &UIControl::Mage2, &UIControl::Mage3, &UIControl::Mage4},
     &LevelManager::Mageprice1,
     &LevelManager::spawnedArchers,
     &LevelManager::maxArchersAvailable},
    {{&UIControl::Fairy1, &UIControl::Fairy2, &UIControl::Fairy3, &UIControl::Fairy4},
     &LevelManager::Fairyprice1,
     nullptr,
     nullptr},
    {{&UIControl::Totem1, &UIControl::Totem2, &UIControl::Totem3, &UIControl::Totem4},
     &LevelManager::Totemprice1,
     &LevelManager::spawnedTotems,
     &LevelManager::maxTotemAvailable},
};

// All four level buttons get the flag, including those not shown; unset references are skipped.
void set_interactable(UIControl& hud, const Buttons& buttons, bool on) {
  for (Ref<Button> UIControl::*b : buttons)
    if (Button* button = (hud.*b).get()) button->interactable = on;
}

}  // namespace

// Buttons are only switched on here, so those of the other levels keep whatever active state they
// had.
void UIControl::on_start() {
  PrefStore& prefs = engine().prefs();
  for (const ShownKind& kind : kShown) {
    int level = prefs.get_int(kind.level_key);
    // Keeps the index within the four buttons: level 3 picks buttons[2], while a level outside 1
    // to 4 gets neither a button nor a price text from this loop.
    if (level < 1 || level > 4) continue;
    if (Button* button = (this->*kind.buttons[level - 1]).get())
      button->game_object().set_active(true);
    // A price below 0 is charged as 0, and shown as what it charges.
    if (Text* label = (this->*kind.price_label).get())
      label->text = std::to_string(std::max(0, prefs.get_int(kind.price_key, kind.default_price)));
  }
}

// Every field is read through Instance, as every caller of a manager does.
void UIControl::UIUPDATE() {
  // With no manager there is no gold or cap to judge by, so the flags stay as they are.
  if (!LevelManager::Instance()) return;
  for (const GatedKind& kind : kGated) {
    // Reaching the cap or lacking the gold is each enough to switch a kind off. With a cap of 3,
    // two archers and one mage close both kinds, because they share spawnedArchers. Gold equal to
    // the price is still enough: 50 gold buys a unit costing 50.
    if ((kind.counter &&
         LevelManager::Instance()->*kind.counter >= LevelManager::Instance()->*kind.cap) ||
        LevelManager::Instance()->myGold < LevelManager::Instance()->*kind.price)
      set_interactable(*this, kind.buttons, false);
    // This is the exact opposite of the test above, so one of the two applies on each pass. A
    // change to one condition needs the matching change in the other, or a button could keep an
    // outdated flag.
    if (LevelManager::Instance()->myGold >= LevelManager::Instance()->*kind.price &&
        (!kind.counter ||
         LevelManager::Instance()->*kind.counter < LevelManager::Instance()->*kind.cap))
      set_interactable(*this, kind.buttons, true);
  }
}

// Leaves without going through LevelManager::collect(), so this path pays no reward and stores no
// unlock.
void UIControl::MAINMENU() {
  engine().load_scene("MainMenu");
}

// The index goes to the engine as given, with no range check here.
void UIControl::loadLevel(int sceneIndex) {
  engine().load_scene(sceneIndex);
}

// Loading the current index again starts the same level over, also without collecting a reward.
void UIControl::RESTARTLEVEL() {
  engine().load_scene(engine().scene_index());
}

}  // namespace lk
