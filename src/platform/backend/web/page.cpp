// The page's side of the browser build (platform/page.h): runs driven by the browser's animation
// frames, the end screen between runs, and the few things the page's script asks of the game
// (page_pre.js holds that script's half).
#include "platform/page.h"

#include <SDL.h>
#include <emscripten.h>

#include <utility>

namespace lk::page {
namespace {

// A headless run draws nothing: each animation frame runs as many of its frames as fit in this.
constexpr double kHeadlessSliceMs = 10;

struct Player {
  std::function<std::unique_ptr<Run>()> start;
  std::unique_ptr<Run> run;
  std::string last_state, last_recording;  // of the run that ended last
  std::string answer;                      // what the page asked for last, kept until it asks again
};

Player& player() {
  static Player p;
  return p;
}

// clang-format off
EM_JS(void, tell_run_ended, (int code), {
  if (Module.lanekeepEnded) Module.lanekeepEnded(code);
});
// A run has started: the end screen may start another.
EM_JS(void, tell_playing, (), {
  Module.lanekeepPlaying = true;
});
EM_JS(int, page_is_phone, (), {
  return Module.lanekeepPhone ? 1 : 0;
});
EM_JS(void, tell_store_saved, (), {
  if (Module.lanekeepStoreSaved) Module.lanekeepStoreSaved();
});
// clang-format on

void end_run() {
  Player& p = player();
  p.last_state = p.run->state();
  p.last_recording = p.run->recording();
  const int code = p.run->finish();
  p.run.reset();
  emscripten_cancel_main_loop();
  tell_run_ended(code);
}

void frame() {
  Player& p = player();
  if (!p.run) return;
  const double until = emscripten_get_now() + kHeadlessSliceMs;
  do {
    p.run->step();
  } while (p.run->headless() && !p.run->done() && emscripten_get_now() < until);
  if (p.run->done()) end_run();
}

void begin() {
  Player& p = player();
  p.run = p.start();
  if (!p.run) {
    tell_run_ended(2);
    return;
  }
  tell_playing();
  emscripten_set_main_loop(frame, 0, false);
}

const char* answer(std::string text) {
  player().answer = std::move(text);
  return player().answer.c_str();
}

}  // namespace

Facts facts() {
  Facts f;
  f.phone_screen = page_is_phone() != 0;
  f.paced = true;
  f.store_saved = [] { tell_store_saved(); };
  return f;
}

void play(std::function<std::unique_ptr<Run>()> start) {
  player().start = std::move(start);
  begin();
}

}  // namespace lk::page

// What the page's script calls (page_pre.js).
extern "C" {

// A new run after the last one ended (the end screen's tap).
EMSCRIPTEN_KEEPALIVE void lk_page_again() {
  lk::page::Player& p = lk::page::player();
  if (p.start && !p.run) lk::page::begin();
}

// One frame now, outside the animation frames: a page being hidden gets none, yet the game must
// see that it was (the battle pauses, the music stops).
EMSCRIPTEN_KEEPALIVE void lk_page_frame() {
  lk::page::frame();
}

// The state dump of the run, or of the last one once it ended.
EMSCRIPTEN_KEEPALIVE const char* lk_page_state() {
  lk::page::Player& p = lk::page::player();
  return lk::page::answer(p.run ? p.run->state() : p.last_state);
}

// The recording so far (--record), "" without one.
EMSCRIPTEN_KEEPALIVE const char* lk_page_recording() {
  lk::page::Player& p = lk::page::player();
  return lk::page::answer(p.run ? p.run->recording() : p.last_recording);
}

// The phone's back gesture: the back key, which the game reads as Escape.
EMSCRIPTEN_KEEPALIVE void lk_page_back() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_AC_BACK;
  e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}
}
