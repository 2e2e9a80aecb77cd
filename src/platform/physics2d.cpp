/*
 * Ties rigid body and collider components to the physics world and carries positions and trigger
 * contacts between the two. A body is created on first need by ensure_body, and attach puts a
 * collider's shape on the Rigidbody2D of its object or on a static body of its own. Each shape
 * carries its behaviour's sequence number, which colliders_ maps back to the component. In step
 * the world advances first, then requested moves are copied to the objects, and then trigger
 * callbacks run. Moves made on the object side travel the other way, as teleports through
 * object_moved.
 */
#include "platform/physics2d.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/content.h"
#include "platform/content_json.h"
#include "platform/engine.h"

namespace lk {

namespace {
// Any other text, a misspelt one included, gives a dynamic body.
BodyType body_type(const std::string& s) {
  if (s == "Static") return BodyType::Static;
  if (s == "Kinematic") return BodyType::Kinematic;
  return BodyType::Dynamic;
}
float z_angle(const GameObject& o) {
  return o.rotation().to_euler().z;
}
}  // namespace

// ---- Components -----------------------------------------------------------------------------

void Rigidbody2D::move_position(Vec2 p) {
  Physics2D& ph = engine().physics();
  PhysicsWorld::BodyId id = ph.ensure_body(*this);
  ph.world().move_position(id, p);
  // The object itself does not move yet; queuing the body here is what makes step copy the new
  // position back to it.
  ph.requested(*this);
}

Vec2 Rigidbody2D::position() const {
  if (!body) return game_object().position().xy();
  return engine().physics().world().position(body);
}

void Rigidbody2D::on_enable() {
  Physics2D& ph = engine().physics();
  PhysicsWorld::BodyId id = ph.ensure_body(*this);
  ph.world().set_enabled(id, true);
  // Besides placing the body where the object now stands, this cancels a move requested earlier in
  // the same step.
  ph.world().teleport(id, game_object().position().xy());
  // Colliders that already have a shape are unaffected, because attach returns at once for them.
  for (auto& b : game_object().behaviours())
    if (auto* c = dynamic_cast<Collider2D*>(b.get()); c && c->is_active_and_enabled())
      ph.attach(*c);
}

void Rigidbody2D::on_disable() {
  // The body is kept and only switched off, so its shapes and id are still there for the next
  // on_enable.
  if (body) engine().physics().world().set_enabled(body, false);
}

void Rigidbody2D::on_destroy() {
  engine().physics().forget(*this);
}

void Collider2D::on_enable() {
  engine().physics().attach(*this);
}
void Collider2D::on_disable() {
  engine().physics().detach(*this);
}
void Collider2D::on_destroy() {
  // Detaching comes first because it still uses the shape and the own body, which are gone after
  // destroy_body.
  engine().physics().detach(*this);
  if (own_body) {
    engine().physics().world().destroy_body(own_body);
    own_body = 0;
  }
}

ShapeDesc CircleCollider2D::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Circle;
  Vec3 s = game_object().lossy_scale();
  // A circle cannot stretch unevenly, so the larger axis wins: radius 0.5 at scale (2, -3) gives
  // 1.5. The offset keeps the sign, so a mirrored object mirrors it too.
  d.radius = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  d.offset = {offset.x * s.x, offset.y * s.y};
  d.is_trigger = isTrigger;
  d.layer = game_object().layer();
  return d;
}

ShapeDesc BoxCollider2D::shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  Vec3 s = game_object().lossy_scale();
  // Size drops the sign of the scale while the offset keeps it: at x scale -2, a width of 1
  // becomes 2 and an offset of 1 becomes -2.
  d.size = {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
  d.offset = {offset.x * s.x, offset.y * s.y};
  d.is_trigger = isTrigger;
  d.layer = game_object().layer();
  return d;
}

// ---- System ---------------------------------------------------------------------------------

Physics2D::Physics2D(Engine& engine) : engine_(engine), world_(PhysicsWorld::create()) {}
Physics2D::~Physics2D() = default;

void Physics2D::load_layer_matrix() {
  std::string file;
  nlohmann::json j;
  // The file is optional; without it no layer pair is ignored by this method.
  if (engine_.content().find_file("physics.json").empty()) return;
  j = engine_.content().read_json("physics.json", &file);
  if (!j.is_object() || !j.contains("ignore") || !j["ignore"].is_array())
    content_fail(file, "", "an object {\"ignore\": [[layer, layer], ...]}", j);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "ignore")
      content_fail(file, "/" + it.key(), "unknown key \"" + it.key() + "\"");
  for (std::size_t i = 0; i < j["ignore"].size(); ++i) {
    const auto& pair = j["ignore"][i];
    int32_t a = -1, b = -1;
    // The size test comes before the elements are read, so a short array is never indexed. A pair
    // may name one layer twice: [8, 8] stops layer 8 from meeting itself.
    if (!pair.is_array() || pair.size() != 2 || !json_int32(pair[0], a) ||
        !json_int32(pair[1], b) || a < 0 || a > 31 || b < 0 || b > 31)
      content_fail(file, "/ignore/" + std::to_string(i), "a layer pair [a, b] of layers 0..31",
                   pair);
    world_->set_layers_ignore(a, b, true);
  }
}

PhysicsWorld::BodyId Physics2D::ensure_body(Rigidbody2D& rb) {
  if (rb.body) return rb.body;
  BodyDesc d;
  d.type = body_type(rb.bodyType);
  d.has_rigidbody = true;
  d.position = rb.game_object().position().xy();
  d.angle_degrees = z_angle(rb.game_object());
  d.gravity_scale = rb.gravityScale;
  rb.body = world_->create_body(d);
  // A collider or a move request can create the body while the Rigidbody2D is off; it then stays
  // out of the world until on_enable.
  if (!rb.is_active_and_enabled()) world_->set_enabled(rb.body, false);
  return rb.body;
}

void Physics2D::attach(Collider2D& c) {
  if (c.shape_id) return;
  GameObject& o = c.game_object();
  PhysicsWorld::BodyId body;
  // Only a Rigidbody2D on the same object counts, not one on a parent.
  if (auto* rb = o.get_component<Rigidbody2D>()) {
    body = ensure_body(*rb);
  } else {
    if (!c.own_body) {
      BodyDesc d;
      d.type = BodyType::Static;
      d.has_rigidbody = false;
      d.position = o.position().xy();
      d.angle_degrees = z_angle(o);
      c.own_body = world_->create_body(d);
    }
    // The own body is reused after a detach, which left it disabled, so it is switched on and
    // brought to the object's current position.
    world_->set_enabled(c.own_body, true);
    world_->teleport(c.own_body, o.position().xy());
    body = c.own_body;
  }
  ShapeDesc s = c.shape();
  // Ids that grow in creation order give query results and contact events that order as well.
  s.user = c.state().seq;
  c.shape_id = world_->add_shape(body, s);
  colliders_[s.user] = Ref<Collider2D>(&c);
}

void Physics2D::detach(Collider2D& c) {
  if (!c.shape_id) return;
  world_->remove_shape(c.shape_id);
  c.shape_id = 0;
  colliders_.erase(c.state().seq);
  // The empty body stays for the next attach, and on_destroy is what removes it.
  if (c.own_body) world_->set_enabled(c.own_body, false);
}

void Physics2D::forget(Rigidbody2D& rb) {
  if (!rb.body) return;
  std::vector<Collider2D*> cs;
  rb.game_object().get_components(cs);
  for (Collider2D* c : cs)
    if (!c->own_body) {
      // destroy_body takes the shapes with it, so ids are cleared by hand; a stale one would make
      // attach return early and detach remove a shape that no longer exists.
      if (c->shape_id) colliders_.erase(c->state().seq);
      c->shape_id = 0;
    }
  world_->destroy_body(rb.body);
  rb.body = 0;
}

void Physics2D::object_moved(GameObject& o) {
  // Positions that step is writing back came from the bodies, so they must not return as
  // teleports.
  if (syncing_) return;
  for (auto& b : o.behaviours()) {
    if (auto* rb = dynamic_cast<Rigidbody2D*>(b.get())) {
      if (rb->body) world_->teleport(rb->body, o.position().xy());
    } else if (auto* c = dynamic_cast<Collider2D*>(b.get())) {
      if (c->own_body) world_->teleport(c->own_body, o.position().xy());
    }
  }
  // Children move in the world with their parent, so their bodies have to follow too.
  for (GameObject* c : o.children()) object_moved(*c);
}

void Physics2D::step(float dt) {
  world_->step(dt);
  syncing_ = true;
  for (auto& r : moved_) {
    Rigidbody2D* rb = r.get();
    // The component may have been destroyed, or its body forgotten, between the request and this
    // step.
    if (!rb || !rb->body) continue;
    GameObject& o = rb->game_object();
    Vec2 p = world_->position(rb->body);
    Vec3 now = o.position();
    // The world has no depth, so the object keeps its own z.
    o.set_position({p.x, p.y, now.z});
  }
  syncing_ = false;
  moved_.clear();
  for (const TriggerBegin& t : world_->trigger_begins()) {
    auto ia = colliders_.find(t.a), ib = colliders_.find(t.b);
    // An earlier callback in this loop may have detached either collider, so both are looked up
    // again for each contact.
    if (ia == colliders_.end() || ib == colliders_.end()) continue;
    Collider2D* a = ia->second.get();
    Collider2D* b = ib->second.get();
    if (!a || !b) continue;
    auto deliver = [](Collider2D& self, Collider2D& other) {
      GameObject& o = self.game_object();
      // The size is read again on each turn and no iterator is held, because a callback may add
      // behaviours and reallocate the list.
      for (std::size_t i = 0; i < o.behaviours().size(); ++i) {
        Behaviour* beh = o.behaviours()[i].get();
        if (beh->is_active_and_enabled()) beh->on_trigger_enter(other);
        // A callback may destroy or deactivate the other side.
        if (!other.is_active_and_enabled()) return;
      }
    };
    deliver(*a, *b);
    // The collider with the lower id hears first: for ids 4 and 9, 4 is told about 9, and 9 hears
    // back only if both are still active.
    if (a->is_active_and_enabled() && b->is_active_and_enabled()) deliver(*b, *a);
  }
}

// The returned list is a reused member that the next call overwrites, so copy it if another query
// can run while it is being read.
const std::vector<Collider2D*>& Physics2D::overlap_circle_all(Vec2 center, float radius) {
  overlap_ids_.clear();
  overlap_.clear();
  world_->overlap_circle(center, radius, overlap_ids_);
  for (uint64_t id : overlap_ids_) {
    auto it = colliders_.find(id);
    if (it != colliders_.end())
      if (Collider2D* c = it->second.get()) overlap_.push_back(c);
  }
  return overlap_;
}

}  // namespace lk
