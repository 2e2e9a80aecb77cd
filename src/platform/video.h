#pragma once
// Window, input, offscreen rendering and sound output. Backend-neutral: the SDL implementation
// lives in platform/backend/sdl and nothing here names an SDL type.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/math.h"

namespace lk {

class Log;

struct InputFrame {  // what happened since the previous poll
  // Key names that went down: "Escape" (the Android back key maps to it), "Space", "Return",
  // "F11", "A".."Z", "0".."9", "Left", "Right", "Up", "Down"; other keys by their usual name.
  std::vector<std::string> keys_down;
  bool pointer_pressed = false;  // left mouse button went down
  bool pointer_released = false;
  bool pointer_held = false;
  Vec2 pointer;  // in logical screen pixels (the draw list's width/height), origin top left
  bool quit_requested = false;  // window closed
  // Fingers (each its own pointer, numbered from 1 while down) and changes of the window's focus,
  // visibility and size, in the order they came.
  std::vector<ScriptEvent> events;
};

// Has SDL take its big blocks (pictures, their copies) with their pages in place; first thing,
// before any other SDL call, else nothing changes.
void use_prefaulted_big_blocks();

class Window {
 public:
  // Opens a resizable, high-DPI aware window of the logical size; nullptr with a logged reason
  // when no display can be opened, or only one that nobody sees (SDL's offscreen and dummy
  // drivers, unless SDL_VIDEODRIVER names them). The big ones of `pictures` are decoded while
  // it opens, for its first frame.
  static std::unique_ptr<Window> open(const std::string& title, int logical_width,
                                      int logical_height, Log& log,
                                      const std::vector<std::string>& pictures = {});
  virtual ~Window() = default;
  // Clears and fills `out`; F11 toggles fullscreen internally (and is still reported).
  virtual void poll(InputFrame& out) = 0;
  // Draws and presents (vsync where the driver honours it). A list of another size changes the
  // logical size (drawn scaled to the window, letterboxed).
  virtual void present(const DrawList& list) = 0;
  // Decodes ahead, on the calling thread (any thread), those of `picture_files` that would take
  // long to decode when first drawn.
  virtual void prepare(const std::vector<std::string>& /*picture_files*/) {}
  // The same for a load without a worker thread, called once a frame on the main thread with
  // the files and the first one not yet prepared: takes a frame's share from there and returns
  // how many it took (0 while it waits for the current scene to let go of what it hides).
  virtual std::size_t prepare_some(const std::vector<std::string>& picture_files,
                                   std::size_t first) {
    return picture_files.size() - first;
  }
  // A coming scene's first frame as it will most likely look (its world sprites; see
  // EngineConfig::prepare_first_frame): its big pictures' copies may be made ahead.
  virtual void prepare_first_frame(const DrawList& /*list*/) {}
  // The display's refresh rate in Hz, 0 when it cannot be known.
  virtual double refresh_hz() const { return 0; }
};

struct RenderCacheStats {
  std::size_t sprites = 0;   // images loaded (failed loads included)
  std::size_t labels = 0;    // rasterised texts
  std::size_t variants = 0;  // baked scaled/turned/mirrored/tinted copies
  std::size_t variant_bytes = 0;
};

// Draws draw lists with the software renderer into memory, keeping its image and text caches
// from one draw to the next. Needs no display.
class SoftwareCanvas {
 public:
  static std::unique_ptr<SoftwareCanvas> create(int width, int height, Log& log);
  virtual ~SoftwareCanvas() = default;
  // A list of another size resizes the canvas (and drops the caches).
  virtual void draw(const DrawList& list) = 0;
  virtual bool save_png(const std::string& path) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Channels 0..1; frames are opaque (alpha 1), outside the canvas is transparent black.
  virtual Color pixel(int x, int y) const = 0;
  virtual RenderCacheStats cache_stats() const = 0;
};

// Renders a draw list with SDL's software renderer into a PNG file of list.width x list.height.
// Needs no display at all. Returns false (with a logged error) on failure.
bool render_png(const DrawList& list, const std::string& path, Log& log);

class AudioOutput {
 public:
  // nullptr with exactly one warning when no audio device can be opened (not an error).
  static std::unique_ptr<AudioOutput> open(Log& log);
  virtual ~AudioOutput() = default;
  // One channel per voice: a play on a busy voice restarts it.
  virtual void play(int voice, const std::string& wav_path, float volume, bool loop) = 0;
  virtual void stop(int voice) = 0;
  // The voice will not be played again: it stops, and its channel may serve a later voice.
  virtual void release_voice(int voice) { stop(voice); }
  virtual void set_master(float gain) = 0;  // 0..1, applied to every voice
  virtual bool is_playing(int /*voice*/) const { return false; }
  // Holds every voice, music included, where it is; a voice started while held starts held.
  virtual void set_paused(bool /*paused*/) {}
  // Frees the clips loaded for playing whose files are not in `kept` and that are not sounding
  // now: a scene that no longer plays them need not hold them. A freed clip loads again when
  // next played.
  virtual void release_except(const std::vector<std::string>& /*kept*/) {}
};

// Opens the sound device on a thread of its own, so that the first frames need not wait for it
// (a device can take a tenth of a second to open, or to fail). Destroying it waits for the
// thread. The log must outlive the output taken.
class AudioOpening {
 public:
  static std::unique_ptr<AudioOpening> start(Log& log);
  virtual ~AudioOpening() = default;
  virtual bool finished() const = 0;
  // Once finished: the output, nullptr when there is no sound. Once only.
  virtual std::unique_ptr<AudioOutput> take() = 0;
};

}  // namespace lk
