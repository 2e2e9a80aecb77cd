/*
 * Runs the king panel on top of the preference store, with one ownership entry per king and a
 * single entry for the choice. Tables of member pointers turn a king number into its scene
 * objects, so the numbered button handlers come down to purchase(n, price) or select(n).
 * on_create() sets the buttons from the stored ownership and on_start() shows the stored choice;
 * after that, each purchase or selection writes its entries and updates the objects it affects.
 */
#include "progression/avatar_select.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/currency.h"
#include "progression/settings.h"
#include "shared/keys.h"
#include "shared/play_sound.h"

namespace lk {

namespace {

using Member = Ref<GameObject> AvatarSelect::*;
// Index n is king n; king 1 has no buy button.
constexpr Member kMarks[10] = {nullptr,
                               &AvatarSelect::KRAL1,
                               &AvatarSelect::KRAL2,
                               &AvatarSelect::KRAL3,
                               &AvatarSelect::KRAL4,
                               &AvatarSelect::KRAL5,
                               &AvatarSelect::KRAL6,
                               &AvatarSelect::KRAL7,
                               &AvatarSelect::KRAL8,
                               &AvatarSelect::KRAL9};
constexpr Member kSelects[10] = {
    nullptr,           &AvatarSelect::K1, &AvatarSelect::K2, &AvatarSelect::K3, &AvatarSelect::K4,
    &AvatarSelect::K5, &AvatarSelect::K6, &AvatarSelect::K7, &AvatarSelect::K8, &AvatarSelect::K9};
constexpr Member kBuys[10] = {nullptr,
                              nullptr,
                              &AvatarSelect::IAPKRAL2,
                              &AvatarSelect::IAPKRAL3,
                              &AvatarSelect::IAPKRAL4,
                              &AvatarSelect::IAPKRAL5,
                              &AvatarSelect::IAPKRAL6,
                              &AvatarSelect::IAPKRAL7,
                              &AvatarSelect::IAPKRAL8,
                              &AvatarSelect::IAPKRAL9};

}  // namespace

// n must be 1 to 9: entry 0 of the table is a null member pointer, and the index is not checked
// here.
Ref<GameObject>& AvatarSelect::mark(int n) {
  return this->*kMarks[n];
}
Ref<GameObject>& AvatarSelect::select_object(int n) {
  return this->*kSelects[n];
}
// n must be 2 to 9, because entry 1 is null as well. The loop in on_create() and the purchase
// handlers keep to that range.
Ref<GameObject>& AvatarSelect::buy_object(int n) {
  return this->*kBuys[n];
}

// A handle without an object, or an object without a Button, is skipped.
void AvatarSelect::set_interactable(const Ref<GameObject>& holder, bool interactable) {
  if (GameObject* o = holder.get())
    if (Button* b = o->get_component<Button>()) b->interactable = interactable;
}

// Visits all nine marks, so the old one goes off in the same pass: with n = 4, mark 4 is activated
// and the other eight are deactivated.
void AvatarSelect::show_only_mark(int n) {
  for (int k = 1; k <= 9; ++k)
    if (GameObject* o = mark(k).get()) o->set_active(k == n);
}

void AvatarSelect::on_create() {
  PrefStore& p = engine().prefs();
  // Starts at 2 because king 1 is not sold; its select button stays as the scene made it. A stored
  // value other than 0 or 1 leaves both of that king's buttons alone.
  for (int n = 2; n <= 9; ++n) {
    const int32_t owned = p.get_int(keys::kral[n], 0);
    if (owned == 0) {
      set_interactable(select_object(n), false);
    } else if (owned == 1) {
      set_interactable(select_object(n), true);
      set_interactable(buy_object(n), false);
    }
  }
}

void AvatarSelect::on_start() {
  PrefStore& p = engine().prefs();
  const int32_t selected = p.get_int(keys::kralselections);
  // A stored 0 counts as king 1 and is written back as 1, so later reads get a real king number. A
  // value outside 0 to 9 changes no mark.
  if (selected == 0 || selected == 1) {
    p.set_int(keys::kralselections, 1);
    show_only_mark(1);
  } else if (selected >= 2 && selected <= 9) {
    show_only_mark(selected);
  }
}

void AvatarSelect::purchase(int n, int price) {
  // Without a Settings instance the purchase works the same, only without notices.
  Settings* settings = Settings::Instance();
  PrefStore& p = engine().prefs();
  // Compares with the stored balance, not with the copy in Settings. A balance equal to the price
  // is enough: 300 buys a king at 300 and leaves 0.
  if (stored_currency(p) < price) {
    if (settings) settings->show_notice(settings->PARANYOKCANVAS);
    return;
  }
  if (settings) settings->show_notice(settings->PURCHASEDCANVAS);
  {
    // Paid for and owned, together.
    PrefBatch batch(p);
    change_currency(p, -int64_t{price});
    p.set_int(keys::kral[n], 1);
  }
  set_interactable(select_object(n), true);
  play_sound(engine(), "PURCHASE");
  // An owned king's buy button goes dead here, and on_create() repeats this from the stored entry
  // the next time the panel is made.
  set_interactable(buy_object(n), false);
}

void AvatarSelect::select(int n) {
  engine().prefs().set_int(keys::kralselections, n);
  show_only_mark(n);
}

// The handlers from here on only fix the king number; the price is whatever the caller passes.
void AvatarSelect::PurchaseKRAL2(int price) {
  purchase(2, price);
}
void AvatarSelect::PurchaseKRAL3(int price) {
  purchase(3, price);
}
void AvatarSelect::PurchaseKRAL4(int price) {
  purchase(4, price);
}
void AvatarSelect::PurchaseKRAL5(int price) {
  purchase(5, price);
}
void AvatarSelect::PurchaseKRAL6(int price) {
  purchase(6, price);
}
void AvatarSelect::PurchaseKRAL7(int price) {
  purchase(7, price);
}
void AvatarSelect::PurchaseKRAL8(int price) {
  purchase(8, price);
}
void AvatarSelect::PurchaseKRAL9(int price) {
  purchase(9, price);
}
void AvatarSelect::KRAL1SEC() {
  select(1);
}
void AvatarSelect::KRAL2SEC() {
  select(2);
}
void AvatarSelect::KRAL3SEC() {
  select(3);
}
void AvatarSelect::KRAL4SEC() {
  select(4);
}
void AvatarSelect::KRAL5SEC() {
  select(5);
}
void AvatarSelect::KRAL6SEC() {
  select(6);
}
void AvatarSelect::KRAL7SEC() {
  select(7);
}
void AvatarSelect::KRAL8SEC() {
  select(8);
}
void AvatarSelect::KRAL9SEC() {
  select(9);
}

void AvatarSelect::OpenPurchasePanel(GameObject* myKRAL) {
  if (myKRAL) myKRAL->set_active(true);
}

void AvatarSelect::AvatarPANEL(GameObject* avatarpanel) {
  if (avatarpanel) avatarpanel->set_active(true);
}

}  // namespace lk
