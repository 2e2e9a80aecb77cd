/*
 * Finds buttons by the operation they are bound to and queues input events for the next frame.
 * Both reachable and press_object require that the button takes clicks, has a screen centre and is
 * what `under` finds there; `click` then names it by its object path. A true result means the
 * event was queued, not that the button has acted.
 */
#include "app/presser.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lk {

namespace {

// A button whose click bindings call `op` (with `arg` when given).
bool calls(const Button& b, std::string_view op, const int* arg) {
  for (const Binding& bind : b.onClick)
    if (bind.op && bind.op->name == op && (!arg || bind.arg.i == *arg)) return true;
  return false;
}

}  // namespace

Button* Presser::reachable(std::string_view op, const int* arg) {
  for (Button* b : e_.find_all<Button>()) {
    if (!calls(*b, op, arg) || !e_.ui().takes_click(*b)) continue;
    Vec2 at;
    if (!e_.ui().screen_center(b->game_object(), at)) continue;
    // A button covered at its centre by something else is passed over, and the search goes on to
    // others with the same operation.
    if (under(at) == b) return b;
  }
  return nullptr;
}

bool Presser::settling() {
  // Passes over buttons that are hidden, disabled or have a closed gate, since waiting is for
  // those held back by takes_click alone.
  for (Button* b : e_.find_all<Button>())
    if (b->interactable && b->is_active_and_enabled() && b->gate_open() && !e_.ui().takes_click(*b))
      return true;
  return false;
}

bool Presser::any_shown(std::string_view op) {
  for (Button* b : e_.find_all<Button>())
    if (b->is_active_and_enabled() && calls(*b, op, nullptr)) return true;
  return false;
}

bool Presser::press(std::string_view op, const int* arg) {
  Button* b = reachable(op, arg);
  if (b) click(*b);
  return b != nullptr;
}

bool Presser::press_object(Button& b) {
  Vec2 at;
  if (!e_.ui().takes_click(b) || !e_.ui().screen_center(b.game_object(), at) || under(at) != &b)
    return false;
  click(b);
  return true;
}

void Presser::key(const std::string& name) {
  ScriptEvent ev;
  ev.frame = e_.frame() + 1;
  ev.kind = ScriptEvent::Kind::Key;
  ev.key = name;
  e_.input().add_event(ev);
}

void Presser::click(Button& b) {
  ScriptEvent ev;
  ev.frame = e_.frame() + 1;
  ev.kind = ScriptEvent::Kind::Click;
  ev.path = b.game_object().path();
  e_.input().add_event(ev);
}

Button* Presser::under(Vec2 at) {
  Image* img = e_.ui().hit(at);
  // The image hit may be a child of the button, such as its label, so the search climbs to the
  // nearest button above it.
  for (GameObject* o = img ? &img->game_object() : nullptr; o; o = o->parent())
    if (auto* b = o->get_component<Button>()) return b;
  return nullptr;
}

}  // namespace lk
