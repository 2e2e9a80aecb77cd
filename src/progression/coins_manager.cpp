/*
 * Creation activates the stored king's marker and fills a queue with inactive coin clones. Animate
 * takes coins from the front and flies them to the target position read at creation; when a flight
 * ends, the coin is hidden and rejoins the back of the queue. The king queries read the markers'
 * active state, not the stored number.
 */
#include "progression/coins_manager.h"

#include "platform/prefs.h"
#include "platform/tween.h"
#include "shared/keys.h"

namespace lk {

namespace {

constexpr Ref<GameObject> CoinsManager::*kMarkers[9] = {
    &CoinsManager::k1, &CoinsManager::k2, &CoinsManager::k3, &CoinsManager::k4, &CoinsManager::k5,
    &CoinsManager::k6, &CoinsManager::k7, &CoinsManager::k8, &CoinsManager::k9};

}  // namespace

void CoinsManager::on_create() {
  int selected = engine().prefs().get_int(keys::kralselections, 1);
  kralselection = static_cast<float>(selected);
  // 0 and below fall back to king 1, and a number above 9 activates no marker, which keeps the
  // table index within 0 to 8.
  int marker = selected <= 1 ? 1 : selected;
  if (marker <= 9)
    if (GameObject* k = (this->*kMarkers[marker - 1]).get()) k->set_active(true);

  if (target) targetPosition = target->position();

  for (int i = 0; i < maxCoins; ++i) {
    Vec3 at = animatedCoinPrefab ? animatedCoinPrefab.root->position() : Vec3{};
    Quat turn = animatedCoinPrefab ? animatedCoinPrefab.root->rotation() : Quat{};
    GameObject* coin = engine().clone(animatedCoinPrefab, at, turn, &game_object());
    if (!coin) break;
    coin->set_active(false);
    coinsQueue.push_back(coin);
  }
}

void CoinsManager::Animate(Vec3 collectedCoinPosition, int amount) {
  for (int i = 0; i < amount; ++i) {
    // A coin destroyed from outside is dropped; a kill while every coin flies shows none.
    while (!coinsQueue.empty() && !coinsQueue.front()) coinsQueue.pop_front();
    // A coin in flight is not in the queue, so with 5 waiting and an amount of 8, 5 fly and the
    // other 3 are skipped.
    if (coinsQueue.empty()) continue;
    Ref<GameObject> coin = coinsQueue.front();
    coinsQueue.pop_front();
    coin->set_active(true);
    coin->set_position(collectedCoinPosition + Vec3{engine().random_float(-spread, spread), 0, 0});
    float duration = engine().random_float(minAnimDuration, maxAnimDuration);
    // The callback holds references, not raw pointers, because the coin or this manager may be
    // destroyed before the flight ends.
    Ref<CoinsManager> self(this);
    engine().tweens().move(*coin, targetPosition, duration, easeType, [self, coin] {
      if (!coin) return;
      coin->set_active(false);
      if (self) self->coinsQueue.push_back(coin);
    });
  }
}

bool CoinsManager::king(int n) const {
  if (n < 1 || n > king::Count) return false;
  const Ref<GameObject>& marker = this->*kMarkers[n - 1];
  return marker && marker->active_in_hierarchy();
}

bool king_selected(int n) {
  CoinsManager* coins = CoinsManager::Instance();
  return coins && coins->king(n);
}

}  // namespace lk
