#pragma once
// The machine's facts for the display and renderer choices (platform/device_choice.h), read
// from SDL and the system, and the renderer made from them.
#include <SDL.h>

#include "platform/device_choice.h"

namespace lk {
class Log;
}

namespace lk::sdl {

// Before SDL's video is initialised.
DisplayFacts display_facts();
// A renderer for the window, or nullptr. `software` tells whether SDL's software renderer draws.
SDL_Renderer* create_renderer(SDL_Window* window, Log& log, bool& software);

}  // namespace lk::sdl
