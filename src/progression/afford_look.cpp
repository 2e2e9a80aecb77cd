#include "progression/afford_look.h"

#include "platform/ui.h"
#include "progression/settings.h"

namespace lk {

void AffordLook::on_update() {
  if (price <= 0) return;
  Image* image = get_component<Image>();
  if (!image) return;
  const Sprite& look = Settings::myCurrency >= price ? affordable : unaffordable;
  if (look && image->sprite.asset != look.asset) image->sprite = look;
}

void register_afford_look(Registry& r) {
  r.add<AffordLook>("AffordLook")
      .field("price", &AffordLook::price)
      .field("affordable", &AffordLook::affordable)
      .field("unaffordable", &AffordLook::unaffordable);
}

}  // namespace lk
