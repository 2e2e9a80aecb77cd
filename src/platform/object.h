#pragma once
// Scene objects: name, tag, layer, active flag, parent and children, transform, behaviours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace lk {

class Engine;
class RectTransform;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  const HandleId& handle_id() const { return handle_; }
  uint64_t serial() const { return serial_; }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Runs on_create/on_enable (or on_disable) of the behaviours that change state, children
  // included, inside this call.
  void set_active(bool active);
  bool is_template() const { return is_template_; }
  bool destroying() const { return destroying_; }
  // Real time (Engine::real_time) at which its own flag last turned on during play (or it was
  // cloned active); minus infinity for objects that came active with their scene.
  double shown_at() const { return shown_at_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world position and rotation.
  void set_parent(GameObject* parent);
  std::string path() const;
  // Descendant by "a/b/c" relative path ("" is this object).
  GameObject* find_child(std::string_view path) const;

  // Transform. World forms walk the parent chain; objects with a rect transform take their
  // position from their layout.
  Vec3 position() const;
  void set_position(Vec3 world);
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat world);
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) {
    local_rotation_ = q;
    if (watch_ & kWatchFrame) note_watched();
  }
  void set_local_euler(Vec3 degrees) { set_local_rotation(Quat::euler(degrees)); }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    if (watch_ & kWatchFrame) note_watched();
  }
  Vec3 lossy_scale() const;
  // Local point to world, through the whole chain.
  Vec3 transform_point(Vec3 local) const;

  // Components.
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_children() const;  // self first, then pre-order descendants (active ones)
  template <class T>
  T* get_component_in_parent() const;  // self first, then ancestors
  template <class T>
  void get_components(std::vector<T*>& out) const;
  template <class T>
  T* add_component();
  Behaviour* get_component(const TypeInfo& type) const;
  RectTransform* rect_transform() const { return rect_; }
  // Placed by its layout: a rect transform that is not a canvas root.
  bool laid_out() const { return rect_ && !canvas_; }

  // A cache depends on this object's world position (kWatchPosition) or on the frame it gives its
  // children (kWatchFrame): the engine counts every change of them (Engine::watched_moves()).
  static constexpr uint8_t kWatchPosition = 1, kWatchFrame = 2;
  void watch(uint8_t what) { watch_ |= what; }
  uint8_t watched() const { return watch_; }
  // The engine's count of watched changes (Engine::watched_moves()) at the last one of this
  // object or of a watched object below it: what a cache computed when the count was higher
  // already saw.
  uint64_t changed_at() const { return changed_at_; }

  // Survives scene loads (with its children).
  void dont_destroy_on_load();
  bool survives_loads() const { return survives_; }

 private:
  friend class Engine;
  friend class ObjectStore;

  void note_watched();

  Engine* engine_;
  HandleId handle_;
  uint64_t serial_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool is_template_ = false;
  bool destroying_ = false;
  bool survives_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_{1, 1, 1};
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  RectTransform* rect_ = nullptr;
  bool canvas_ = false;
  uint8_t watch_ = 0;
  uint64_t changed_at_ = 0;
  double shown_at_ = -1e300;
};

}  // namespace lk
