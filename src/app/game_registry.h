#pragma once
#include "platform/registry.h"

namespace lk {
// Every engine component and game behaviour, registered once per process.
const Registry& game_registry();
// Tests add their own behaviour classes here before the first engine is made.
Registry& game_registry_for_extension();
}  // namespace lk
