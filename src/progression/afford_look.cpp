/*
 * Each update works out a cost, from the fixed price or a unit's next reduction, and swaps the
 * image's sprite according to whether the menu's copy of the balance covers it.
 */
#include "progression/afford_look.h"

#include "platform/ui.h"
#include "progression/settings.h"

namespace lk {

void AffordLook::on_update() {
  int64_t cost = price;
  if (!reduction.empty()) {
    const Settings* settings = Settings::Instance();
    cost = settings ? settings->reduction_price(reduction) : 0;
  }
  // Without a Settings instance a reduction costs 0, so the picture stays as it is.
  if (cost <= 0) return;
  Image* image = get_component<Image>();
  if (!image) return;
  const Sprite& look = Settings::myCurrency >= cost ? affordable : unaffordable;
  if (look && image->sprite.asset != look.asset) image->sprite = look;
}

void register_afford_look(Registry& r) {
  r.add<AffordLook>("AffordLook")
      .field("price", &AffordLook::price)
      .field("reduction", &AffordLook::reduction)
      .field("affordable", &AffordLook::affordable)
      .field("unaffordable", &AffordLook::unaffordable);
}

}  // namespace lk
