#pragma once
// PhysicsWorld over Box2D 2.4. Every Box2D body is dynamic with zero velocity and every fixture
// a sensor, so Box2D only detects overlaps; which pairs may meet and what gets reported is
// decided here. Nothing integrates, so Box2D is stepped with a zero time step (contacts only, no
// island solving). A body sleeps in Box2D unless it changed since the last step: sensor contacts
// are updated only when one side is awake, and a pair where neither side moved cannot change.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics_world.h"
#include "platform/slot_table.h"

namespace lk {

// Body and shape ids: a slot index in the low bits and its generation (wrapping) in the high
// bits, so a stale id never reaches a reused slot.
template <class T>
class PackedSlots {
 public:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kGenerationMask = ~0u >> kIndexBits;

  uint32_t add(T value) {
    const uint32_t index = table_.add(std::move(value));
    return ((table_.generation(index) & kGenerationMask) << kIndexBits) | index;
  }
  void remove(uint32_t id) {
    if (get(id)) table_.remove(id & kIndexMask);
  }
  T* get(uint32_t id) {
    const uint32_t index = id & kIndexMask;
    T* v = table_.live(index);
    return v && (table_.generation(index) & kGenerationMask) == id >> kIndexBits ? v : nullptr;
  }
  const T* get(uint32_t id) const { return const_cast<PackedSlots*>(this)->get(id); }

 private:
  SlotTable<T> table_;
};

class Box2DWorld final : public PhysicsWorld, private b2ContactFilter, private b2ContactListener {
 public:
  Box2DWorld();
  ~Box2DWorld() override;

  BodyId create_body(const BodyDesc& desc) override;
  void destroy_body(BodyId body) override;
  ShapeId add_shape(BodyId body, const ShapeDesc& desc) override;
  void remove_shape(ShapeId shape) override;
  void set_shape_trigger(ShapeId shape, bool is_trigger) override;
  void set_enabled(BodyId body, bool enabled) override;
  void teleport(BodyId body, Vec2 position) override;
  void move_position(BodyId body, Vec2 position) override;
  Vec2 position(BodyId body) const override;
  void set_layers_ignore(int layer_a, int layer_b, bool ignore) override;
  void step(float dt) override;
  const std::vector<TriggerBegin>& trigger_begins() const override { return begins_; }
  void overlap_circle(Vec2 center, float radius, std::vector<uint64_t>& out) const override;

 private:
  struct Body {
    b2Body* body = nullptr;
    Vec2 position;
    Vec2 requested;
    float angle = 0;  // radians
    bool has_rigidbody = true;
    bool move_pending = false;
    bool awake = false;
  };
  struct Shape {
    b2Fixture* fixture = nullptr;
    BodyId body = 0;
    uint64_t user = 0;
    int layer = 0;
    bool is_trigger = false;
  };

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;

  // Each keeps the body awake through the next step, so its contacts get updated.
  void place(BodyId id, Body& b, Vec2 p);
  void wake(BodyId id, Body& b);
  void keep_awake(BodyId id, Body& b);
  static ShapeId shape_of(b2Fixture* f) { return static_cast<ShapeId>(f->GetUserData().pointer); }

  PackedSlots<Body> bodies_;
  PackedSlots<Shape> shapes_;
  std::array<uint32_t, 32> ignore_{};  // bit j of ignore_[i]: layers i and j never meet
  std::vector<BodyId> pending_;        // bodies with a move request this step
  std::vector<BodyId> awake_;          // bodies awake in Box2D for the next step
  std::vector<TriggerBegin> begins_;
  // Last member: destroyed first, while the tables its callbacks read still exist.
  b2World world_{b2Vec2(0, 0)};
};

}  // namespace lk
