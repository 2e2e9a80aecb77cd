#include "battle/battle_types.h"

namespace lk {

void register_battle_types(Registry& registry) { (void)registry; }

}  // namespace lk
