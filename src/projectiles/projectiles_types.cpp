#include "projectiles/projectiles_types.h"

namespace lk {

void register_projectiles_types(Registry& registry) { (void)registry; }

}  // namespace lk
