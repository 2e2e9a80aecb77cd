#include "combat/taken_boxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "combat/enemy_health.h"
#include "combat/player_health.h"

namespace lk {

namespace {
// As find_all lists it.
bool listed(const Behaviour& b) {
  return !b.state().destroying && b.game_object().active_in_hierarchy();
}
bool shows(const Text* t) {
  return t && t->is_active_and_enabled() && !t->game_object().destroying() && !t->text.empty() &&
         t->color.a > 0;
}
bool has_nan(const WorldBox& b) {
  return std::isnan(b.x0) || std::isnan(b.y0) || std::isnan(b.x1) || std::isnan(b.y1);
}

template <class T>
uint64_t version_of(const Engine& e) {
  const TypeInfo* t = type_of<T>();
  return t ? e.instances_version(*t) : 0;
}

const Text* text_of(const FloatingText& t) {
  return t.txt.get();
}
const Text* text_of(const playerHealth& h) {
  return h.PlayerHealth.get();
}
const Text* text_of(const EnemyHealth& h) {
  return h.enemyHealth.get();
}
}  // namespace

// Each version only grows, so their sum changes whenever one does.
uint64_t TakenBoxes::lists_version() const {
  return version_of<TextPopupPlayer>(engine_) + version_of<TextPopup>(engine_) +
         version_of<TextPopupArrow>(engine_) + version_of<TextPopupArrowEnemy>(engine_) +
         version_of<playerHealth>(engine_) + version_of<EnemyHealth>(engine_);
}

bool TakenBoxes::current() const {
  return built_ && relaid_.empty() && moves_ == engine_.watched_moves() &&
         lists_ == lists_version();
}

void TakenBoxes::refresh() {
  if (current()) return;
  const uint64_t lists = lists_version();
  const bool moves_changed = moves_ != engine_.watched_moves();
  if (!built_) {
    rebuild();
  } else {
    // New members only read the lists; a class that lost members, or a watched change (a label
    // may go with its object), sends every member to be checked before any is read.
    const bool lost = lists != lists_ && add_new();
    if (lost || moves_changed)
      for (uint32_t i = 0; i < members_.size(); ++i)
        if (members_[i].live) check(i, lost, moves_changed);
    // (One dropped since it was told of is no longer live; one whose label went waits for a
    // check.)
    for (uint32_t i : relaid_)
      if (members_[i].live && label_of(members_[i])) find_box(i);
    if (live_ > grid_.room()) rebuild();
  }
  relaid_.clear();
  built_ = true;
  moves_ = engine_.watched_moves();
  lists_ = lists;
}

// The grid's cells about one box across: the median size, so a few huge boxes do not coarsen it.
void TakenBoxes::rebuild() {
  members_.clear();
  free_.clear();
  by_slot_.clear();
  live_ = 0;
  newest_.fill(0);
  seen_.fill(0);
  filing_ = false;  // until the cells are sized
  add_new();
  filing_ = true;
  scratch_.clear();
  for (const Member& m : members_)
    if (m.placed && std::isfinite(m.box.x1 - m.box.x0) && std::isfinite(m.box.y1 - m.box.y0))
      scratch_.push_back(std::max(m.box.x1 - m.box.x0, m.box.y1 - m.box.y0));
  double cell = 1;
  if (!scratch_.empty()) {
    auto mid = scratch_.begin() + static_cast<std::ptrdiff_t>(scratch_.size() / 2);
    std::nth_element(scratch_.begin(), mid, scratch_.end());
    if (*mid > 0) cell = *mid;
  }
  grid_.reset(cell, 2 * members_.size());
  for (uint32_t i = 0; i < members_.size(); ++i)
    if (members_[i].placed) grid_.put(i, members_[i].box);
  ++rebuilds_;
}

bool TakenBoxes::add_new() {
  // Each class is looked at, whatever the others say.
  bool lost = add_class<TextPopupPlayer>(0);
  lost = add_class<TextPopup>(1) || lost;
  lost = add_class<TextPopupArrow>(2) || lost;
  lost = add_class<TextPopupArrowEnemy>(3) || lost;
  lost = add_class<playerHealth>(4) || lost;
  return add_class<EnemyHealth>(5) || lost;
}

// A class's list keeps creation order, so the instances made since the last look end it, after
// those that are left of the ones seen then. True when some of those are gone.
template <class T>
bool TakenBoxes::add_class(std::size_t c) {
  const TypeInfo* t = type_of<T>();
  if (!t) return false;
  const std::vector<Behaviour*>& list = engine_.instances(*t);
  std::size_t first = list.size();
  while (first > 0 && (!list[first - 1] || list[first - 1]->state().seq > newest_[c])) --first;
  const bool lost = first != seen_[c];
  seen_[c] = list.size();
  for (std::size_t k = first; k < list.size(); ++k) {
    const Behaviour* b = list[k];
    if (!b) continue;
    newest_[c] = std::max(newest_[c], b->state().seq);
    if (const Text* text = text_of(*static_cast<const T*>(b))) add(*b, *text);
  }
  return lost;
}

void TakenBoxes::add(const Behaviour& owner, const Text& text) {
  uint32_t i = static_cast<uint32_t>(members_.size());
  if (free_.empty()) {
    members_.emplace_back();
  } else {
    i = free_.back();
    free_.pop_back();
  }
  Member& m = members_[i];
  m = {};
  m.owner_id = owner.handle_id();
  m.text_id = text.handle_id();
  m.owner = &owner;
  m.text = &text;
  m.live = true;
  ++live_;
  const uint32_t slot = owner.handle_id().index;
  if (slot >= by_slot_.size()) by_slot_.resize(slot + 1, 0);
  by_slot_[slot] = i + 1;
  find_box(i);
}

// Drops a member that is gone; finds its box again when its object or an ancestor changed, by
// its root's new position alone when nothing else did.
void TakenBoxes::check(uint32_t i, bool lost, bool moves_changed) {
  Member& m = members_[i];
  // An owner goes only with its class's list; a label with a watched change or with its own
  // object (read by handle only, until a check drops it).
  if ((lost && !m.owner_id.get()) || (moves_changed && !m.text_id.get())) {
    remove(i);
    return;
  }
  if (!moves_changed) return;
  // A change anywhere below the root marks the root too: an unchanged root, an unchanged chain.
  const auto* root = static_cast<const GameObject*>(m.root_id.get());
  if (root && !m.deep && root->changed_at() <= m.found_at) return;
  if (m.deep || m.depth == 0) {
    find_box(i);
    return;
  }
  // An object that has not changed still has the parent it had: the next one up is alive.
  const std::size_t top = m.depth - 1;
  std::size_t k = 0;
  while (k < top && m.chain[k]->changed_at() <= m.found_at) ++k;
  if (k < top) {
    find_box(i);
  } else if (m.chain[top]->changed_at() > m.found_at) {
    if (!only_root_moved(m)) {
      find_box(i);
      return;
    }
    m.box = m.kept.box_at(m.chain[top]->local_position());
    m.found_at = engine_.watched_moves();
    grid_.put(i, m.box);
  }
}

bool TakenBoxes::only_root_moved(const Member& m) const {
  const GameObject& root = *m.chain[m.depth - 1];
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  return m.placed && m.kept.root == &root && !root.parent() && !root.laid_out() &&
         same(root.local_rotation(), m.kept.rotation) && same(root.local_scale(), m.kept.scale);
}

void TakenBoxes::find_box(uint32_t i, const WorldBox* found, const BoxBeforeRoot* kept) {
  Member& m = members_[i];
  GameObject& o = m.text->game_object();
  m.depth = 0;
  m.deep = false;
  for (GameObject* p = &o; p; p = p->parent()) {
    p->watch(GameObject::kWatchFrame);
    if (m.depth < kKeptChain)
      m.chain[m.depth++] = p;
    else
      m.deep = true;
    m.root_id = p->handle_id();
  }
  if (found && kept) {
    m.box = *found;
    m.kept = *kept;
    m.placed = true;
  } else {
    m.placed = box_of(engine_, o, m.box, &m.kept);
    ++boxes_found_;
  }
  m.found_at = engine_.watched_moves();
  if (!filing_) return;
  if (m.placed)
    grid_.put(i, m.box);
  else
    grid_.remove(i);
}

void TakenBoxes::remove(uint32_t i) {
  Member& m = members_[i];
  grid_.remove(i);
  const uint32_t slot = m.owner_id.index;
  if (slot < by_slot_.size() && by_slot_[slot] == i + 1) by_slot_[slot] = 0;
  m.live = false;
  --live_;
  free_.push_back(i);
}

// A label's object may go alone, with no watched change and its owner still listed: until the
// next check drops its member, the label is asked for by its handle, never read through `text`.
const Text* TakenBoxes::label_of(const Member& m) {
  return static_cast<const Text*>(static_cast<const Behaviour*>(m.text_id.get()));
}

uint32_t TakenBoxes::member_of(const Behaviour& owner) const {
  const uint32_t slot = owner.handle_id().index;
  if (slot >= by_slot_.size() || by_slot_[slot] == 0) return UINT32_MAX;
  const uint32_t i = by_slot_[slot] - 1;
  return members_[i].live && members_[i].owner == &owner ? i : UINT32_MAX;
}

bool TakenBoxes::covers_any(const WorldBox& mine, const FloatingText& self) const {
  if (has_nan(mine)) return false;  // WorldBox::overlaps is false for any pair with a NaN
  const Behaviour* me = &self;
  return grid_.any(mine, [&](uint32_t i) {
    const Member& m = members_[i];
    return m.owner != me && listed(*m.owner) && shows(label_of(m));
  });
}

// A watched change marks the object and its ancestors; those ancestors' own boxes, and the boxes
// below them elsewhere, stay as found. A member whose root is marked is found again at the next
// check all the same, as it would be after any change of that root.
void TakenBoxes::changed_itself(const FloatingText& self, uint64_t before) {
  if (!built_ || moves_ != before || !self.game_object().children().empty()) return;
  moves_ = engine_.watched_moves();
  // A label on another object did not move with it.
  const uint32_t i = member_of(self);
  if (i == UINT32_MAX) return;
  if (const Text* t = label_of(members_[i]); t && &t->game_object() == &self.game_object())
    find_box(i);
}

void TakenBoxes::relaid(const Behaviour& owner) {
  if (!built_) return;  // the rebuild finds every box
  const uint32_t i = member_of(owner);
  if (i == UINT32_MAX) return;
  relaid_.push_back(i);
  // Told again and again with no question between: finding every box once is cheaper.
  if (relaid_.size() > members_.size()) {
    relaid_.clear();
    built_ = false;
  }
}

void TakenBoxes::moved(const FloatingText& self, const WorldBox* found, const BoxBeforeRoot* kept) {
  const uint32_t i = member_of(self);
  if (i == UINT32_MAX) return;
  // Labels below it moved with it, unseen; and between two refreshes nothing may be read.
  if (!current() || !self.game_object().children().empty()) {
    built_ = false;
    return;
  }
  const Text* t = label_of(members_[i]);
  if (!t) return;  // dropped at the next check
  if (&t->game_object() == &self.game_object())
    find_box(i, found, kept);
  else
    find_box(i);
}

}  // namespace lk
