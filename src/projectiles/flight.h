#pragma once
// How the projectiles of both sides fly: aimed once when launched, then straight on at a fixed
// speed, one move request a physics step.
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics2d.h"

namespace lk {

// Turns `self` toward `target` and sets `movement` to the unit direction to it (kept as it was
// when the two coincide); shows the sprite, which a hit hid.
void aim_at(GameObject& self, const GameObject& target, Vec2& movement);

// A launch with nothing to aim at: a first flight (no movement yet) would hang at its shot point
// and one after a hit (sprite hidden) would go on unseen, so either goes back to its pool.
void return_if_stranded(GameObject& self, Vec2 movement);

// After a hit: out of sight at the parking spot until the projectile returns to its pool, and
// out of every contact from now on, as if it had returned: nothing there answers one (only other
// parked projectiles wait there, and a projectile answers only the ground, or a tornado a unit).
void park(Engine& engine, GameObject& self);

// One physics step of flight.
void fly(Engine& engine, Rigidbody2D* body, Vec2 direction, float speed);

}  // namespace lk
