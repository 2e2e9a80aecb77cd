#include "progression/progression_types.h"

namespace lk {

void register_progression_types(Registry& registry) { (void)registry; }

}  // namespace lk
