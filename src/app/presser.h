#pragma once
// Presses buttons the way a pointer would: only where the button is the one under the pointer,
// as a click at its centre in the next frame. The built-in players and the soak run act
// through it.
#include <string>
#include <string_view>

#include "platform/math.h"

namespace lk {

class Button;
class Engine;

class Presser {
 public:
  explicit Presser(Engine& e) : e_(e) {}

  // The button for `op` (with `arg` when given) that a press at its centre would reach, or null.
  // A panel that has just opened (or an advert on screen) is waited out, as a person would.
  Button* reachable(std::string_view op, const int* arg = nullptr);
  // A shown button that would take a press but for a panel that has just opened or an advert on
  // screen: a person waits for it before looking for the next thing to press.
  bool settling();
  // A button calling `op` on an active object, interactable or not.
  bool any_shown(std::string_view op);
  bool press(std::string_view op, const int* arg = nullptr);
  bool press_object(Button& b);
  void key(const std::string& name);

 private:
  void click(Button& b);
  Button* under(Vec2 at);
  Engine& e_;
};

}  // namespace lk
