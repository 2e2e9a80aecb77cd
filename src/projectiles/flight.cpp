#include "projectiles/flight.h"

#include <cmath>

#include "platform/camera.h"
#include "projectiles/move_towards.h"

namespace lk {

namespace {
// Not to_degrees(): the saved rotations of flying projectiles depend on this rounding.
constexpr float kRadToDeg = 57.29577951f;
}  // namespace

void aim_at(GameObject& self, const GameObject& target, Vec2& movement) {
  Vec3 d = target.position() - self.position();
  // Angle 0 points along +x, so a target straight above gives 90 degrees.
  self.set_rotation(Quat::axis_angle({0, 0, 1}, std::atan2(d.y, d.x) * kRadToDeg));
  float len = d.length();
  if (len > 0) movement = {d.x / len, d.y / len};
  if (auto* sr = self.get_component<SpriteRenderer>()) sr->visible = true;
}

void return_if_stranded(GameObject& self, Vec2 movement) {
  const auto* sr = self.get_component<SpriteRenderer>();
  if ((movement.x == 0 && movement.y == 0) || (sr && !sr->visible)) self.set_active(false);
}

void park(Engine& engine, GameObject& self) {
  self.set_position(kParkingPosition);
  if (auto* sr = self.get_component<SpriteRenderer>()) sr->visible = false;
  // Its flight goes on, unseen; the pile there would only make and break contacts.
  if (auto* rb = self.get_component<Rigidbody2D>(); rb && rb->body)
    engine.physics().world().set_enabled(rb->body, false);
}

void fly(Engine& engine, Rigidbody2D* body, Vec2 direction, float speed) {
  // Scaling by the fixed step makes speed units per second: 5 with a step of 0.02 moves 0.1.
  if (body) body->move_position(body->position() + direction * (speed * engine.fixed_delta_time()));
}

}  // namespace lk
