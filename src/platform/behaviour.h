#pragma once
// Behaviours and engine components attached to scene objects. Game classes override the hooks
// they need; the engine calls them in the order docs/architecture.md (§2, "Behaviour hooks and
// their order") fixes.
#include <string_view>

#include "platform/handle.h"
#include "platform/routine.h"

namespace lk {

class Engine;
class GameObject;
class Collider2D;
struct TypeInfo;

class Behaviour {
 public:
  Behaviour() = default;
  // Cloning copies the content values; engine bookkeeping is reset by the engine.
  Behaviour(const Behaviour& other) : enabled_(other.enabled_) {}
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;

  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  virtual void on_update() {}
  virtual void on_fixed_update() {}
  virtual void on_trigger_enter(Collider2D&) {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  GameObject& game_object() const { return *object_; }
  Engine& engine() const;
  const TypeInfo& type() const { return *type_; }
  const HandleId& handle_id() const { return handle_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool is_active_and_enabled() const;

  template <class T>
  T* get_component() const;

  // Delayed and repeating calls of this behaviour's registered operations, on game time.
  void invoke(std::string_view op, float delay);
  void invoke_repeating(std::string_view op, float delay, float period);
  void cancel_invokes();
  // Starts a timed routine owned by this behaviour; it ends when the object is deactivated or
  // destroyed.
  void start_routine(Routine routine);

  // Engine bookkeeping: anyone may read it, only the engine and its object store change it.
  struct State {
    bool created = false;
    bool started = false;
    bool start_queued = false;
    bool enable_called = false;  // on_enable ran without a matching on_disable
    bool destroying = false;
    uint64_t seq = 0;  // creation sequence, for ordering
  };
  const State& state() const { return state_; }

 private:
  friend class Engine;
  friend class ObjectStore;
  void attach(GameObject* object, const TypeInfo* type, HandleId handle) {
    object_ = object;
    type_ = type;
    handle_ = handle;
  }

  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  HandleId handle_;
  bool enabled_ = true;
  State state_;
};

}  // namespace lk
