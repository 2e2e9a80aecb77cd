#pragma once
// The menu's king panel: sells kings 2 to 9 for currency, enables the select buttons of owned
// kings and shows the selected king's mark; the choice is saved at once.
#include "platform/behaviour.h"
#include "platform/object.h"

namespace lk {

class AvatarSelect : public Behaviour {
 public:
  Ref<GameObject> KRAL1, KRAL2, KRAL3, KRAL4, KRAL5, KRAL6, KRAL7, KRAL8, KRAL9;
  Ref<GameObject> K1, K2, K3, K4, K5, K6, K7, K8, K9;
  Ref<GameObject> IAPKRAL2, IAPKRAL3, IAPKRAL4, IAPKRAL5, IAPKRAL6, IAPKRAL7, IAPKRAL8, IAPKRAL9;
  Ref<GameObject> PK2, PK3, PK4, PK5, PK6, PK7, PK8, PK9;

  void on_create() override;
  void on_start() override;

  void PurchaseKRAL2(int price);
  void PurchaseKRAL3(int price);
  void PurchaseKRAL4(int price);
  void PurchaseKRAL5(int price);
  void PurchaseKRAL6(int price);
  void PurchaseKRAL7(int price);
  void PurchaseKRAL8(int price);
  void PurchaseKRAL9(int price);
  void KRAL1SEC();
  void KRAL2SEC();
  void KRAL3SEC();
  void KRAL4SEC();
  void KRAL5SEC();
  void KRAL6SEC();
  void KRAL7SEC();
  void KRAL8SEC();
  void KRAL9SEC();
  void OpenPurchasePanel(GameObject* myKRAL);
  void AvatarPANEL(GameObject* avatarpanel);

 private:
  // King n's selection mark, select-button object and buy-button object (n = 1..9).
  Ref<GameObject>& mark(int n);
  Ref<GameObject>& select_object(int n);
  Ref<GameObject>& buy_object(int n);
  void set_interactable(const Ref<GameObject>& holder, bool interactable);
  void show_only_mark(int n);
  void purchase(int n, int price);
  void select(int n);
};

}  // namespace lk
