#pragma once
// PhysicsWorld over Box2D 2.4's AABB trees and overlap test. Box2D only detects overlaps here.
// Its world is not used: its pair search walks a body's whole contact list for every pair of fat
// boxes it finds, before any filter, and in the dense piles at a lane's front (and among the
// projectiles parked together between hit and return) that grew with the square of the crowd.
// Instead each layer has a tree of its own, and a moved shape searches only the trees of layers
// that meet its own, so a side's pile never pairs with itself; a pair found is filtered before it
// is looked up. Contacts are kept as Box2D keeps them: one per pair of fat boxes that overlap and
// may meet, its touching state updated while one side is awake. A body is awake only through the
// step after it changed: a pair where neither side moved cannot change.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/backend/box2d/pair_table.h"
#include "platform/backend/box2d/shape_list.h"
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
  // The id of the value in slot `index`, 0 when it holds none; slots run 1..slots()-1.
  uint32_t id_at(uint32_t index) const {
    if (!table_.live(index)) return 0;
    return ((table_.generation(index) & kGenerationMask) << kIndexBits) | index;
  }
  uint32_t slots() const { return table_.size(); }

 private:
  SlotTable<T> table_;
};

class Box2DWorld final : public PhysicsWorld {
 public:
  Box2DWorld() = default;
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
  static constexpr uint32_t kNoContact = PairTable::kNone;
  struct Body {
    b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
    Vec2 position;
    Vec2 requested;
    float angle = 0;  // radians
    ShapeList shapes;
    bool has_rigidbody = true;
    bool enabled = true;
    bool move_pending = false;
    bool awake = false;
  };
  // A polygon that starts with its corners set, so that copies of it read nothing unset.
  struct BoxShape : b2PolygonShape {
    BoxShape() {
      for (int32 i = 0; i < b2_maxPolygonVertices; ++i) {
        m_vertices[i].SetZero();
        m_normals[i].SetZero();
      }
    }
  };
  // What the pair search and the contacts read first, then a circle's geometry: most shapes are
  // circles, and a box (far larger) kept apart leaves every record within a cache line or two.
  struct Shape {
    BodyId body = 0;
    int32 proxy = b2_nullNode;            // in the tree of its layer
    uint32_t first_contact = kNoContact;  // this shape's contacts, linked through Contact::next
    int layer = 0;
    bool is_trigger = false;
    uint64_t user = 0;
    b2CircleShape circle;
    std::unique_ptr<BoxShape> box;
    bool is_box() const { return box != nullptr; }
    const b2Shape& geometry() const {
      return box ? static_cast<const b2Shape&>(*box) : static_cast<const b2Shape&>(circle);
    }
  };
  // One pair of shapes whose fat boxes overlap and that may meet; side 0 is Box2D's shape A.
  struct Contact {
    std::array<ShapeId, 2> shape{};
    std::array<uint32_t, 2> prev{kNoContact, kNoContact}, next{kNoContact, kNoContact};
    bool live = false;
    bool touching = false;
    bool refilter = false;
  };

  // A proxy to search from at the next step: made, moved out of its fat box, or refiltered.
  struct Moved {
    int32 layer;
    int32 proxy;  // b2_nullNode once destroyed
  };
  struct PairQuery;

  b2DynamicTree& tree(int layer);
  void buffer_move(int layer, int32 proxy);
  void find_new_pairs();
  void add_pair(ShapeId a, ShapeId b);
  static void* proxy_user(ShapeId id) { return reinterpret_cast<void*>(uintptr_t{id}); }
  static ShapeId shape_of_proxy(void* user) {
    return static_cast<ShapeId>(reinterpret_cast<uintptr_t>(user));
  }
  bool may_meet(const Shape& a, const Shape& b) const;
  void create_contact(ShapeId a, ShapeId b);
  void destroy_contact(uint32_t c);
  void destroy_contacts(ShapeId s);
  void link(uint32_t c, int side);
  void unlink(uint32_t c, int side);
  void update_contacts();
  void update_contact(uint32_t i);
  void create_proxy(ShapeId id, Shape& s, const Body& b);
  void destroy_proxy(Shape& s);
  void refilter(ShapeId id, Shape& s);
  void synchronize(const Body& b);

  // Each keeps the body awake through the next step, so its contacts get updated.
  void place(BodyId id, Body& b, Vec2 p);
  void wake(BodyId id, Body& b);
  void keep_awake(BodyId id, Body& b);

  PackedSlots<Body> bodies_;
  PackedSlots<Shape> shapes_;
  std::array<uint32_t, 32> ignore_{};  // bit j of ignore_[i]: layers i and j never meet
  std::vector<BodyId> pending_;        // bodies with a move request this step
  std::vector<BodyId> awake_;          // bodies awake for the next step
  std::vector<TriggerBegin> begins_;
  std::vector<Contact> contacts_;
  std::vector<uint32_t> free_contacts_;
  PairTable pairs_;                                       // contact by pair of shape ids
  std::array<std::unique_ptr<b2DynamicTree>, 32> trees_;  // by layer, made on first use
  uint32_t tree_layers_ = 0;                              // bit i: trees_[i] is made
  std::vector<Moved> moved_;
};

}  // namespace lk
