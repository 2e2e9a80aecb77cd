#include "app/runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/bot.h"
#include "app/dump.h"
#include "app/game_registry.h"
#include "app/invariants.h"
#include "app/paths.h"
#include "app/picture_group.h"
#include "app/recording.h"
#include "battle/game_speed.h"
#include "platform/audio.h"
#include "platform/content_error.h"
#include "platform/content_json.h"
#include "platform/engine.h"
#include "platform/frame_pacer.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/video.h"

namespace lk {

namespace {

// The JSON file an option names; either failure is printed, naming the option.
bool read_json(const char* option, const std::string& path, nlohmann::json& out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "lanekeep: %s %s: cannot read the file\n", option, path.c_str());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = parse_content_json(ss.str(), path);
    return true;
  } catch (const ContentError& ex) {
    std::fprintf(stderr, "lanekeep: %s\n", ex.what());
  }
  return false;
}

// A recording fixes the run: the options it sets replace the command line's.
bool load_replay(const Options& given, Options& o, std::unique_ptr<ReplayDriver>& replay) {
  nlohmann::json doc;
  if (!read_json("--replay", *given.replay, doc)) return false;
  try {
    Recording r = recording_from_json(doc, *given.replay);
    o.headless = true;
    o.seed = r.seed;
    o.width = r.width;
    o.height = r.height;
    o.scene = r.scene;
    o.level = r.level;
    o.assets = r.assets;
    o.ads = r.ads;
    o.dt = r.dt;
    o.frames = r.frames;
    o.prefs = ":memory:";
    replay = std::make_unique<ReplayDriver>(std::move(r));
    return true;
  } catch (const ContentError& ex) {
    std::fprintf(stderr, "lanekeep: %s\n", ex.what());
  }
  return false;
}

Recording recording_start(const Options& o, const EngineConfig& cfg) {
  Recording r;
  r.seed = cfg.seed;
  r.width = cfg.screen_width;
  r.height = cfg.screen_height;
  r.scene = o.scene;
  r.level = o.level;
  r.assets = o.assets;
  r.ads = cfg.ads_outcome;
  r.advert_countdown = cfg.advert_countdown.value_or(!cfg.headless);
  r.dt = o.dt;
  return r;
}

bool write_recording(const Recording& r, const std::string& path) {
  std::ofstream out(path);
  out << recording_to_json(r).dump(1) << "\n";
  if (out) return true;
  std::fprintf(stderr, "lanekeep: --record %s: cannot write the file\n", path.c_str());
  return false;
}

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double cpu_ms() {
  return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// What --timings prints: start-up and the frames after it, in milliseconds.
struct Timings {
  Clock::time_point start = Clock::now();
  double first_frame = 0;
  double longest = 0;  // one frame's work, its wait for the display's pace left out
  double cpu_after_first = 0;

  void frame_done(int64_t frame, Clock::time_point began) {
    auto now = Clock::now();
    if (frame == 1) {
      first_frame = ms_between(start, now);
      cpu_after_first = cpu_ms();
      return;
    }
    longest = std::max(longest, ms_between(began, now));
  }

  void print(int64_t frames) const {
    std::printf("first frame ms: %.2f\n", first_frame);
    std::printf("longest frame ms: %.2f\n", longest);
    if (frames > 1)
      std::printf("cpu ms per frame: %.2f\n",
                  (cpu_ms() - cpu_after_first) / static_cast<double>(frames - 1));
    std::printf("frames: %lld\n", static_cast<long long>(frames));
  }
};

void sleep_for_seconds(double s) {
  if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

}  // namespace

int run_game(const Options& given) {
  if (given.help) {
    std::fputs(usage(), stdout);
    return 0;
  }
  Options o = given;
  std::unique_ptr<ReplayDriver> replay;
  if (given.replay && !load_replay(given, o, replay)) return 2;
  Timings timings;
  try {
    check_paths(o);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "lanekeep: %s\n", e.what());
    return 2;
  }
  EngineConfig cfg;
  cfg.log_info = o.verbose;
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.assets_root = o.assets.value_or(LK_DEFAULT_ASSETS);
  cfg.screen_width = o.width;
  cfg.screen_height = o.height;
  cfg.ads_outcome = o.ads;
  cfg.seed = o.seed.value_or(static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));

  Log boot_log;
  boot_log.echo = o.verbose;  // a failure is told once below
  boot_log.echo_info = true;
  std::unique_ptr<Window> window;
  if (!o.headless) {
    window = Window::open("lanekeep", o.width, o.height, boot_log);
    if (!window) {
      std::string why = boot_log.lines().empty() ? "no display" : boot_log.lines().back().text;
      std::fprintf(stderr, "lanekeep: %s; running headless\n", why.c_str());
    }
  }
  cfg.headless = !window;
  if (window) {
    cfg.prepare_pictures = [w = window.get()](const std::vector<std::string>& files) {
      w->prepare(files);
    };
    cfg.prepare_some_pictures = [w = window.get()](const std::vector<std::string>& files,
                                                   std::size_t first) {
      return w->prepare_some(files, first);
    };
  }
  if (replay) cfg.advert_countdown = replay->recording().advert_countdown;
  // The sound device opens beside the content load and the first frames instead of before them.
  // Its log outlives the engine that will own the output.
  Log audio_log;
  audio_log.echo_info = o.verbose;
  std::unique_ptr<AudioOpening> audio_opening;
  if (window) audio_opening = AudioOpening::start(audio_log);
  cfg.prefs_path =
      o.prefs ? *o.prefs : (cfg.headless ? std::string(":memory:") : PrefStore::default_path());

  std::unique_ptr<Engine> engine;
  try {
    engine = std::make_unique<Engine>(game_registry(), cfg);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "lanekeep: %s\n", e.what());
    return 2;
  }
  Engine& e = *engine;
  for (const PrefPreset& p : o.pref_presets) {
    if (p.is_float)
      e.prefs().set_float(p.key, p.f);
    else
      e.prefs().set_int(p.key, p.i);
  }
  if (o.input) {
    nlohmann::json doc;
    if (!read_json("--input", *o.input, doc)) return 2;
    try {
      e.input().load_script(input_events(doc), *o.input);
    } catch (const ContentError& ex) {
      std::fprintf(stderr, "lanekeep: %s\n", ex.what());
      return 2;
    }
  }
  std::unique_ptr<Bot> bot;
  // The random player is watched: what it breaks goes to stderr as it happens.
  std::unique_ptr<InvariantChecker> checker;
  size_t reported = 0;
  if (o.bot == "monkey") checker = std::make_unique<InvariantChecker>(cfg.seed);
  if (o.bot) {
    std::string why;
    bot = make_bot(*o.bot, why);
    if (!bot) {
      std::fprintf(stderr, "lanekeep: --bot: %s\n", why.c_str());
      return 2;
    }
  }
  if (replay) {
    try {
      replay->prepare(e);
    } catch (const ContentError& ex) {
      std::fprintf(stderr, "lanekeep: --replay %s\n", ex.what());
      return 2;
    }
  }
  std::unique_ptr<Recorder> recorder;
  if (o.record) recorder = std::make_unique<Recorder>(e, recording_start(o, cfg));
  try {
    if (o.scene)
      e.start(*o.scene);
    else
      e.start(o.level.value_or(0));
  } catch (const ContentError& ex) {
    std::fprintf(stderr, "lanekeep: %s\n", ex.what());
    return 2;
  }

  int64_t limit = -1;
  if (o.frames) limit = *o.frames;
  if (o.seconds) limit = static_cast<int64_t>(std::ceil(*o.seconds / o.dt - 1e-9));
  if (limit < 0 && cfg.headless) limit = 600;  // ten seconds of a headless run by default

  DrawList list;
  auto last = Clock::now();
  FramePacer pacer(window ? window->refresh_hz() : 0);
  PictureGroup picture;
  bool present = true;
  if (window)
    e.render = [&] {
      if (!present) return;
      build_draw_list(e, list);
      window->present(list);
    };
  int64_t frames = 0;
  float dt = static_cast<float>(o.dt);
  try {
    while ((limit < 0 || frames < limit) && !e.quit_requested()) {
      auto began = Clock::now();
      if (audio_opening && audio_opening->finished()) {
        e.audio().set_output(audio_opening->take());
        audio_opening.reset();
      }
      if (window) {
        if (picture.polls()) {
          InputFrame in;
          window->poll(in);
          if (in.quit_requested) e.quit();
          e.input().feed(in.keys_down,
                         {in.pointer, in.pointer_pressed, in.pointer_released, in.pointer_held});
          dt = std::chrono::duration<float>(began - last).count();
          last = began;
        }  // later frames of a picture get no new input and keep its frame time
        present = picture.advance(speed::current(e));
      }
      if (bot) {
        bot->before_frame(e);
        if (bot->finished(e)) e.quit();
      }
      if (replay) dt = replay->before_frame(e, e.frame() + 1);
      if (recorder) recorder->before_frame(dt);
      e.run_frame(dt);
      ++frames;
      if (checker) {
        checker->check(e);
        for (; reported < checker->violations().size(); ++reported) {
          const Violation& v = checker->violations()[reported];
          std::fprintf(stderr, "lanekeep: frame %llu: %s broken: %s\n",
                       static_cast<unsigned long long>(v.frame), v.invariant.c_str(),
                       v.detail.c_str());
        }
      }
      timings.frame_done(frames, began);
      if (window && present)
        sleep_for_seconds(pacer.wait_after(
            std::chrono::duration<double>(Clock::now().time_since_epoch()).count()));
    }
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "lanekeep: internal error: %s\n", ex.what());
    // The recording of a failed run is the one worth sending.
    if (recorder) write_recording(recorder->finish(frames), *o.record);
    return 1;
  }

  int code = 0;
  if (recorder && !write_recording(recorder->finish(frames), *o.record)) code = 1;
  if (o.screenshot) {
    build_draw_list(e, list);
    if (!render_png(list, *o.screenshot, e.log())) code = 1;
  }
  if (o.dump) {
    std::ofstream out(*o.dump);
    out << make_dump(e).dump(1) << "\n";
    if (!out) {
      std::fprintf(stderr, "lanekeep: --dump %s: cannot write the file\n", o.dump->c_str());
      code = 1;
    }
  }
  if (o.paths)
    for (const std::string& p : interactable_paths(e)) std::printf("%s\n", p.c_str());
  if (o.timings) timings.print(frames);
  if (o.verbose)
    std::fprintf(stderr, "lanekeep: ran %lld frames (%.2f s of game time) of scene %s%s%s\n",
                 static_cast<long long>(frames), e.time(), e.scene_name().c_str(),
                 cfg.headless ? " headless" : " in a window", e.quit_requested() ? ", quit" : "");
  return code;
}

}  // namespace lk
