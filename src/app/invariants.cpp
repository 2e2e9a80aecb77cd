/*
 * Compares the game state after a frame with what the last call saved, and turns each broken rule
 * into a violation. check() first works out whether the scene changed or the preferences were
 * reset, since both excuse jumps in the saved values. It then runs the single checks, and only
 * afterwards overwrites the shared baselines (time, level, currency, known amounts) they read.
 * Stars, battle gold, pool clones and the log position keep their own baselines inside their
 * checks. Faults that would last for many frames carry a flag, so that they are reported once and
 * not on each frame.
 */
#include "app/invariants.h"

#include <algorithm>
#include <cmath>

#include "battle/level_manager.h"
#include "combat/combat_rules.h"
#include "combat/enemy_health.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "progression/gold_per_second.h"
#include "progression/settings.h"
#include "progression/stars.h"
#include "projectiles/move_towards.h"
#include "projectiles/move_towards_enemy.h"
#include "projectiles/pools.h"

namespace lk {

namespace {

constexpr const char* kTime = "timeAdvances";
constexpr const char* kPausedTime = "timeStandsStillWhilePaused";
constexpr const char* kLevel = "currentLevelNeverDecreases";
constexpr const char* kStars = "bestStarsNeverDecrease";
constexpr const char* kCurrency = "currencyChangesByKnownAmounts";
constexpr const char* kPayout = "battlePaysAtMostOnceAfterWin";
constexpr const char* kGold = "battleGoldChangesByKnownAmounts";
constexpr const char* kCaps = "deploymentsWithinCaps";
constexpr const char* kPools = "poolClonesReturn";
constexpr const char* kEnemies = "enemyCountNotNegative";
constexpr const char* kErrors = "noErrorLogged";

// A null reference counts as hidden, and so does a panel that is not active in the hierarchy.
bool shown(const Ref<GameObject>& o) {
  return o && o->active_in_hierarchy();
}

// Index 3 with generation 2 gives 0x300000002; the same index under another generation is another
// key.
uint64_t key_of(const HandleId& h) {
  return (uint64_t{h.index} << 32) ^ h.generation;
}

// 0 stands for no instance, so a manager that appears or goes away changes the scene key too.
template <class T>
uint64_t instance_key() {
  T* t = T::Instance();
  return t ? key_of(t->handle_id()) : 0;
}

// Every clone of the fifteen pools.
template <class... Pools>
void each_clone(Engine& e, auto&& fn) {
  auto visit = [&](const TypeInfo* t) {
    if (!t) return;
    for (Behaviour* b : e.instances(*t))
      if (b && !b->state().destroying) fn(b);
  };
  (visit(type_of<Pools>()), ...);
}

// Adds nothing when the behaviour is not a P, which lets pool_clones try each pool type on each
// behaviour and leave the choice to the cast. Empty references in the pool are skipped.
template <class P>
void clones_of(Behaviour* b, std::vector<GameObject*>& out) {
  if (auto* p = dynamic_cast<P*>(b))
    for (const Ref<GameObject>& r : p->pooledObjects)
      if (GameObject* o = r.get()) out.push_back(o);
}

template <class... Pools>
std::vector<GameObject*> pool_clones(Engine& e) {
  std::vector<GameObject*> out;
  each_clone<Pools...>(e, [&](Behaviour* b) { (clones_of<Pools>(b, out), ...); });
  return out;
}

// Farthest a flying projectile moves in `dt` seconds, with room for a physics step more.
float reach(const GameObject& o, double dt) {
  // The speed for an object with neither mover; with both, MoveTowardsEnemy decides.
  float speed = 5;
  if (auto* m = o.get_component<MoveTowards>()) speed = m->moveSpeed;
  if (auto* m = o.get_component<MoveTowardsEnemy>()) speed = m->moveSpeed;
  // The slack keeps an ordinary flight from looking like a relaunch. With speed 5, dt 0.02 and a
  // fixed step of 0.02, the reach is 0.5 + 5 * 0.06 * 2 = 1.1.
  return 0.5f + std::fabs(speed) * static_cast<float>(dt + 2 * Engine::kFixedStep) * 2;
}

float distance(Vec3 a, Vec3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

}  // namespace

const std::vector<std::string>& InvariantChecker::names() {
  static const std::vector<std::string> kNames{kTime,     kPausedTime, kLevel, kStars,
                                               kCurrency, kPayout,     kGold,  kCaps,
                                               kPools,    kEnemies,    kErrors};
  return kNames;
}

// The count rises before the limit is tested: the 21st violation of one invariant is counted but
// not stored.
void InvariantChecker::report(Engine& e, const char* invariant, std::string detail) {
  ++count_;
  if (reported_[invariant]++ >= kReportLimit) return;
  violations_.push_back({seed_, e.frame(), invariant, std::move(detail)});
}

// Mixes in the manager handles so that loading the same scene again, with new managers, counts as
// a new scene. The shift keeps two equal instance keys from cancelling out.
uint64_t InvariantChecker::scene_key(Engine& e) const {
  return (static_cast<uint64_t>(e.scene_index()) * 0x9e3779b97f4a7c15ull) ^
         instance_key<LevelManager>() ^ (instance_key<Settings>() << 1);
}

void InvariantChecker::check(Engine& e) {
  LevelManager* lm = LevelManager::Instance();
  const bool paused = lm && shown(lm->PAUSEPANEL);
  const uint64_t scene = scene_key(e);
  const bool new_scene = !started_ || scene != scene_;
  // A reset deletes every entry; nothing else removes one.
  const size_t entries = e.prefs().entries().size();
  const bool reset = started_ && entries < pref_entries_;
  // These four need a state from an earlier call. The checks below run on the first call as well,
  // so errors already in the log are reported then.
  if (started_) {
    check_time(e, paused);
    check_paused_time(e, paused);
    check_progress(e, reset);
    check_currency(e, reset);
  }
  check_battle_payout(e, new_scene, reset);
  check_stars(e, reset);
  check_battle(e, new_scene);
  check_pools(e, new_scene);
  check_log(e);
  started_ = true;
  scene_ = scene;
  time_ = e.time();
  paused_ = paused;
  pref_entries_ = entries;
  level_ = e.prefs().get_int("currentLVL", 1);
  currency_ = e.prefs().get_int("myCurrency", 0);
  // Must come before the amounts are taken, because advert_scene_ decides whether the advert's
  // payout is among them.
  track_advert(e, scene);
  amounts_ = currency_amounts(e, advert_scene_ == scene);
}

// Holds on to the scene in which the advert was first seen. If the scene changes while it shows,
// the keys differ and its payout is not expected in the new scene.
void InvariantChecker::track_advert(Engine& e, uint64_t scene) {
  auto* ads = dynamic_cast<LocalAdsService*>(&e.ads());
  if (!ads || !ads->showing())
    advert_scene_ = 0;
  else if (advert_scene_ == 0)
    advert_scene_ = scene;
}

void InvariantChecker::check_time(Engine& e, bool paused) {
  // The pause panel shown before or after the frame explains a still clock.
  if (paused || paused_ || e.time() > time_) {
    // The clock moved or a pause explains it, so the next freeze may be reported again. A freeze
    // of 100 frames gives one violation.
    frozen_reported_ = false;
    return;
  }
  if (frozen_reported_) return;
  frozen_reported_ = true;
  report(e, kTime,
         "game time stands at " + std::to_string(e.time()) +
             " s with no pause panel shown (scene " + e.scene_name() + ", time scale " +
             std::to_string(e.time_scale()) + ")");
}

// The panel is read through lm without a null test because paused is true only when a LevelManager
// exists.
void InvariantChecker::check_paused_time(Engine& e, bool paused) {
  LevelManager* lm = LevelManager::Instance();
  // Shown before and after the frame, and not shown again during it (resumed and paused again
  // in one frame runs the clock between the two).
  const bool through = paused && paused_ && lm->PAUSEPANEL->shown_at() < e.real_time();
  if (!through || e.time() == time_) {
    running_reported_ = false;
    return;
  }
  if (running_reported_) return;
  running_reported_ = true;
  report(e, kPausedTime,
         "game time went from " + std::to_string(time_) + " s to " + std::to_string(e.time()) +
             " s under the pause panel (scene " + e.scene_name() + ", time scale " +
             std::to_string(e.time_scale()) + ")");
}

// The only money a battle scene pays is its win's reward: any rise of the currency there is that
// payout, which a win must have shown and which comes once.
void InvariantChecker::check_battle_payout(Engine& e, bool new_scene, bool reset) {
  LevelManager* lm = LevelManager::Instance();
  if (new_scene) battle_paid_ = false;
  const bool won = lm && shown(lm->WINPANEL);
  const int32_t now = e.prefs().get_int("myCurrency", 0);
  // A new scene or a reset makes currency_ useless for comparison; falls are left to
  // check_currency.
  if (lm && !new_scene && !reset && now > currency_) {
    if (battle_paid_)
      report(e, kPayout,
             "\"myCurrency\" " + std::to_string(currency_) + " -> " + std::to_string(now) +
                 ": scene " + e.scene_name() + " paid a second time");
    else if (!won && !won_)
      report(e, kPayout,
             "\"myCurrency\" " + std::to_string(currency_) + " -> " + std::to_string(now) +
                 ": scene " + e.scene_name() + " paid with no win shown");
    // Set after a reported rise too. With the win shown, 100 to 150 passes, and a later 150 to 200
    // in the same scene is a second payment.
    battle_paid_ = true;
  }
  // Kept for one frame, so a payout still passes when the win panel closes in the frame that pays.
  won_ = won;
}

// A missing entry reads as level 1. The caller then saves the lower level, so one drop gives one
// report.
void InvariantChecker::check_progress(Engine& e, bool reset) {
  const int32_t level = e.prefs().get_int("currentLVL", 1);
  if (reset || level >= level_) return;
  report(e, kLevel,
         "\"currentLVL\" went from " + std::to_string(level_) + " to " + std::to_string(level) +
             " in scene " + e.scene_name());
}

void InvariantChecker::check_stars(Engine& e, bool reset) {
  const int levels = std::max(0, e.scene_count() - 1);
  // Indexed by level, with slot 0 unused. New slots start at 0, so the first look at a level takes
  // its rating without a report.
  stars_.resize(static_cast<size_t>(levels) + 1, 0);
  for (int level = 1; level <= levels; ++level) {
    const int best = stars::best(e.prefs(), level);
    int& before = stars_[static_cast<size_t>(level)];
    if (!reset && best < before)
      report(e, kStars,
             "\"" + stars::key(level) + "\" went from " + std::to_string(before) + " to " +
                 std::to_string(best) + " in scene " + e.scene_name());
    // Updated after a reset as well, so that later frames compare with the emptied ratings.
    before = best;
  }
}

void InvariantChecker::check_currency(Engine& e, bool reset) {
  const int32_t now = e.prefs().get_int("myCurrency", 0);
  if (reset) return;
  // What this frame could pay: the scene as it was and as it is (a reward doubled this frame).
  KnownAmounts known = amounts_;
  // Passes false because an advert's payout, if due, is already in the amounts saved last frame.
  KnownAmounts current = currency_amounts(e, false);
  known.payouts.insert(known.payouts.end(), current.payouts.begin(), current.payouts.end());
  known.purchases.insert(known.purchases.end(), current.purchases.begin(), current.purchases.end());
  std::string why;
  if (!currency_change_known(currency_, now, known, why))
    report(e, kCurrency, "\"myCurrency\" " + why + " in scene " + e.scene_name());
}

void InvariantChecker::check_battle(Engine& e, bool new_scene) {
  LevelManager* lm = LevelManager::Instance();
  if (new_scene) {
    caps_reported_ = count_reported_ = false;
    // Makes the first frame of a scene only record gold and enemies, with nothing compared against
    // the previous battle.
    in_battle_ = false;
  }
  if (!lm) {
    enemies_.clear();
    return;
  }
  // The gold a death pays: the enemy's own plus the treasurer king's bonus.
  const int32_t bonus = king_selected(king::Treasurer) ? king::kGoldBonus : 0;
  // The gold is noted while the enemy lives, so it is still known once the enemy is gone.
  std::map<uint64_t, int32_t> alive;
  for (EnemyHealth* h : e.find_all<EnemyHealth>())
    if (h->currentHealth > 0 && h->currentHealth != EnemyHealth::kDeadHealth)
      alive[key_of(h->handle_id())] = h->GiveGOLD + bonus;
  if (in_battle_) {
    // Whoever lived last frame and is missing now counts as dead: from {A: 10, B: 15} to {A: 10}
    // leaves 15 as gold that may have been paid.
    std::vector<int32_t> dead;
    for (auto& [h, gold] : enemies_)
      if (!alive.count(h)) dead.push_back(gold);
    const std::vector<int32_t> prices{lm->Archerprice1,    lm->Assasinprice1, lm->Warriorprice1,
                                      lm->Commanderprice1, lm->Fairyprice1,   lm->Mageprice1,
                                      lm->Totemprice1};
    std::string why;
    const int32_t per_second = e.prefs().get_int("goldpersecond", 10);
    if (!gold_change_known(gold_, lm->myGold, dead, per_second, prices, why))
      report(e, kGold, "battle gold " + why + " in scene " + e.scene_name());
  }
  enemies_ = std::move(alive);
  in_battle_ = true;
  gold_ = lm->myGold;

  // Reported once per scene; unlike the enemy count below, it is not armed again when the numbers
  // recover.
  if (!caps_reported_ && (lm->spawnedArchers > lm->maxArchersAvailable ||
                          lm->spawnedCommander > lm->maxCommanderAvailable ||
                          lm->spawnedTotems > lm->maxTotemAvailable)) {
    caps_reported_ = true;
    report(e, kCaps,
           "archer slots " + std::to_string(lm->spawnedArchers) + "/" +
               std::to_string(lm->maxArchersAvailable) + ", commanders " +
               std::to_string(lm->spawnedCommander) + "/" +
               std::to_string(lm->maxCommanderAvailable) + ", totems " +
               std::to_string(lm->spawnedTotems) + "/" + std::to_string(lm->maxTotemAvailable) +
               " in scene " + e.scene_name());
  }
  if (LevelManager::enemyCOUNT >= 0) {
    count_reported_ = false;
  } else if (!count_reported_) {
    count_reported_ = true;
    report(
        e, kEnemies,
        "enemy count " + std::to_string(LevelManager::enemyCOUNT) + " in scene " + e.scene_name());
  }
}

void InvariantChecker::check_pools(Engine& e, bool new_scene) {
  // The map is keyed by address, which a new scene may use for another object.
  if (new_scene) clones_.clear();
  // time_ still holds the last frame's time here, as check() updates it after the checks.
  const double dt = e.time() - time_;
  // Built afresh each frame, so a clone that went inactive is forgotten and its next launch starts
  // a new count.
  std::map<const GameObject*, Clone> now;
  for (GameObject* o :
       pool_clones<ObjectPool, ObjectPool2, ObjectPool3, ObjectPool4, ObjectPool5, ObjectPool6,
                   ObjectPool7, ObjectPool8, ObjectPool9, ObjectPoolE1, ObjectPoolE2, ObjectPoolE3,
                   ObjectPoolE4, ObjectPoolE5, ObjectPoolEnemy>(e)) {
    if (!o->active_in_hierarchy() || o->destroying()) continue;
    const Vec3 at = o->position();
    auto it = clones_.find(o);
    Clone c{e.time(), at, false};
    // A clone back in its pool and launched again within one frame shows as a jump to a new
    // shot point; a jump to the parking place after a hit is the same flight.
    if (it != clones_.end() && (distance(at, it->second.position) <= reach(*o, dt) ||
                                distance(at, kParkingPosition) < 1)) {
      // The same flight keeps its launch time and its reported mark; otherwise the clone counts as
      // launched now.
      c = it->second;
      c.position = at;
    }
    // A clone launched at 12 s is reported on the first frame past 32 s, once per flight.
    if (!c.reported && e.time() - c.launched > kPoolReturnSeconds) {
      c.reported = true;
      report(e, kPools,
             o->path() + " launched at " + std::to_string(c.launched) + " s still out at " +
                 std::to_string(e.time()) + " s (position " + std::to_string(at.x) + ", " +
                 std::to_string(at.y) + ") in scene " + e.scene_name());
    }
    now[o] = c;
  }
  clones_ = std::move(now);
}

void InvariantChecker::check_log(Engine& e) {
  const auto& lines = e.log().lines();
  if (lines.size() < log_seen_) log_seen_ = 0;  // the log was cleared
  // Starts after the lines already read, so each error is reported once.
  for (size_t i = log_seen_; i < lines.size(); ++i)
    if (lines[i].level == LogLevel::Error) report(e, kErrors, lines[i].text);
  log_seen_ = lines.size();
  if (clear_log_) {
    e.log().clear();
    log_seen_ = 0;
  }
}

}  // namespace lk
