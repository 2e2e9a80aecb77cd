#pragma once
// Turns the live scene into a draw list: sprites and world-space canvases by sorting order, then
// overlay canvases by their order.
#include <vector>

#include "platform/draw_list.h"

namespace lk {

class Engine;
class GameObject;

void build_draw_list(Engine& engine, DrawList& out);
// The world sprites of a scene built aside (`roots`, no hook run yet) as its own camera would
// show them: what its first frame will most likely draw of them.
void build_scene_draw_list(Engine& engine, const std::vector<GameObject*>& roots, DrawList& out);

}  // namespace lk
