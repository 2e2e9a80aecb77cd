#include "app/paths.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace lk {

namespace {

// A pointer reaches an element through a raycast image of its own or below it on an overlay
// canvas (health bars drawn in the world take none).
bool takes_pointer(const UiSystem& ui, const GameObject& o) {
  if (!o.active_in_hierarchy()) return false;
  if (const Image* img = o.get_component<Image>(); img && img->enabled() && img->raycastTarget) {
    UiFrame f;
    if (ui.frame_of(o, f) && f.canvas && f.canvas->overlay()) return true;
  }
  for (const GameObject* child : o.children())
    if (takes_pointer(ui, *child)) return true;
  return false;
}

}  // namespace

std::vector<std::string> interactable_paths(Engine& e) {
  std::vector<std::string> out;
  for (GameObject* o : e.objects()) {
    if (o->is_template() || !o->active_in_hierarchy() || o->destroying()) continue;
    const Button* b = o->get_component<Button>();
    const Slider* s = o->get_component<Slider>();
    if (!((b && b->enabled()) || (s && s->enabled())) || !takes_pointer(e.ui(), *o)) continue;
    if (b && b->enabled())
      out.push_back(std::string("click ") + o->path() +
                    (b->interactable ? "" : "  (not interactable now)"));
    else
      out.push_back(std::string("slide ") + o->path());
  }
  return out;
}

}  // namespace lk
