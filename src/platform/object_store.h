#pragma once
// The engine's object store: the memory of every scene object and template, their handles, the
// creation-order and per-class lists, and the tree surgery that runs no hook (building, copying,
// re-parenting, adopting and discarding trees). The engine owns it and runs the hooks; the
// content loader receives it to build templates and scenes aside. It never calls the loader.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace lk {

class Behaviour;
class Engine;
class GameObject;
struct TypeInfo;
struct RemapTable;

class ObjectStore {
 public:
  ObjectStore(Engine& engine, std::size_t type_count);
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  // A new object, live (not yet in the search lists) or a template.
  GameObject* new_object(std::string name, bool is_template);
  // Attaches a behaviour with fresh bookkeeping; a live one joins its class's list and the next
  // start phase.
  Behaviour* attach_behaviour(GameObject& object, const TypeInfo& type,
                              std::unique_ptr<Behaviour> b, bool is_template);
  // The behaviour's own flag, without hooks (content values of a tree being built).
  void set_enabled_raw(Behaviour& b, bool enabled);
  // Re-parents without moving anything in the world or running hooks.
  void set_parent_raw(GameObject& child, GameObject* parent);
  // Copies a hierarchy without registering or running hooks; `remap` maps originals to copies.
  GameObject* copy_tree(const GameObject& original, bool as_template, RemapTable& remap);
  // Live objects of a copied tree join the creation-order list.
  void register_tree(GameObject& root);
  // The root of the object's hierarchy survives scene loads.
  void mark_survivor(GameObject& object);
  // Turns a tree built as a template (aside from the scene) into live scene objects.
  void adopt_tree(GameObject& root);
  // Frees a template tree that will never be used (a broken file).
  void discard_tree(GameObject& root);

  const std::vector<GameObject*>& objects() const { return objects_; }
  const std::vector<Behaviour*>& instances(const TypeInfo& type) const;
  // Changes whenever instances(type) changes.
  uint64_t instances_version(const TypeInfo& type) const;
  const HandleTable& handles() const { return handles_; }

 private:
  friend class Engine;
  // Destruction, driven by the engine's end of frame.
  void release_behaviour(Behaviour& b);
  void release_tree(GameObject& object);
  // Takes `gone` (behaviours of class `type` marked dying, sorted by seq) out of the class's
  // list, keeping the order of the rest; returns how many went.
  std::size_t erase_instances(uint32_t type, std::span<Behaviour* const> gone);
  // `dying` holds every object marked destroying (each once); it is left sorted by serial.
  void sweep_destroyed(std::vector<GameObject*>& dying);
  void clear();
  void file_instance(Behaviour& b);
  void list_object(GameObject& o);

  Engine& engine_;
  HandleTable handles_;
  std::vector<std::unique_ptr<GameObject>> live_;       // live objects' memory, creation order
  std::vector<std::unique_ptr<GameObject>> templates_;  // template hierarchies
  std::vector<GameObject*> objects_;                    // live objects, creation order
  std::vector<std::vector<Behaviour*>> by_type_;        // per class, creation order
  std::vector<uint64_t> by_type_version_;               // per class
  // Per class: its list is not in seq order (a tree built aside and adopted later), so its dying
  // are swept by a walk, which finds out whether the order holds again.
  std::vector<uint8_t> by_type_unordered_;
  // The same for objects_ and live_, by serial.
  bool objects_unordered_ = false, live_unordered_ = false;
  std::vector<std::size_t> places_;  // scratch for the sweeps
  std::vector<Behaviour*> added_;    // live behaviours with updates, since the last start phase
  uint64_t seq_ = 0;
  uint64_t object_serial_ = 0;
};

}  // namespace lk
