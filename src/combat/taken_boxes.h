#pragma once
// What a damage text must not cover: the other damage texts and every health label shown. Their
// world boxes are kept in a grid of cells (BoxGrid), so that a text compares its own box only
// with the boxes near it; the answer is the one a walk over every box would give.
//
// Each member's object and all its ancestors are watched (GameObject::watch), so a box is found
// again only when one of them changed since it was found; members come and go with the lists of
// their classes. Whether a box counts (its label shown, its behaviour listed by find_all) is
// judged at each question. A text that moves its own label (its rise and its lift, which no
// watch sees) tells the boxes at once. Nothing else moves the rect transform of a member or of
// its ancestors but the health labels' layout (HealthLabels), which tells the boxes of each label
// it lays out anew; and the labels' references stay as loaded.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "combat/box_grid.h"
#include "combat/text_popup.h"
#include "platform/engine.h"

namespace lk {

class TakenBoxes {
 public:
  explicit TakenBoxes(Engine& engine) : engine_(engine) {}
  static TakenBoxes& of(Engine& engine) { return engine.cache<TakenBoxes>(); }

  // Brings the boxes up to date.
  void refresh();
  // After refresh(), with only `self` moved since: whether `mine` overlaps the box of a shown
  // damage text other than `self` or of a shown health label.
  bool covers_any(const WorldBox& mine, const FloatingText& self) const;
  // `self` has moved its label: its box again; `found` and `kept`, when given, are those box_of
  // gives for its object as it stands.
  void moved(const FloatingText& self, const WorldBox* found = nullptr,
             const BoxBeforeRoot* kept = nullptr);

  // `self` changed the transform of its own object (which has no children), and no other watched
  // change happened since the count was `before`: when the boxes were current then, they are
  // again once its own box is found again, with no member checked for changes.
  void changed_itself(const FloatingText& self, uint64_t before);

  // The label `owner` shows was laid out anew (its rect written): its box is found again at the
  // next refresh.
  void relaid(const Behaviour& owner);

  // How often every box was found afresh, and how many boxes were found in all.
  std::size_t rebuilds() const { return rebuilds_; }
  std::size_t boxes_found() const { return boxes_found_; }

 private:
  static constexpr std::size_t kKeptChain = 6;  // deeper members are found again at every change
  static constexpr std::size_t kClasses = 6;
  // What a check for changes reads comes first, in one cache line (every member is checked
  // at each change; most stop there).
  struct alignas(64) Member {
    HandleId owner_id, text_id, root_id;
    uint64_t found_at = 0;  // Engine::watched_moves() then
    bool live = false;
    bool placed = false;  // box_of answered
    bool deep = false;
    uint8_t depth = 0;
    std::array<const GameObject*, kKeptChain> chain{};  // the label's object and its ancestors
    const Behaviour* owner = nullptr;  // the damage text or the health that shows the label
    const Text* text = nullptr;
    WorldBox box{};
    BoxBeforeRoot kept;
  };

  bool current() const;
  uint64_t lists_version() const;
  void rebuild();
  bool add_new();
  template <class T>
  bool add_class(std::size_t c);
  void add(const Behaviour& owner, const Text& text);
  void check(uint32_t i, bool lost, bool moves_changed);
  void find_box(uint32_t i, const WorldBox* found = nullptr, const BoxBeforeRoot* kept = nullptr);
  bool only_root_moved(const Member& m) const;
  void remove(uint32_t i);
  uint32_t member_of(const Behaviour& owner) const;
  static const Text* label_of(const Member& m);

  Engine& engine_;
  bool built_ = false;
  bool filing_ = true;
  uint64_t moves_ = 0, lists_ = 0;
  std::size_t rebuilds_ = 0, boxes_found_ = 0, live_ = 0;
  std::array<uint64_t, kClasses> newest_{};   // the newest instance seen, by Behaviour seq
  std::array<std::size_t, kClasses> seen_{};  // the length of the list then
  std::vector<Member> members_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> by_slot_;  // member + 1, by its owner's handle slot
  std::vector<uint32_t> relaid_;   // members whose label was laid out since the last refresh
  std::vector<float> scratch_;
  BoxGrid grid_;
};

}  // namespace lk
