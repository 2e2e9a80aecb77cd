#pragma once
// The empty marker on every player-side object (units and the tower); a unit's health disables
// it when the unit dies.
#include "platform/behaviour.h"

namespace lk {

class Player : public Behaviour {};

}  // namespace lk
