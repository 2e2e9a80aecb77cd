#pragma once
// Rigid bodies and colliders as components, over the physics world. Bodies move only by move
// requests and teleports; trigger contacts are delivered after each step.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/physics_world.h"

namespace lk {

class Engine;
class GameObject;

class Rigidbody2D : public Behaviour {
 public:
  std::string bodyType = "Dynamic";  // "Static", "Kinematic", "Dynamic"
  float gravityScale = 1;

  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& o)
      : Behaviour(o), bodyType(o.bodyType), gravityScale(o.gravityScale) {}
  // Applied in the next physics step; the latest request in a step wins.
  void move_position(Vec2 p);
  Vec2 position() const;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  PhysicsWorld::BodyId body = 0;
};

class Collider2D : public Behaviour {
 public:
  bool isTrigger = false;
  Vec2 offset;

  Collider2D() = default;
  Collider2D(const Collider2D& o) : Behaviour(o), isTrigger(o.isTrigger), offset(o.offset) {}
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  virtual ShapeDesc shape() const = 0;

  PhysicsWorld::ShapeId shape_id = 0;
  PhysicsWorld::BodyId own_body = 0;  // a static body when the object has no Rigidbody2D
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  ShapeDesc shape() const override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  ShapeDesc shape() const override;
};

class Physics2D {
 public:
  explicit Physics2D(Engine& engine);
  ~Physics2D();

  // Reads physics.json of the content root: {"ignore": [[8, 8], [9, 9]]}.
  void load_layer_matrix();
  void step(float dt);
  // Colliders overlapping the circle, triggers included, whatever their layers, creation order.
  const std::vector<Collider2D*>& overlap_circle_all(Vec2 center, float radius);
  PhysicsWorld& world() { return *world_; }

  // Component plumbing.
  PhysicsWorld::BodyId ensure_body(Rigidbody2D& rb);
  void attach(Collider2D& c);
  void detach(Collider2D& c);
  void object_moved(GameObject& object);
  void requested(Rigidbody2D& rb) { moved_.push_back(Ref<Rigidbody2D>(&rb)); }
  void forget(Rigidbody2D& rb);

 private:
  Engine& engine_;
  std::unique_ptr<PhysicsWorld> world_;
  std::unordered_map<uint64_t, Ref<Collider2D>> colliders_;
  std::vector<Ref<Rigidbody2D>> moved_;
  std::vector<Collider2D*> overlap_;
  std::vector<uint64_t> overlap_ids_;
  bool syncing_ = false;
};

}  // namespace lk
