#include "platform/backend/sdl/renderer_choice.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/backend/sdl/sdl_common.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lk::sdl {

namespace {

// A variable set to an empty string counts as unset.
bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

bool env_true(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0;
}

#ifdef __EMSCRIPTEN__
// clang-format off
// The browser's WebGL renderer by its real name (a throw-away canvas's, so that the game's own
// canvas keeps the choice of its kind of context), "" without WebGL.
EM_JS(void, webgl_renderer, (char* out, int size), {
  var name = "";
  try {
    var gl = document.createElement("canvas").getContext("webgl");
    if (gl) {
      var info = gl.getExtension("WEBGL_debug_renderer_info");
      name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
      var lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
    }
  } catch (e) {
    name = "";
  }
  stringToUTF8(name, out, size);
});
// clang-format on
#endif

// Looks for the device nodes a GPU driver makes; without one, GL is a software rasteriser. In
// the browser, WebGL drawn by the CPU (a browser without a GPU) counts as none.
bool gpu_device() {
#ifdef __EMSCRIPTEN__
  char name[256] = "";
  webgl_renderer(name, sizeof name);
  return name[0] != '\0' && !is_software_gl(name);
#elif defined(__linux__) && !defined(__ANDROID__)
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists("/dev/nvidiactl", ec)) return true;
  for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// The GL renderer string of the current context, "" when the renderer is not GL.
std::string gl_renderer_name(const SDL_RendererInfo& info) {
  // The prefix also covers SDL's "opengles" and "opengles2".
  if (std::strncmp(info.name, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Looks up the driver's index by name, as SDL_CreateRenderer takes an index. Null means the driver
// is not in this SDL build or could not be created.
SDL_Renderer* create_named(SDL_Window* window, const std::string& name) {
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || name != info.name) continue;
    Uint32 flags = name == "software" ? SDL_RENDERER_SOFTWARE
                                      : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    return SDL_CreateRenderer(window, i, flags);
  }
  return nullptr;
}

}  // namespace

DisplayFacts display_facts() {
  DisplayFacts f;
  if (const char* forced = SDL_GetHint(SDL_HINT_VIDEODRIVER)) f.forced_driver = forced;
#if defined(__linux__) && !defined(__ANDROID__)
  f.needs_display_env = true;
#else
  f.needs_display_env = false;
#endif
  f.x11 = env_set("DISPLAY");
  f.wayland = env_set("WAYLAND_DISPLAY");
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    if (const char* name = SDL_GetVideoDriver(i)) f.drivers.emplace_back(name);
  return f;
}

// `software` is written only on success; when the result is null it keeps the caller's value.
SDL_Renderer* create_renderer(SDL_Window* window, Log& log, bool& software) {
  RendererFacts f;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0) f.drivers.emplace_back(info.name);
  }
  if (const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) f.forced = forced;
  f.gpu_device = gpu_device();
  f.software_gl_forced = env_true("LIBGL_ALWAYS_SOFTWARE");
  const char* video = SDL_GetCurrentVideoDriver();
  f.shows_windows = video && shows_windows(video);

  std::string chosen = choose_renderer(f);
  SDL_Renderer* renderer = chosen.empty() ? nullptr : create_named(window, chosen);
  // If "software" itself was chosen and failed, a second try would be the same call, so it is
  // skipped.
  if (!renderer && chosen != "software") {
    log.info("drawing in software (" + error_text() + ")");
    renderer = create_named(window, "software");
  }
  if (!renderer) return nullptr;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // A GPU node can still lead to a software GL (a virtual X server, a missing driver).
  std::string gl = gl_renderer_name(info);
  // A renderer forced by the hint is kept even when its GL runs in software.
  if (f.forced.empty() && !gl.empty() && is_software_gl(gl)) {
    log.info("OpenGL is a software rasteriser (" + gl + "); drawing with SDL's software renderer");
    // SDL allows one renderer per window, so the old one must go before the new one is created.
    SDL_DestroyRenderer(renderer);
    renderer = create_named(window, "software");
    if (!renderer) return nullptr;
    SDL_GetRendererInfo(renderer, &info);
  }
  software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
  log.info(std::string("renderer: ") + info.name);
  return renderer;
}

}  // namespace lk::sdl
