#pragma once
// The health numbers over the tower and the player's units stay readable in a crowd (a full
// tower, units meeting the same enemy): each label's rect is sized to its number at the largest
// text size, so the number follows the player's text size instead of shrinking back, and a label
// that would cover one placed before it (the tower's first, then units in the order they came)
// rises by whole steps until it covers none. Runs after every unit has moved and shown its
// health.
#include <vector>

#include "combat/label_step_boxes.h"
#include "combat/text_popup.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lk {

class HealthLabels : public Behaviour {
 public:
  // A label still covering another this many steps up is left out for the frame.
  static constexpr int kMaxSteps = 12;

  void on_update() override;

 private:
  // Where a label sits above its bar as its template laid it out.
  struct Home {
    Ref<Text> label;
    Vec2 position;
    LabelStepBoxes boxes;
  };
  Home& home_of(Text& label);
  void place(Text& label, Home& home, std::vector<WorldBox>& taken);

  std::vector<Home> homes_;
  std::vector<WorldBox> taken_;  // this frame's placed labels, kept to reuse its memory
};

void register_health_labels(Registry& r);

}  // namespace lk
