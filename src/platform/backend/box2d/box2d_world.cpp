#include "platform/backend/box2d/box2d_world.h"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cstdint>

namespace lk {

namespace {

// Box2D units per world unit. Box2D pads each proxy by a fixed 0.1 of its units; at half scale
// that margin is 0.2 world units, so units walking a lane leave their fat AABBs (and pay a tree
// reinsert plus a pair query) half as often, while the extra pairs it lets through stay cheap.
// A power of two keeps the scaling exact.
constexpr float kScale = 0.5f;

b2Vec2 to_b2(Vec2 v) {
  return {v.x * kScale, v.y * kScale};
}

int clamp_layer(int layer) {
  return std::clamp(layer, 0, 31);
}

}  // namespace

std::unique_ptr<PhysicsWorld> PhysicsWorld::create() {
  return std::make_unique<Box2DWorld>();
}

Box2DWorld::~Box2DWorld() = default;

PhysicsWorld::BodyId Box2DWorld::create_body(const BodyDesc& desc) {
  Body rec;
  rec.position = desc.position;
  rec.angle = to_radians(desc.angle_degrees);
  rec.xf.Set(to_b2(desc.position), rec.angle);
  rec.has_rigidbody = desc.has_rigidbody;
  return bodies_.add(std::move(rec));
}

// A body's shapes are visited newest first wherever Box2D walks a body's fixture list (it puts
// each new one at the front), so the broad phase sees the same calls in the same order.
void Box2DWorld::destroy_body(BodyId id) {
  Body* b = bodies_.get(id);
  if (!b) return;
  for (auto it = b->shapes.rbegin(); it != b->shapes.rend(); ++it) destroy_contacts(*it);
  for (auto it = b->shapes.rbegin(); it != b->shapes.rend(); ++it) {
    destroy_proxy(*shapes_.get(*it));
    shapes_.remove(*it);
  }
  bodies_.remove(id);
}

PhysicsWorld::ShapeId Box2DWorld::add_shape(BodyId body, const ShapeDesc& desc) {
  Body* b = bodies_.get(body);
  if (!b) return 0;
  Shape rec;
  rec.body = body;
  rec.user = desc.user;
  rec.layer = clamp_layer(desc.layer);
  rec.is_trigger = desc.is_trigger;
  if (desc.kind == ShapeDesc::Kind::Circle) {
    rec.circle.m_p = to_b2(desc.offset);
    rec.circle.m_radius = std::max(desc.radius, 0.0f) * kScale;
  } else {
    rec.box = std::make_unique<BoxShape>();
    rec.box->SetAsBox(std::max(desc.size.x * 0.5f, 0.0f) * kScale,
                      std::max(desc.size.y * 0.5f, 0.0f) * kScale, to_b2(desc.offset), 0);
    // The skin only serves contact response, which never happens here; without it the overlap
    // test is exact at the box's edges and corners.
    rec.box->m_radius = 0;
  }
  const ShapeId id = shapes_.add(std::move(rec));
  b->shapes.push_back(id);
  if (b->enabled) create_proxy(id, *shapes_.get(id), *b);
  wake(body, *b);
  return id;
}

void Box2DWorld::remove_shape(ShapeId id) {
  Shape* s = shapes_.get(id);
  if (!s) return;
  destroy_contacts(id);
  destroy_proxy(*s);
  bodies_.get(s->body)->shapes.erase(id);
  shapes_.remove(id);
}

void Box2DWorld::set_shape_trigger(ShapeId id, bool is_trigger) {
  Shape* s = shapes_.get(id);
  if (!s || s->is_trigger == is_trigger) return;
  s->is_trigger = is_trigger;
  refilter(id, *s);
  wake(s->body, *bodies_.get(s->body));
}

void Box2DWorld::set_enabled(BodyId id, bool enabled) {
  Body* b = bodies_.get(id);
  if (!b || b->enabled == enabled) return;
  b->enabled = enabled;
  for (auto it = b->shapes.rbegin(); it != b->shapes.rend(); ++it) {
    Shape& s = *shapes_.get(*it);
    if (enabled)
      create_proxy(*it, s, *b);
    else
      destroy_proxy(s);
  }
  if (enabled) {
    wake(id, *b);
    return;
  }
  for (auto it = b->shapes.rbegin(); it != b->shapes.rend(); ++it) destroy_contacts(*it);
}

void Box2DWorld::teleport(BodyId id, Vec2 position) {
  Body* b = bodies_.get(id);
  if (!b) return;
  b->move_pending = false;
  // The engine teleports every body whose object was set, most often to where it already is.
  if (!(position == b->position)) place(id, *b, position);
}

void Box2DWorld::move_position(BodyId id, Vec2 position) {
  Body* b = bodies_.get(id);
  if (!b) return;
  b->requested = position;
  if (!b->move_pending) {
    b->move_pending = true;
    pending_.push_back(id);
  }
}

Vec2 Box2DWorld::position(BodyId id) const {
  const Body* b = bodies_.get(id);
  return b ? b->position : Vec2{};
}

void Box2DWorld::set_layers_ignore(int layer_a, int layer_b, bool ignore) {
  if (layer_a < 0 || layer_a > 31 || layer_b < 0 || layer_b > 31) return;
  const uint32_t before = ignore_[layer_a];
  const uint32_t bit_a = 1u << layer_a, bit_b = 1u << layer_b;
  ignore_[layer_a] = ignore ? ignore_[layer_a] | bit_b : ignore_[layer_a] & ~bit_b;
  ignore_[layer_b] = ignore ? ignore_[layer_b] | bit_a : ignore_[layer_b] & ~bit_a;
  if (ignore_[layer_a] == before) return;
  // Rare (set up once per scene): refilter every shape and let every body update its pairs.
  for (uint32_t i = 1; i < bodies_.slots(); ++i) {
    const BodyId id = bodies_.id_at(i);
    if (id == 0) continue;
    Body& b = *bodies_.get(id);
    for (auto it = b.shapes.rbegin(); it != b.shapes.rend(); ++it) refilter(*it, *shapes_.get(*it));
    wake(id, b);
  }
}

void Box2DWorld::step(float /*dt*/) {
  begins_.clear();
  for (BodyId id : pending_) {
    Body* b = bodies_.get(id);
    if (!b || !b->move_pending) continue;
    b->move_pending = false;
    if (!(b->requested == b->position)) place(id, *b, b->requested);
  }
  pending_.clear();

  // Bodies never move by themselves, so only contacts need updating: new pairs first, then the
  // touching state of every contact with an awake side.
  find_new_pairs();
  update_contacts();

  for (BodyId id : awake_)
    if (Body* b = bodies_.get(id)) b->awake = false;
  awake_.clear();
  std::sort(begins_.begin(), begins_.end(), [](const TriggerBegin& l, const TriggerBegin& r) {
    return l.a != r.a ? l.a < r.a : l.b < r.b;
  });
}

void Box2DWorld::overlap_circle(Vec2 center, float radius, std::vector<uint64_t>& out) const {
  out.clear();
  struct Query {
    const Box2DWorld* world;
    const b2DynamicTree* tree;
    std::vector<uint64_t>* out;
    b2CircleShape circle;
    b2Transform identity;
    bool QueryCallback(int32 proxy) {
      const Shape& s = *world->shapes_.get(shape_of_proxy(tree->GetUserData(proxy)));
      const Body& b = *world->bodies_.get(s.body);
      if (b2TestOverlap(&circle, 0, &s.geometry(), 0, identity, b.xf)) out->push_back(s.user);
      return true;
    }
  } query{this, nullptr, &out, {}, {}};
  query.circle.m_p = to_b2(center);
  query.circle.m_radius = std::max(radius, 0.0f) * kScale;
  query.identity.SetIdentity();
  const float r = query.circle.m_radius;
  b2AABB aabb;
  aabb.lowerBound = query.circle.m_p - b2Vec2(r, r);
  aabb.upperBound = query.circle.m_p + b2Vec2(r, r);
  for (const auto& t : trees_) {
    if (!t) continue;
    query.tree = t.get();
    t->Query(&query, aabb);
  }
  std::sort(out.begin(), out.end());
}

b2DynamicTree& Box2DWorld::tree(int layer) {
  std::unique_ptr<b2DynamicTree>& t = trees_[layer];
  if (!t) {
    t = std::make_unique<b2DynamicTree>();
    tree_layers_ |= 1u << layer;
  }
  return *t;
}

void Box2DWorld::buffer_move(int layer, int32 proxy) {
  moved_.push_back({layer, proxy});
}

void Box2DWorld::create_proxy(ShapeId id, Shape& s, const Body& b) {
  b2AABB aabb;
  s.geometry().ComputeAABB(&aabb, b.xf, 0);
  s.proxy = tree(s.layer).CreateProxy(aabb, proxy_user(id));
  buffer_move(s.layer, s.proxy);
}

void Box2DWorld::destroy_proxy(Shape& s) {
  if (s.proxy == b2_nullNode) return;
  for (Moved& m : moved_)
    if (m.layer == s.layer && m.proxy == s.proxy) m.proxy = b2_nullNode;
  trees_[s.layer]->DestroyProxy(s.proxy);
  s.proxy = b2_nullNode;
}

void Box2DWorld::synchronize(const Body& b) {
  for (auto it = b.shapes.rbegin(); it != b.shapes.rend(); ++it) {
    const Shape& s = *shapes_.get(*it);
    if (s.proxy == b2_nullNode) continue;
    b2AABB aabb;
    s.geometry().ComputeAABB(&aabb, b.xf, 0);
    if (trees_[s.layer]->MoveProxy(s.proxy, aabb, b2Vec2(0, 0))) buffer_move(s.layer, s.proxy);
  }
}

void Box2DWorld::place(BodyId id, Body& b, Vec2 p) {
  b.position = p;
  b.xf.Set(to_b2(p), b.angle);
  synchronize(b);
  keep_awake(id, b);
}

// Box2D's moving a body to where it is: its proxies are checked against their fat boxes.
void Box2DWorld::wake(BodyId id, Body& b) {
  synchronize(b);
  keep_awake(id, b);
}

void Box2DWorld::keep_awake(BodyId id, Body& b) {
  if (b.awake) return;
  b.awake = true;
  awake_.push_back(id);
}

}  // namespace lk
