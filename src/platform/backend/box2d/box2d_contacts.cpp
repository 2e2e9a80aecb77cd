// The contacts of Box2DWorld: the search for new pairs, their filter and lookup, the update of
// their touching state, and the lists that thread each shape's contacts.
#include <box2d/b2_collision.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/backend/box2d/box2d_world.h"

namespace lk {

// Visits the fat boxes of one tree that overlap a moved proxy's (b2DynamicTree::Query). Of two
// moved proxies only the one later in (layer, proxy) order reports their pair, as Box2D's broad
// phase does within its one tree; shape A of a pair is the one earlier in that order.
struct Box2DWorld::PairQuery {
  Box2DWorld* world;
  int32 layer, proxy;  // the moved one
  int32 other_layer;   // the tree searched
  const b2DynamicTree* other_tree;
  bool QueryCallback(int32 other) {
    if (other_layer == layer && other == proxy) return true;
    const bool other_first = other_layer != layer ? other_layer < layer : other < proxy;
    if (!other_first && other_tree->WasMoved(other)) return true;
    const ShapeId mine = shape_of_proxy(world->trees_[layer]->GetUserData(proxy));
    const ShapeId theirs = shape_of_proxy(other_tree->GetUserData(other));
    if (other_first)
      world->add_pair(theirs, mine);
    else
      world->add_pair(mine, theirs);
    return true;
  }
};

void Box2DWorld::find_new_pairs() {
  for (const Moved& m : moved_) {
    if (m.proxy == b2_nullNode) continue;
    const b2AABB& fat = trees_[m.layer]->GetFatAABB(m.proxy);
    for (uint32_t meets = tree_layers_ & ~ignore_[m.layer]; meets != 0; meets &= meets - 1) {
      const int32 other = std::countr_zero(meets);
      PairQuery query{this, m.layer, m.proxy, other, trees_[other].get()};
      trees_[other]->Query(&query, fat);
    }
  }
  for (const Moved& m : moved_)
    if (m.proxy != b2_nullNode) trees_[m.layer]->ClearMoved(m.proxy);
  moved_.clear();
}

// As Box2D's contact manager adds a pair, with the filter asked before the lookup.
void Box2DWorld::add_pair(ShapeId a, ShapeId b) {
  const Shape* sa = shapes_.get(a);
  const Shape* sb = shapes_.get(b);
  if (sa->body == sb->body || !may_meet(*sa, *sb)) return;
  if (pairs_.find(PairTable::key(a, b)) != kNoContact) return;
  // Box2D tests a box against a circle, never a circle against a box.
  if (!sa->is_box() && sb->is_box()) std::swap(a, b);
  create_contact(a, b);
}

bool Box2DWorld::may_meet(const Shape& a, const Shape& b) const {
  if (!a.is_trigger && !b.is_trigger) return false;
  if (!bodies_.get(a.body)->has_rigidbody && !bodies_.get(b.body)->has_rigidbody) return false;
  return (ignore_[a.layer] >> b.layer & 1u) == 0;
}

// Only contacts with an awake side can change, and every refiltered contact has one (a refilter
// wakes its shape's body), so the walk goes through the awake bodies' contacts alone; a contact
// between two awake bodies is taken from its side 0.
void Box2DWorld::update_contacts() {
  for (BodyId id : awake_) {
    const Body* b = bodies_.get(id);
    if (!b) continue;
    for (ShapeId s : b->shapes) {
      for (uint32_t i = shapes_.get(s)->first_contact; i != kNoContact;) {
        const Contact& c = contacts_[i];
        const int side = c.shape[0] == s ? 0 : 1;
        const uint32_t next = c.next[side];
        if (side == 0 || !bodies_.get(shapes_.get(c.shape[0])->body)->awake) update_contact(i);
        i = next;
      }
    }
  }
}

// A contact of a refiltered shape that may no longer meet goes; one whose fat boxes parted goes;
// the rest learn whether their shapes overlap.
void Box2DWorld::update_contact(uint32_t i) {
  Contact& c = contacts_[i];
  const Shape& a = *shapes_.get(c.shape[0]);
  const Shape& b = *shapes_.get(c.shape[1]);
  if (c.refilter) {
    if (!may_meet(a, b)) {
      destroy_contact(i);
      return;
    }
    c.refilter = false;
  }
  if (!b2TestOverlap(trees_[a.layer]->GetFatAABB(a.proxy), trees_[b.layer]->GetFatAABB(b.proxy))) {
    destroy_contact(i);
    return;
  }
  const bool was = c.touching;
  c.touching = b2TestOverlap(&a.geometry(), 0, &b.geometry(), 0, bodies_.get(a.body)->xf,
                             bodies_.get(b.body)->xf);
  if (c.touching && !was) begins_.push_back({std::min(a.user, b.user), std::max(a.user, b.user)});
}

void Box2DWorld::create_contact(ShapeId a, ShapeId b) {
  uint32_t i = static_cast<uint32_t>(contacts_.size());
  if (free_contacts_.empty()) {
    contacts_.emplace_back();
  } else {
    i = free_contacts_.back();
    free_contacts_.pop_back();
  }
  Contact& c = contacts_[i];
  c = {};
  c.shape = {a, b};
  c.live = true;
  link(i, 0);
  link(i, 1);
  pairs_.insert(PairTable::key(a, b), i);
}

void Box2DWorld::destroy_contact(uint32_t i) {
  Contact& c = contacts_[i];
  unlink(i, 0);
  unlink(i, 1);
  pairs_.erase(PairTable::key(c.shape[0], c.shape[1]));
  c.live = false;
  free_contacts_.push_back(i);
}

void Box2DWorld::destroy_contacts(ShapeId s) {
  const Shape& shape = *shapes_.get(s);
  while (shape.first_contact != kNoContact) destroy_contact(shape.first_contact);
}

// Each shape's contacts form a list threaded through the contacts, side by side.
void Box2DWorld::link(uint32_t i, int side) {
  Contact& c = contacts_[i];
  Shape& s = *shapes_.get(c.shape[side]);
  c.prev[side] = kNoContact;
  c.next[side] = s.first_contact;
  if (s.first_contact != kNoContact) {
    Contact& n = contacts_[s.first_contact];
    n.prev[n.shape[0] == c.shape[side] ? 0 : 1] = i;
  }
  s.first_contact = i;
}

void Box2DWorld::unlink(uint32_t i, int side) {
  const Contact& c = contacts_[i];
  const ShapeId id = c.shape[side];
  auto side_in = [id](const Contact& o) { return o.shape[0] == id ? 0 : 1; };
  if (c.prev[side] == kNoContact) {
    shapes_.get(id)->first_contact = c.next[side];
  } else {
    Contact& p = contacts_[c.prev[side]];
    p.next[side_in(p)] = c.next[side];
  }
  if (c.next[side] != kNoContact) {
    Contact& n = contacts_[c.next[side]];
    n.prev[side_in(n)] = c.prev[side];
  }
}

// Its contacts ask the filter again at the next step, and its pairs are searched again.
void Box2DWorld::refilter(ShapeId id, Shape& s) {
  for (uint32_t i = s.first_contact; i != kNoContact;) {
    Contact& c = contacts_[i];
    c.refilter = true;
    i = c.next[c.shape[0] == id ? 0 : 1];
  }
  if (s.proxy != b2_nullNode) buffer_move(s.layer, s.proxy);
}

}  // namespace lk
