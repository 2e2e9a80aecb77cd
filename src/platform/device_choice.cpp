/*
 * Picks video, render and audio drivers purely from the facts and lists passed in, without asking
 * the system itself. An empty string means something different in each function: no obstacle to a
 * window, no driver list to impose, or no renderer available.
 */
#include "platform/device_choice.h"

#include <algorithm>
#include <cctype>

namespace lk {

namespace {

bool contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool shows_windows(std::string_view video_driver) {
  // A name not listed here counts as showing windows.
  return video_driver != "offscreen" && video_driver != "dummy" && video_driver != "evdev";
}

std::string no_display_reason(const DisplayFacts& f) {
  if (!f.forced_driver.empty()) return "";  // the user asked for that driver: try it
  bool any = std::any_of(f.drivers.begin(), f.drivers.end(),
                         [](const std::string& d) { return shows_windows(d); });
  if (!any) return "no video driver that shows a window";
  // Either flag is enough to go on.
  if (f.needs_display_env && !f.x11 && !f.wayland) return "DISPLAY and WAYLAND_DISPLAY are unset";
  return "";
}

std::string video_drivers_to_try(const DisplayFacts& f) {
  if (!f.forced_driver.empty() || !f.needs_display_env) return "";
  std::string out;
  // Keeps the order of f.drivers: "wayland" before "x11" there, with both flags set, gives
  // "wayland,x11".
  for (const std::string& d : f.drivers)
    if ((d == "x11" && f.x11) || (d == "wayland" && f.wayland)) out += (out.empty() ? "" : ",") + d;
  return out;
}

std::string choose_renderer(const RendererFacts& f) {
  // A forced name absent from the list is passed over, and the automatic choice below decides.
  if (!f.forced.empty() && contains(f.drivers, f.forced)) return f.forced;
  bool software_only = !f.gpu_device || f.software_gl_forced || !f.shows_windows;
  if (software_only && contains(f.drivers, "software")) return "software";
  // Also reached when software rendering was preferred but is not in the list.
  for (const std::string& d : f.drivers)
    if (d != "software") return d;
  return contains(f.drivers, "software") ? "software" : "";
}

bool is_software_gl(std::string_view gl_renderer) {
  // Lowercased because the names below are matched as lowercase substrings, so "SwiftShader" is
  // found inside a longer text.
  std::string r = lower(gl_renderer);
  for (const char* soft :
       {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr", "swiftshader"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}

std::vector<std::string> quiet_audio_drivers(const std::vector<std::string>& drivers,
                                             bool sound_card) {
  std::vector<std::string> out;
  for (const std::string& d : drivers) {
    if (d == "disk" || d == "dummy") continue;
    // Without a sound card just the two sound servers stay, as they can play to something other
    // than local hardware; the result may be empty.
    if (sound_card || d == "pulseaudio" || d == "pipewire") out.push_back(d);
  }
  return out;
}

}  // namespace lk
