#pragma once
// A health label's box at each step it may rise to, kept from frame to frame: units walk every
// frame, but below their root a label and its canvas seldom change. The label's object and its
// ancestors are watched (GameObject::watch) and the rect transforms up to its canvas are compared
// with those the boxes were found with; while only the root has moved, a kept box is
// box_at(the root's new position), exactly as box_of would find it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "combat/text_popup.h"
#include "platform/handle.h"

namespace lk {

class LabelStepBoxes {
 public:
  static constexpr int kSteps = 16;

  // What box_of(e, o, out) answers, for `o` whose rect transform stands at its `step`.
  bool find(Engine& e, const GameObject& o, int step, WorldBox& out);

 private:
  static constexpr std::size_t kKeptChain = 8;  // deeper labels are found afresh every time
  struct RectFields {
    Vec2 anchoredPosition, size, anchorMin, anchorMax, pivot;
  };
  struct Level {
    const GameObject* object = nullptr;
    const RectTransform* rect = nullptr;
    RectFields fields{};
    bool laid_out = false;
  };
  struct Step {
    bool known = false;
    Vec2 at{}, size{};  // the label's rect transform then
    BoxBeforeRoot kept;
  };

  bool current(const GameObject& o) const;
  bool canvas_same() const;
  void keep_chain(Engine& e, const GameObject& o);
  bool usable(const Step& s, const RectTransform& r) const;

  std::array<Level, kKeptChain> chain_{};
  std::size_t depth_ = 0;   // 0: nothing kept
  std::size_t canvas_ = 0;  // the level of the label's canvas
  Ref<Canvas> canvas_ref_;
  Vec2 reference_size_{};
  uint64_t found_at_ = 0;  // Engine::watched_moves() when the chain was kept
  std::array<Step, kSteps> steps_{};
};

}  // namespace lk
