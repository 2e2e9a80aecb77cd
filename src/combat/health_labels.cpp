#include "combat/health_labels.h"

#include <algorithm>

#include "combat/player_health.h"
#include "combat/taken_boxes.h"
#include "combat/text_popup.h"
#include "menus/text_size_switch.h"
#include "platform/engine.h"
#include "shared/execution_order.h"

namespace lk {

namespace {

// Health numbers are digits and at most a minus sign; a bold digit is 0.7 of the font size
// wide, and a little room either side keeps hinting from shrinking the number. The room is for
// the largest text size, so the layout is the same at every size and only the drawing differs.
constexpr float kLargest = TextSizeSwitch::kLarge / 100.0f;
constexpr float kDigitWidth = 0.7f;
constexpr float kSideRoom = 0.3f;
constexpr float kLineHeight = 1.35f;
constexpr float kStepGap = 2;  // canvas units between stacked labels

bool covers_any(const WorldBox& box, const std::vector<WorldBox>& taken) {
  return std::any_of(taken.begin(), taken.end(),
                     [&](const WorldBox& b) { return box.overlaps(b); });
}

}  // namespace

HealthLabels::Home& HealthLabels::home_of(Text& label) {
  for (Home& h : homes_)
    if (h.label.get() == &label) return h;
  homes_.push_back({Ref<Text>(&label), label.game_object().rect_transform()->anchoredPosition, {}});
  return homes_.back();
}

void HealthLabels::place(Text& label, Home& home, std::vector<WorldBox>& taken) {
  RectTransform* r = label.game_object().rect_transform();
  const float em = label.fontSize * kLargest;
  r->size = {(static_cast<float>(label.text.size()) * kDigitWidth + kSideRoom) * em,
             kLineHeight * em};
  r->anchoredPosition = home.position;
  WorldBox box;
  for (int step = 0; step <= kMaxSteps; ++step) {
    if (!home.boxes.find(engine(), label.game_object(), step, box)) return;
    if (!covers_any(box, taken)) {
      taken.push_back(box);
      if (!label.enabled()) label.set_enabled(true);
      return;
    }
    r->anchoredPosition.y += r->size.y + kStepGap;
  }
  r->anchoredPosition = home.position;
  label.set_enabled(false);
}

void HealthLabels::on_update() {
  std::erase_if(homes_, [](const Home& h) { return !h.label; });
  taken_.clear();
  for (playerHealth* h : engine().find_all<playerHealth>()) {
    Text* label = h->PlayerHealth.get();
    if (!label || label->text.empty() || label->color.a <= 0) continue;
    GameObject& o = label->game_object();
    if (!o.active_in_hierarchy() || o.destroying() || !o.rect_transform()) continue;
    const RectTransform& r = *o.rect_transform();
    const Vec2 size = r.size, at = r.anchoredPosition;
    place(*label, home_of(*label), taken_);
    // The damage texts' boxes see no rect written; they are told of a label laid out anew.
    if (!(r.size == size && r.anchoredPosition == at)) TakenBoxes::of(engine()).relaid(*h);
  }
}

void register_health_labels(Registry& r) {
  r.add<HealthLabels>("HealthLabels").order(order::HealthLabels);
}

}  // namespace lk
