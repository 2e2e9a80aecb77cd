/*
 * Finds a label's world box at a given step, reusing earlier results while only the root has
 * moved. find first checks the kept chain of ancestors and rebuilds it if stale, then tries the
 * step's entry, and otherwise measures with box_of and stores the result. The chain check must
 * come first, because a stored step holds a bare pointer to the root.
 */
#include "combat/label_step_boxes.h"

#include <cstring>

#include "platform/engine.h"

namespace lk {

namespace {
template <class T>
bool bytes_equal(const T& a, const T& b) {
  // Compares bits, not values: 0 and -0 count as different, which costs only a fresh measurement.
  return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

bool LabelStepBoxes::find(Engine& e, const GameObject& o, int step, WorldBox& out) {
  const RectTransform* r = o.rect_transform();
  // Steps outside 0 to 15, or an object without a rect transform, bypass the cache and leave it
  // untouched.
  if (step < 0 || step >= kSteps || !r) return box_of(e, o, out);
  if (!current(o)) keep_chain(e, o);
  Step& s = steps_[static_cast<std::size_t>(step)];
  if (usable(s, *r)) {
    out = s.kept.box_at(s.kept.root->local_position());
    return true;
  }
  BoxBeforeRoot kept;
  if (!box_of(e, o, out, &kept)) return false;
  // The box is right either way, but it is stored only if its root tops the kept chain, which is
  // what current vouches for.
  if (depth_ == 0 || kept.root != chain_[depth_ - 1].object) return true;
  s = {true, r->anchoredPosition, r->size, kept};
  return true;
}

// An object that has not changed still has the parent it had, so the walk up stays on live
// objects; a change anywhere below the root marks the root too.
bool LabelStepBoxes::current(const GameObject& o) const {
  if (depth_ == 0 || chain_[0].object != &o) return false;
  // Stops short of the root, whose movement is expected: with a depth of 4, levels 0 to 2 are
  // checked.
  for (std::size_t k = 0; k + 1 < depth_; ++k)
    if (chain_[k].object->changed_at() > found_at_) return false;
  for (std::size_t k = 0; k <= canvas_; ++k) {
    const Level& l = chain_[k];
    if (l.object->rect_transform() != l.rect || l.object->laid_out() != l.laid_out) return false;
    if (!l.rect) continue;
    RectFields now{l.rect->anchoredPosition, l.rect->size, l.rect->anchorMin, l.rect->anchorMax,
                   l.rect->pivot};
    // The label's own place and size are each step's.
    if (k == 0) now.anchoredPosition = l.fields.anchoredPosition, now.size = l.fields.size;
    if (!bytes_equal(now, l.fields)) return false;
  }
  return canvas_same();
}

bool LabelStepBoxes::canvas_same() const {
  const Canvas* c = canvas_ref_.get();
  return c && !c->overlay() && bytes_equal(c->referenceSize, reference_size_);
}

// depth_ is zeroed first and set last, so an early return, as for a ninth level, leaves nothing
// kept. Steps are forgotten because they were measured under the old chain.
void LabelStepBoxes::keep_chain(Engine& e, const GameObject& o) {
  depth_ = 0;
  for (Step& s : steps_) s.known = false;
  UiFrame f;
  if (!e.ui().frame_of(o, f)) return;
  std::size_t n = 0;
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (n == kKeptChain) return;
    const_cast<GameObject*>(p)->watch(GameObject::kWatchFrame);
    Level& l = chain_[n];
    l = {p, p->rect_transform(), {}, p->laid_out()};
    if (l.rect)
      l.fields = {l.rect->anchoredPosition, l.rect->size, l.rect->anchorMin, l.rect->anchorMax,
                  l.rect->pivot};
    if (p == f.canvas_object) canvas_ = n;
    ++n;
  }
  canvas_ref_ = Ref<Canvas>(const_cast<Canvas*>(f.canvas));
  reference_size_ = f.canvas->referenceSize;
  found_at_ = e.watched_moves();
  depth_ = n;
}

// Kept for this place and size, and the root has only moved since.
bool LabelStepBoxes::usable(const Step& s, const RectTransform& r) const {
  if (!s.known || !bytes_equal(s.at, r.anchoredPosition) || !bytes_equal(s.size, r.size))
    return false;
  const GameObject& root = *s.kept.root;
  // box_at is given only a new position, so a root that was turned, scaled or given a parent needs
  // a new measurement.
  return !root.parent() && !root.laid_out() &&
         bytes_equal(root.local_rotation(), s.kept.rotation) &&
         bytes_equal(root.local_scale(), s.kept.scale);
}

}  // namespace lk
