#include "app/paths.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace lk {

namespace {

// A pointer reaches an element when a press where a script would press it (its centre) lands
// on the screen and is routed to it, not to a panel drawn over it.
bool reachable(Engine& e, const GameObject& o, const Behaviour& control) {
  Vec2 at;
  if (!e.ui().screen_center(o, at)) return false;
  const auto& cfg = e.config();
  if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(cfg.screen_width) ||
      at.y >= static_cast<float>(cfg.screen_height))
    return false;
  return e.ui().control_at(at) == &control;
}

}  // namespace

std::vector<std::string> interactable_paths(Engine& e) {
  std::vector<std::string> out;
  for (GameObject* o : e.objects()) {
    if (o->is_template() || !o->active_in_hierarchy() || o->destroying()) continue;
    const Button* b = o->get_component<Button>();
    const Slider* s = o->get_component<Slider>();
    if (b && b->enabled() && reachable(e, *o, *b))
      out.push_back(std::string("click ") + o->path() +
                    (b->interactable ? "" : "  (not interactable now)"));
    else if (!(b && b->enabled()) && s && s->enabled() && reachable(e, *o, *s))
      out.push_back(std::string("slide ") + o->path());
  }
  return out;
}

}  // namespace lk
