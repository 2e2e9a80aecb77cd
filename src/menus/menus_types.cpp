#include "menus/menus_types.h"

namespace lk {

void register_menus_types(Registry& registry) { (void)registry; }

}  // namespace lk
