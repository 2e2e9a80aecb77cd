#pragma once
// In a battle: shows the selected king's marker (the flag other behaviours test for the king's
// bonus) and flies reused coin clones from a killed enemy to the gold counter.
#include <deque>

#include "platform/ease.h"
#include "shared/kings.h"
#include "shared/singleton.h"

namespace lk {

class CoinsManager : public Singleton<CoinsManager> {
 public:
  float kralselection = 1.0f;
  int32_t myKing = 0;
  Ref<GameObject> k1, k2, k3, k4, k5, k6, k7, k8, k9;
  Prefab animatedCoinPrefab;
  Ref<GameObject> target;
  int32_t maxCoins = 0;
  std::deque<Ref<GameObject>> coinsQueue;
  float minAnimDuration = 0.5f;
  float maxAnimDuration = 0.9f;
  Ease easeType = Ease::OutQuad;
  float spread = 0;
  Vec3 targetPosition;

  void on_create() override;
  void Animate(Vec3 collectedCoinPosition, int amount);

  // King n (1..9) is selected when its marker is active in the scene.
  bool king(int n) const;
};

// King n (king::MeleeSpeed ...) is selected in the loaded battle; false outside a battle.
bool king_selected(int n);

}  // namespace lk
