#pragma once
// The market: opens the detail panel of a unit kind's or the tower's saved level, opens and
// closes the earn-gold panel, and opens the level selection on the page of the next level.
#include "platform/behaviour.h"
#include "platform/object.h"

namespace lk {

class MARKETCONTROL : public Behaviour {
 public:
  Ref<GameObject> w1, w2, w3;
  Ref<GameObject> a1, a2, a3;
  Ref<GameObject> b1, b2, b3;
  Ref<GameObject> c1, c2, c3;
  Ref<GameObject> t1, t2, t3, t4, t5, t6, t7, t8, t9;
  Ref<GameObject> f1, f2, f3;
  Ref<GameObject> m1, m2, m3;
  Ref<GameObject> to1, to2, to3;
  Ref<GameObject> marketpanel;
  Ref<GameObject> mainmenupanel;
  Ref<GameObject> EARNGOLDPANEL;
  Ref<GameObject> AVATARPANEL;
  Ref<GameObject> LEVELSELECTPANEL;
  Ref<GameObject> lvlpanel1, lvlpanel2, lvlpanel3, lvlpanel4, lvlpanel5, lvlpanel6;

  void BUYARCHER();
  void BUYMAGE();
  void BUYFAIRY();
  void BUYTOTEM();
  void BUYWARRIOR();
  void BUYASSASIN();
  void BUYCOMMANDER();
  void BUYTOWER();
  void BACKTOMARKET();
  void BACKTOMAINMENU();
  void BACKTOMENUFROMAD();
  void EARNGOLDPANELOPEN();
  void closePanel(GameObject* myPanel);
  void Levelselection1panel();

 private:
  void open_unit_panel(const char* level_key, Ref<GameObject>& l1, Ref<GameObject>& l2,
                       Ref<GameObject>& l3);
  void close_detail_panels();
};

// Page 1..6 of the level selection that holds the next level `currentLEVEL`; 0 for none.
int level_page(int currentLEVEL);

}  // namespace lk
