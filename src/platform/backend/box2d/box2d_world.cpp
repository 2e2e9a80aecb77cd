#include "platform/backend/box2d/box2d_world.h"

#include <algorithm>
#include <numbers>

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

Box2DWorld::Box2DWorld() {
  // Sleep is ours to manage; continuous collision only matters for contact response.
  world_.SetAllowSleeping(false);
  world_.SetContinuousPhysics(false);
  // Nothing applies forces, and clearing them walks every body, idle pooled ones included.
  world_.SetAutoClearForces(false);
  world_.SetContactFilter(this);
  world_.SetContactListener(this);
}

Box2DWorld::~Box2DWorld() {
  world_.SetContactFilter(nullptr);
  world_.SetContactListener(nullptr);
}

PhysicsWorld::BodyId Box2DWorld::create_body(const BodyDesc& desc) {
  Body rec;
  rec.position = desc.position;
  rec.angle = to_radians(desc.angle_degrees);
  rec.has_rigidbody = desc.has_rigidbody;
  const BodyId id = bodies_.add(rec);

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = to_b2(desc.position);
  def.angle = rec.angle;
  def.gravityScale = 0;
  def.fixedRotation = true;
  def.awake = false;
  def.userData.pointer = id;
  bodies_.get(id)->body = world_.CreateBody(&def);
  return id;
}

void Box2DWorld::destroy_body(BodyId id) {
  Body* b = bodies_.get(id);
  if (!b) return;
  for (b2Fixture* f = b->body->GetFixtureList(); f; f = f->GetNext()) shapes_.remove(shape_of(f));
  world_.DestroyBody(b->body);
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
  const ShapeId id = shapes_.add(rec);

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef def;
  if (desc.kind == ShapeDesc::Kind::Circle) {
    circle.m_p = to_b2(desc.offset);
    circle.m_radius = std::max(desc.radius, 0.0f) * kScale;
    def.shape = &circle;
  } else {
    box.SetAsBox(std::max(desc.size.x * 0.5f, 0.0f) * kScale,
                 std::max(desc.size.y * 0.5f, 0.0f) * kScale, to_b2(desc.offset), 0);
    // The skin only serves contact response, which sensors never get; without it the overlap
    // test is exact at the box's edges and corners.
    box.m_radius = 0;
    def.shape = &box;
  }
  def.isSensor = true;
  def.density = 0;
  def.userData.pointer = id;
  shapes_.get(id)->fixture = b->body->CreateFixture(&def);
  wake(body, *b);
  return id;
}

void Box2DWorld::remove_shape(ShapeId id) {
  Shape* s = shapes_.get(id);
  if (!s) return;
  s->fixture->GetBody()->DestroyFixture(s->fixture);
  shapes_.remove(id);
}

void Box2DWorld::set_shape_trigger(ShapeId id, bool is_trigger) {
  Shape* s = shapes_.get(id);
  if (!s || s->is_trigger == is_trigger) return;
  s->is_trigger = is_trigger;
  s->fixture->Refilter();
  wake(s->body, *bodies_.get(s->body));
}

void Box2DWorld::set_enabled(BodyId id, bool enabled) {
  Body* b = bodies_.get(id);
  if (!b || b->body->IsEnabled() == enabled) return;
  b->body->SetEnabled(enabled);
  if (enabled) wake(id, *b);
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
  // Rare (set up once per scene): refilter every fixture and let every body update its pairs.
  for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext()) {
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    const BodyId id = static_cast<BodyId>(body->GetUserData().pointer);
    wake(id, *bodies_.get(id));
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

  // Bodies never move by themselves, so only contacts need updating: a zero-length Box2D step
  // finds new pairs and updates touching states, and skips island solving entirely.
  world_.Step(0, 1, 1);

  for (BodyId id : awake_) {
    if (Body* b = bodies_.get(id)) {
      b->awake = false;
      b->body->SetAwake(false);
    }
  }
  awake_.clear();
  std::sort(begins_.begin(), begins_.end(), [](const TriggerBegin& l, const TriggerBegin& r) {
    return l.a != r.a ? l.a < r.a : l.b < r.b;
  });
}

void Box2DWorld::overlap_circle(Vec2 center, float radius, std::vector<uint64_t>& out) const {
  out.clear();
  struct Query final : b2QueryCallback {
    const PackedSlots<Shape>* shapes;
    std::vector<uint64_t>* out;
    b2CircleShape circle;
    b2Transform identity;
    bool ReportFixture(b2Fixture* f) override {
      if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) {
        out->push_back(shapes->get(shape_of(f))->user);
      }
      return true;
    }
  } query;
  query.shapes = &shapes_;
  query.out = &out;
  query.circle.m_p = to_b2(center);
  query.circle.m_radius = std::max(radius, 0.0f) * kScale;
  query.identity.SetIdentity();
  const float r = query.circle.m_radius;
  b2AABB aabb;
  aabb.lowerBound = query.circle.m_p - b2Vec2(r, r);
  aabb.upperBound = query.circle.m_p + b2Vec2(r, r);
  world_.QueryAABB(&query, aabb);
  std::sort(out.begin(), out.end());
}

bool Box2DWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Shape* a = shapes_.get(shape_of(fa));
  const Shape* b = shapes_.get(shape_of(fb));
  if (!a || !b || (!a->is_trigger && !b->is_trigger)) return false;
  if (!bodies_.get(a->body)->has_rigidbody && !bodies_.get(b->body)->has_rigidbody) return false;
  return (ignore_[a->layer] >> b->layer & 1u) == 0;
}

void Box2DWorld::BeginContact(b2Contact* contact) {
  const uint64_t ua = shapes_.get(shape_of(contact->GetFixtureA()))->user;
  const uint64_t ub = shapes_.get(shape_of(contact->GetFixtureB()))->user;
  begins_.push_back({std::min(ua, ub), std::max(ua, ub)});
}

void Box2DWorld::place(BodyId id, Body& b, Vec2 p) {
  b.position = p;
  b.body->SetTransform(to_b2(p), b.angle);
  keep_awake(id, b);
}

void Box2DWorld::wake(BodyId id, Body& b) {
  // SetTransform in place also tells Box2D to look for new pairs at the start of the next step
  // (a refilter alone would only find them after that step's contact update).
  b.body->SetTransform(b.body->GetPosition(), b.angle);
  keep_awake(id, b);
}

void Box2DWorld::keep_awake(BodyId id, Body& b) {
  b.body->SetAwake(true);
  if (!b.awake) {
    b.awake = true;
    awake_.push_back(id);
  }
}

}  // namespace lk
