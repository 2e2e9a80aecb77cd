#include "app/paths.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace lk {

std::vector<std::string> interactable_paths(Engine& e) {
  std::vector<std::string> out;
  for (GameObject* o : e.objects()) {
    if (o->is_template() || !o->active_in_hierarchy() || o->destroying()) continue;
    if (const Button* b = o->get_component<Button>(); b && b->enabled())
      out.push_back(std::string("click ") + o->path() + (b->interactable ? "" : "  (not interactable now)"));
    if (const Slider* s = o->get_component<Slider>(); s && s->enabled())
      out.push_back(std::string("slide ") + o->path());
  }
  return out;
}

}  // namespace lk
