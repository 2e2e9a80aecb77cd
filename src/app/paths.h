#pragma once
// What a script can click or slide in the scene (--paths), written as --input events name it.
#include <string>
#include <vector>

namespace lk {

class Engine;

// "click PATH" for every button, "slide PATH" for every slider a pointer can reach now (on the
// screen, not under a panel), in creation order; a button that ignores clicks says so after its
// path.
std::vector<std::string> interactable_paths(Engine& engine);

}  // namespace lk
