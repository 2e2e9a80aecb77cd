#pragma once
// Whether the game gets a window a person can see, and which renderer draws it, decided from
// plain facts about the machine so the choices can be tested without a display.
#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct DisplayFacts {
  std::string forced_driver;         // the video driver the user named (SDL_VIDEODRIVER), or ""
  bool needs_display_env = true;     // desktop Unix: a window needs DISPLAY or WAYLAND_DISPLAY
  bool x11 = false;                  // DISPLAY is set
  bool wayland = false;              // WAYLAND_DISPLAY is set
  std::vector<std::string> drivers;  // video drivers the library offers
};

// "" when a window may be tried; otherwise why not, as one short phrase.
std::string no_display_reason(const DisplayFacts& facts);
// The video drivers to try, comma-separated in the library's order, when the display variables
// tell: those of the variables that are set, so that a dead X display does not send the library
// probing a Wayland socket that was never there (and printing about it). "" lets the library
// choose.
std::string video_drivers_to_try(const DisplayFacts& facts);
// offscreen and dummy drivers accept a window but show it to nobody.
bool shows_windows(std::string_view video_driver);

struct RendererFacts {
  std::vector<std::string> drivers;  // render drivers in the library's order of preference
  std::string forced;                // the render driver the user named (SDL_RENDER_DRIVER), or ""
  bool gpu_device = false;           // a GPU device node exists
  bool software_gl_forced = false;   // LIBGL_ALWAYS_SOFTWARE asks the GL library for software
  bool shows_windows = true;         // the video driver shows windows (see shows_windows)
};

// The render driver to create: a name from facts.drivers, or "" when none fits. Without a GPU
// every OpenGL driver is a software rasteriser, far slower than the library's own software
// renderer, so that one is taken.
std::string choose_renderer(const RendererFacts& facts);
// True for the GL_RENDERER strings of software rasterisers (llvmpipe, softpipe, swrast, a
// browser's SwiftShader...).
bool is_software_gl(std::string_view gl_renderer);

// The sound drivers worth trying, in the library's order. Without a sound card only a sound
// server can play: ALSA, and sndio and OSS over it, would only fail, printing their
// configuration errors to stderr on the way. The file and silent drivers ("disk", "dummy") are
// never taken unless asked for by name.
std::vector<std::string> quiet_audio_drivers(const std::vector<std::string>& drivers,
                                             bool sound_card);

}  // namespace lk
