#pragma once
// 2D physics behind our own API. Bodies only move by move requests and teleports; nothing pushes
// anything. Trigger contacts begin when two shapes start overlapping, at least one is a trigger
// and at least one belongs to a real rigid body (has_rigidbody). Implemented over Box2D in
// platform/backend/box2d; no Box2D header leaks out of this file.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace lk {

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDesc {
  BodyType type = BodyType::Static;
  // False for a collider without a Rigidbody2D (a static collider of the scene).
  bool has_rigidbody = true;
  Vec2 position;
  float angle_degrees = 0;
  float gravity_scale = 1;
};

struct ShapeDesc {
  enum class Kind { Circle, Box };
  Kind kind = Kind::Circle;
  float radius = 0.5f;
  Vec2 size{1, 1};
  Vec2 offset;
  bool is_trigger = false;
  int layer = 0;  // 0..31
  // Caller's id for the collider. Ordering of query results and contact events is by this id,
  // so callers pass ids that grow in creation order.
  uint64_t user = 0;
};

struct TriggerBegin {
  uint64_t a = 0, b = 0;  // user ids of the two shapes, a < b
};

class PhysicsWorld {
 public:
  using BodyId = uint32_t;   // 0 is none
  using ShapeId = uint32_t;  // 0 is none

  static std::unique_ptr<PhysicsWorld> create();
  virtual ~PhysicsWorld() = default;

  virtual BodyId create_body(const BodyDesc& desc) = 0;
  virtual void destroy_body(BodyId body) = 0;  // also removes its shapes
  virtual ShapeId add_shape(BodyId body, const ShapeDesc& desc) = 0;
  virtual void remove_shape(ShapeId shape) = 0;
  virtual void set_shape_trigger(ShapeId shape, bool is_trigger) = 0;

  // A disabled body is out of the world: no contacts, not found by queries.
  virtual void set_enabled(BodyId body, bool enabled) = 0;
  // Moves at once and cancels a move request made before it in this step.
  virtual void teleport(BodyId body, Vec2 position) = 0;
  // Applied in the next step; the latest request in a step wins.
  virtual void move_position(BodyId body, Vec2 position) = 0;
  virtual Vec2 position(BodyId body) const = 0;

  // Layer pairs that never meet (filtered before the narrow phase).
  virtual void set_layers_ignore(int layer_a, int layer_b, bool ignore) = 0;

  // One step: apply move requests, update contacts, collect trigger begins in a deterministic
  // order (sorted by (a, b)).
  virtual void step(float dt) = 0;
  virtual const std::vector<TriggerBegin>& trigger_begins() const = 0;

  // Shapes overlapping the circle, triggers included, whatever their layers, sorted by user id.
  virtual void overlap_circle(Vec2 center, float radius, std::vector<uint64_t>& out) const = 0;
};

}  // namespace lk
