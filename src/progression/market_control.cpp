/*
 * Turns saved levels into the choice of a panel to activate. The unit buttons hand their
 * preference key and three panels to open_unit_panel, the tower button picks from nine, and the
 * level selection maps Settings::currentLEVEL through level_page. Opening a detail panel hides no
 * other one; close_detail_panels does that for both back methods. Unset panel references are
 * skipped.
 */
#include "progression/market_control.h"

#include <string>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk {

namespace {

void set_active(const Ref<GameObject>& panel, bool active) {
  if (GameObject* o = panel.get()) o->set_active(active);
}

}  // namespace

// The upper ends are inclusive and tested in rising order: 16 is on page 1, 17 on page 2, and 66
// or more on page 6. Level 0 counts as page 1.
int level_page(int currentLEVEL) {
  if (currentLEVEL < 0) return 0;
  if (currentLEVEL <= 16) return 1;
  if (currentLEVEL <= 29) return 2;
  if (currentLEVEL <= 40) return 3;
  if (currentLEVEL <= 52) return 4;
  if (currentLEVEL <= 65) return 5;
  return 6;
}

void MARKETCONTROL::open_unit_panel(const char* level_key, Ref<GameObject>& l1, Ref<GameObject>& l2,
                                    Ref<GameObject>& l3) {
  // Read from the preferences at each press, so the panel follows an upgrade bought since the last
  // one.
  switch (engine().prefs().get_int(level_key)) {
    case 1:
      set_active(l1, true);
      break;
    case 2:
      set_active(l2, true);
      break;
    case 3:
      set_active(l3, true);
      break;
    default:
      break;  // the last level has no detail panel
  }
}

void MARKETCONTROL::BUYARCHER() {
  open_unit_panel(keys::ArcherLevel, b1, b2, b3);
}
void MARKETCONTROL::BUYMAGE() {
  open_unit_panel(keys::MageLevel, m1, m2, m3);
}
void MARKETCONTROL::BUYFAIRY() {
  open_unit_panel(keys::FairyLevel, f1, f2, f3);
}
void MARKETCONTROL::BUYTOTEM() {
  open_unit_panel(keys::totemLevel, to1, to2, to3);
}
void MARKETCONTROL::BUYWARRIOR() {
  open_unit_panel(keys::warriorLevel, w1, w2, w3);
}
void MARKETCONTROL::BUYASSASIN() {
  open_unit_panel(keys::assasinLevel, a1, a2, a3);
}
void MARKETCONTROL::BUYCOMMANDER() {
  open_unit_panel(keys::commanderLevel, c1, c2, c3);
}

void MARKETCONTROL::BUYTOWER() {
  const int32_t level = engine().prefs().get_int(keys::TowerLevel);
  engine().log().info(std::to_string(level));
  const Ref<GameObject>* panels[] = {&t1, &t2, &t3, &t4, &t5, &t6, &t7, &t8, &t9};
  // Level n sits at index n - 1, so level 4 opens t4; the check keeps 0 or 10 from indexing
  // outside the array.
  if (level >= 1 && level <= 9) set_active(*panels[level - 1], true);
}

void MARKETCONTROL::close_detail_panels() {
  // The tower panels of levels 4 to 9 are left to their own close buttons.
  for (const Ref<GameObject>* p : {&w1, &w2, &w3, &a1, &a2, &a3, &b1, &b2, &b3, &c1,  &c2,  &c3,
                                   &t1, &t2, &t3, &f1, &f2, &f3, &m1, &m2, &m3, &to1, &to2, &to3})
    set_active(*p, false);
  set_active(EARNGOLDPANEL, false);
}

void MARKETCONTROL::BACKTOMARKET() {
  set_active(marketpanel, true);
  set_active(marketpanel, false);
  close_detail_panels();
}

void MARKETCONTROL::BACKTOMAINMENU() {
  set_active(marketpanel, false);
  set_active(marketpanel, false);
  close_detail_panels();
}

void MARKETCONTROL::BACKTOMENUFROMAD() {
  set_active(EARNGOLDPANEL, false);
}

void MARKETCONTROL::EARNGOLDPANELOPEN() {
  set_active(EARNGOLDPANEL, true);
}

void MARKETCONTROL::closePanel(GameObject* myPanel) {
  if (myPanel) myPanel->set_active(false);
}

void MARKETCONTROL::Levelselection1panel() {
  set_active(LEVELSELECTPANEL, true);
  const int page = level_page(Settings::currentLEVEL);
  // Page 0 leaves the pages as they were, with the selection panel already open.
  if (page == 0) return;
  const Ref<GameObject>* pages[] = {&lvlpanel1, &lvlpanel2, &lvlpanel3,
                                    &lvlpanel4, &lvlpanel5, &lvlpanel6};
  // Sets all six, so a page left from an earlier opening is hidden: level 17 leaves just lvlpanel2
  // active.
  for (int i = 0; i < 6; ++i) set_active(*pages[i], i + 1 == page);
}

}  // namespace lk
