#pragma once
#include "platform/registry.h"

namespace lk {
// Registers this folder's behaviours: fields, operations, class-wide fields, execution order.
void register_battle_types(Registry& registry);
}  // namespace lk
