#include "combat/combat_types.h"

namespace lk {

void register_combat_types(Registry& registry) { (void)registry; }

}  // namespace lk
