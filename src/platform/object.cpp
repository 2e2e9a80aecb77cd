/*
 * Computes world transforms by walking up the parent chain, and turns world values back into local
 * ones when they are set. Objects that are laid out get their position from the UI instead. Moves
 * are stamped for watchers and reported to physics, while activation, timed calls and routines are
 * passed on to the engine.
 */
#include "platform/object.h"

#include <cstring>

#include "platform/engine.h"
#include "platform/physics2d.h"
#include "platform/ui.h"

namespace lk {

void GameObject::set_active(bool active) {
  engine_->set_active(*this, active);
}

// World position and rotation are read before the link changes and written back after it, so the
// object stays in place. Scale is not adjusted, so its world size may change.
void GameObject::set_parent(GameObject* parent) {
  Vec3 p = position();
  Quat r = rotation();
  engine_->store_.set_parent_raw(*this, parent);
  set_position(p);
  set_rotation(r);
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

// Goes down one name per level, so "a/b" finds child a, then its child b. An empty path returns
// this object. Among children of the same name the first is taken, with no return to the others if
// the rest of the path fails.
GameObject* GameObject::find_child(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (c->name_ == head) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

Vec3 GameObject::lossy_scale() const {
  Vec3 s = local_scale_;
  for (const GameObject* p = parent_; p; p = p->parent_)
    s = {s.x * p->local_scale_.x, s.y * p->local_scale_.y, s.z * p->local_scale_.z};
  return s;
}

// The order is scale, rotate, move, then the same in the parent; set_position undoes it in
// reverse.
Vec3 GameObject::transform_point(Vec3 local) const {
  if (laid_out()) return engine_->ui().local_to_world(*this, local);
  Vec3 scaled{local.x * local_scale_.x, local.y * local_scale_.y, local.z * local_scale_.z};
  Vec3 p = local_rotation_.rotate(scaled) + local_position_;
  return parent_ ? parent_->transform_point(p) : p;
}

Vec3 GameObject::position() const {
  if (laid_out()) return engine_->ui().pivot_world(*this);
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

void GameObject::note_watched() {
  const uint64_t now = engine_->note_watched_move();
  // Ancestors get the same stamp, so a parent's stamp also shows moves below it.
  for (GameObject* o = this; o; o = o->parent_) o->changed_at_ = now;
}

void GameObject::set_position(Vec3 world) {
  if (laid_out()) {
    if (watch_) note_watched();
    engine_->ui().set_pivot_world(*this, world);
    return;
  }
  const Vec3 before = local_position_;
  if (!parent_) {
    local_position_ = world;
  } else {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 gives (14 - 10) / 2 = 2.
    Vec3 rel = world - parent_->position();
    Vec3 unrot = parent_->rotation().inverse().rotate(rel);
    Vec3 s = parent_->lossy_scale();
    // A parent scaled to zero on an axis gives 0 there instead of an infinity or NaN.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    local_position_ = {div(unrot.x, s.x), div(unrot.y, s.y), div(unrot.z, s.z)};
  }
  // Only a change counts: the physics step puts every body that was asked to move, and in a
  // fight most of them stand where they stood.
  if (watch_ && std::memcmp(&before, &local_position_, sizeof before) != 0) note_watched();
  if (!is_template_) engine_->physics().object_moved(*this);
}

void GameObject::set_local_position(Vec3 p) {
  local_position_ = p;
  // Unlike set_position, this stamps the move even when the value is unchanged.
  if (watch_) note_watched();
  if (laid_out()) return;
  if (!is_template_) engine_->physics().object_moved(*this);
}

Quat GameObject::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void GameObject::set_rotation(Quat world) {
  // Solves parent * local = world for local. inverse() only negates x, y and z, so it relies on
  // unit quaternions.
  local_rotation_ = parent_ ? parent_->rotation().inverse() * world : world;
  if (watch_ & kWatchFrame) note_watched();
}

Behaviour* GameObject::get_component(const TypeInfo& type) const {
  // Types are compared by the address of their TypeInfo, so each type needs a single instance.
  // Behaviours being destroyed are skipped, which lets a live one of the same type be found.
  for (auto& b : behaviours_)
    if (&b->type() == &type && !b->state().destroying) return b.get();
  return nullptr;
}

void GameObject::dont_destroy_on_load() {
  engine_->store_.mark_survivor(*this);
}

// ---- Behaviour ------------------------------------------------------------------------------

void Behaviour::set_enabled(bool enabled) {
  engine().set_behaviour_enabled(*this, enabled);
}

bool Behaviour::is_active_and_enabled() const {
  return enabled_ && !state_.destroying && object_->active_in_hierarchy() && !object_->destroying();
}

void Behaviour::invoke(std::string_view op, float delay) {
  engine().invoke(*this, op, delay, 0, false);
}

void Behaviour::invoke_repeating(std::string_view op, float delay, float period) {
  engine().invoke(*this, op, delay, period, true);
}

void Behaviour::cancel_invokes() {
  engine().cancel_invokes(*this);
}

void Behaviour::start_routine(Routine routine) {
  engine().start_routine(*this, std::move(routine));
}

}  // namespace lk
