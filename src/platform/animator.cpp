/*
 * Connects a controller asset to a game object. The setters and getters pass through to an
 * AnimatorRuntime, and advance() steps it, shows its current frame on the SpriteRenderer and then
 * sends the events that came due as messages.
 */
#include "platform/animator.h"

#include "platform/camera.h"
#include "platform/content.h"
#include "platform/engine.h"

namespace lk {

// Created on first use, so a trigger set before the first advance() is kept. It is built once; a
// later change of controller.asset does not replace it.
AnimatorRuntime* Animator::runtime() {
  if (!runtime_ && controller.asset) runtime_ = std::make_unique<AnimatorRuntime>(controller.asset);
  return runtime_.get();
}

void Animator::set_trigger(std::string_view n) {
  if (auto* r = runtime()) r->set_trigger(n);
}
void Animator::reset_trigger(std::string_view n) {
  if (auto* r = runtime()) r->reset_trigger(n);
}
void Animator::set_bool(std::string_view n, bool v) {
  if (auto* r = runtime()) r->set_bool(n, v);
}
void Animator::set_float(std::string_view n, float v) {
  if (auto* r = runtime()) r->set_float(n, v);
}
bool Animator::get_bool(std::string_view n) {
  auto* r = runtime();
  return r && r->get_bool(n);
}
float Animator::get_float(std::string_view n) {
  auto* r = runtime();
  return r ? r->get_float(n) : 0;
}
bool Animator::trigger_set(std::string_view n) {
  auto* r = runtime();
  return r && r->trigger_set(n);
}

void Animator::advance(float dt) {
  AnimatorRuntime* r = runtime();
  if (!r || !is_active_and_enabled()) return;
  fired_.clear();
  r->advance(dt, fired_);
  const std::string* frame = r->current_frame();
  // Compares addresses, not text, so the sprite is looked up only when the runtime moves to
  // another frame entry.
  if (frame && frame != shown_frame_) {
    shown_frame_ = frame;
    if (auto* sr = game_object().get_component<SpriteRenderer>())
      if (const SpriteAsset* a = engine().content().sprite(*frame)) sr->sprite = {a};
  }
  for (const std::string* call : fired_) {
    // Checked before each message, because a handler may disable this object and the remaining
    // events must then not be sent.
    if (!is_active_and_enabled()) break;
    engine().send_message(game_object(), *call);
  }
}

}  // namespace lk
