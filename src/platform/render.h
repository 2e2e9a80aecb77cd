#pragma once
// Turns the live scene into a draw list: sprites and world-space canvases by sorting order, then
// overlay canvases by their order.
#include "platform/draw_list.h"

namespace lk {

class Engine;

void build_draw_list(Engine& engine, DrawList& out);

}  // namespace lk
