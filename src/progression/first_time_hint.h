#pragma once
// First-time hints of a fresh profile, each shown once and kept in "hintsSeen" (one bit each):
// the first battle points at the archer button until a unit is deployed, and after the first
// win the menu points at the Market until it is opened.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lk {

class FirstTimeHint : public Behaviour {
 public:
  static constexpr const char* kKey = "hintsSeen";
  enum : int32_t { kDeploy = 1, kMarket = 2 };

  int32_t hint = 0;        // kDeploy or kMarket
  Ref<GameObject> visual;  // the pointer, hidden unless the hint is due
  Ref<GameObject> until;   // kMarket: the page whose opening ends the hint

  void on_start() override;
  void on_update() override;

 private:
  bool seen() const;
  bool due() const;
  bool done() const;
  bool shown_ = false;
  Vec2 rest_;
};

void register_first_time_hint(Registry& r);

}  // namespace lk
