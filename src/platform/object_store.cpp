/*
 * Builds, links, copies and frees scene objects and their behaviours, giving each a handle and a
 * rising number. Live objects are owned by live_ and listed in objects_; templates are owned by
 * templates_ and stay unlisted until adopt_tree moves them over. The lists are sorted by serial or
 * seq as long as additions come in rising order; an older addition sets a flag that makes the next
 * sweep walk the whole list instead of searching it. Sweeping reads the dying, so a behaviour must
 * leave its class list before release_behaviour frees it.
 */
#include "platform/object_store.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/erase_found.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lk {

ObjectStore::ObjectStore(Engine& engine, std::size_t type_count)
    : engine_(engine),
      by_type_(type_count),
      by_type_version_(type_count),
      by_type_unordered_(type_count) {}

const std::vector<Behaviour*>& ObjectStore::instances(const TypeInfo& type) const {
  return by_type_[type.id];
}

uint64_t ObjectStore::instances_version(const TypeInfo& type) const {
  return by_type_version_[type.id];
}

GameObject* ObjectStore::new_object(std::string name, bool is_template) {
  auto obj = std::make_unique<GameObject>(engine_, std::move(name));
  GameObject* raw = obj.get();
  raw->handle_ = HandleId{&handles_, handles_.acquire(raw), 0};
  // The slot's generation can be read only after acquire has picked the slot.
  raw->handle_.generation = handles_.generation(raw->handle_.index);
  // Templates draw on the same counter, so one adopted later can carry a lower serial than live
  // objects made since.
  raw->serial_ = ++object_serial_;
  raw->is_template_ = is_template;
  if (is_template) {
    templates_.push_back(std::move(obj));
  } else {
    live_.push_back(std::move(obj));  // the newest serial: live_ stays in order
  }
  return raw;
}

Behaviour* ObjectStore::attach_behaviour(GameObject& object, const TypeInfo& type,
                                         std::unique_ptr<Behaviour> b, bool is_template) {
  Behaviour* raw = b.get();
  uint32_t index = handles_.acquire(raw);
  raw->attach(&object, &type, HandleId{&handles_, index, handles_.generation(index)});
  // Clears any bookkeeping the behaviour arrived with, so a copy is numbered by its own
  // attachment.
  raw->state_ = {};
  raw->state_.seq = ++seq_;
  object.behaviours_.push_back(std::move(b));
  if (object.watch_) object.note_watched();  // a rect transform may change where it stands
  if (auto* rt = dynamic_cast<RectTransform*>(raw)) object.rect_ = rt;
  if (dynamic_cast<Canvas*>(raw)) object.canvas_ = true;
  if (!is_template) {
    file_instance(*raw);
    if (type.updates || type.fixed_updates) added_.push_back(raw);
  }
  return raw;
}

// Changes the links only: the local transform stays as it is, and the child goes last among its
// new siblings. A null parent makes it a root. The parent must not lie below the child, since
// mark_survivor climbs until it finds no parent.
void ObjectStore::set_parent_raw(GameObject& child, GameObject* parent) {
  if (child.watch_) child.note_watched();
  if (child.parent_) std::erase(child.parent_->children_, &child);
  child.parent_ = parent;
  if (parent) parent->children_.push_back(&child);
}

// Copies depth first, so a parent's serial is lower than its children's and siblings keep their
// order. The top copy is left without a parent. Watch flags, survives_ and shown_at_ start at
// their defaults, and remap is only filled here, not applied.
GameObject* ObjectStore::copy_tree(const GameObject& original, bool as_template,
                                   RemapTable& remap) {
  GameObject* copy = new_object(original.name_, as_template);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->active_self_ = original.active_self_;
  copy->local_position_ = original.local_position_;
  copy->local_rotation_ = original.local_rotation_;
  copy->local_scale_ = original.local_scale_;
  remap.map[&original] = copy->handle_;
  for (auto& b : original.behaviours_) {
    Behaviour* nb = attach_behaviour(*copy, b->type(), b->type().copy(*b), as_template);
    nb->enabled_ = b->enabled();
    remap.map[b.get()] = nb->handle_id();
  }
  for (GameObject* c : original.children_) {
    GameObject* cc = copy_tree(*c, as_template, remap);
    set_parent_raw(*cc, copy);
  }
  return copy;
}

void ObjectStore::list_object(GameObject& o) {
  // Comparing with the last entry is enough, because it is the highest while the list is sorted.
  // Adopting serial 5 after live object 9 sets the flag, which stays set until a sweep finds the
  // order restored.
  if (!objects_.empty() && objects_.back()->serial_ > o.serial_) objects_unordered_ = true;
  objects_.push_back(&o);
}

void ObjectStore::register_tree(GameObject& root) {
  list_object(root);
  for (GameObject* c : root.children_) register_tree(*c);
}

void ObjectStore::mark_survivor(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->survives_ = true;
}

// Ownership moves by unique_ptr, so addresses and handles stay valid. Behaviours keep the seq they
// got when built, which may put their class lists out of order too.
void ObjectStore::adopt_tree(GameObject& root) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  // Keep creation order: objects were made in pre-order.
  std::sort(order.begin(), order.end(),
            [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
  for (GameObject* o : order) {
    auto it = std::find_if(templates_.begin(), templates_.end(),
                           [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it != templates_.end()) {
      if (!live_.empty() && live_.back()->serial_ > o->serial_) live_unordered_ = true;
      live_.push_back(std::move(*it));
      templates_.erase(it);
    }
    o->is_template_ = false;
    list_object(*o);
    for (auto& b : o->behaviours_) {
      file_instance(*b);
      if (b->type().updates || b->type().fixed_updates) added_.push_back(b.get());
    }
  }
}

void ObjectStore::discard_tree(GameObject& root) {
  std::vector<GameObject*> all{&root};
  // Walks by index because the vector grows, and may reallocate, while it is being read.
  for (std::size_t i = 0; i < all.size(); ++i)
    for (GameObject* c : all[i]->children_) all.push_back(c);
  if (root.parent_) std::erase(root.parent_->children_, &root);
  for (GameObject* o : all) {
    for (auto& b : o->behaviours_) handles_.release(b->handle_id().index);
    handles_.release(o->handle_.index);
  }
  std::erase_if(templates_, [&](const std::unique_ptr<GameObject>& p) {
    return std::find(all.begin(), all.end(), p.get()) != all.end();
  });
}

void ObjectStore::release_tree(GameObject& object) {
  // A parent that is dying as well keeps its link, since its child list goes with it.
  if (object.parent_ && !object.parent_->destroying_)
    std::erase(object.parent_->children_, &object);
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Index 0 marks an object already released, so overlapping trees free each handle once,
    // whichever is released first. The memory itself stays until sweep_destroyed.
    if (o->handle_.index == 0) continue;  // finished with an ancestor already
    for (auto& b : o->behaviours_) handles_.release(b->handle_id().index);
    handles_.release(o->handle_.index);
    o->handle_ = {};
    for (GameObject* c : o->children_) stack.push_back(c);
  }
}

void ObjectStore::set_enabled_raw(Behaviour& b, bool enabled) {
  b.enabled_ = enabled;
}

void ObjectStore::release_behaviour(Behaviour& b) {
  GameObject& o = b.game_object();
  if (o.rect_ == &b) o.rect_ = nullptr;
  if (o.watch_) o.note_watched();
  // The handle goes first: the erase below destroys the behaviour, and the reference is dead from
  // then on.
  handles_.release(b.handle_id().index);
  Behaviour* raw = &b;
  std::erase_if(o.behaviours_,
                [raw](const std::unique_ptr<Behaviour>& p) { return p.get() == raw; });
}

void ObjectStore::file_instance(Behaviour& b) {
  const uint32_t t = b.type().id;
  std::vector<Behaviour*>& list = by_type_[t];
  if (!list.empty() && list.back()->state().seq > b.state().seq) by_type_unordered_[t] = 1;
  list.push_back(&b);
  ++by_type_version_[t];
}

namespace {
bool created_before(const Behaviour* a, const Behaviour* b) {
  return a->state().seq < b->state().seq;
}

// Erases the dying from an unordered list; true when the rest is in seq order.
bool erase_marked(std::vector<Behaviour*>& list) {
  bool ordered = true;
  std::size_t out = 0;
  for (Behaviour* b : list) {
    if (b->state().destroying) continue;
    // Compares with the last one kept, not the last one seen: seqs 1, 7, 3 with 7 dying leave 1,
    // 3, which is in order.
    if (out > 0 && created_before(b, list[out - 1])) ordered = false;
    list[out++] = b;
  }
  list.resize(out);
  return ordered;
}
}  // namespace

std::size_t ObjectStore::erase_instances(uint32_t type, std::span<Behaviour* const> gone) {
  std::vector<Behaviour*>& list = by_type_[type];
  const std::size_t before = list.size();
  // The walk goes by the destroying marks and ignores `gone`; the search relies on `gone` being
  // sorted by seq. Both read the behaviours, so none may be freed yet.
  if (by_type_unordered_[type]) {
    by_type_unordered_[type] = !erase_marked(list);
  } else {
    erase_found(list, gone, created_before, places_);
  }
  if (list.size() != before) ++by_type_version_[type];
  return before - list.size();
}

namespace {
const GameObject* raw(const GameObject* o) {
  return o;
}
const GameObject* raw(const std::unique_ptr<GameObject>& o) {
  return o.get();
}

// Takes the dying (sorted by serial) out of a list of objects, keeping the order of the rest: by
// binary search while the list is in serial order, else by one walk that finds out whether it is
// in order again.
template <class T>
void erase_objects(std::vector<T>& list, bool& unordered, const std::vector<GameObject*>& dying,
                   std::vector<std::size_t>& places) {
  if (unordered) {
    std::size_t out = 0;
    unordered = false;
    for (std::size_t in = 0; in < list.size(); ++in) {
      if (raw(list[in])->destroying()) continue;
      if (out > 0 && raw(list[out - 1])->serial() > raw(list[in])->serial()) unordered = true;
      // In live_ this assignment frees the dying object whose slot is overwritten; the resize
      // frees those left at the end.
      if (out != in) list[out] = std::move(list[in]);
      ++out;
    }
    list.resize(out);
    return;
  }
  places.clear();
  auto before = [](const T& o, uint64_t serial) { return raw(o)->serial() < serial; };
  for (const GameObject* g : dying) {
    auto it = std::lower_bound(list.begin(), list.end(), g->serial(), before);
    // lower_bound gives the first serial not below the wanted one, so an object missing from the
    // list would otherwise take out its neighbour. Sorted input yields the places in ascending
    // order.
    if (it != list.end() && raw(*it) == g)
      places.push_back(static_cast<std::size_t>(it - list.begin()));
  }
  erase_places(list, places);
}
}  // namespace

void ObjectStore::sweep_destroyed(std::vector<GameObject*>& dying) {
  if (dying.empty()) return;
  std::sort(dying.begin(), dying.end(),
            [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
  // objects_ must go before live_, whose sweep frees the objects that this search reads.
  // Afterwards the pointers in `dying` must not be followed.
  erase_objects(objects_, objects_unordered_, dying, places_);
  erase_objects(live_, live_unordered_, dying, places_);
}

void ObjectStore::clear() {
  live_.clear();
  templates_.clear();
}

}  // namespace lk
