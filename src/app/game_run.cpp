#include "app/game_run.h"

#include <cmath>
#include <cstdio>
#include <future>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/bot.h"
#include "app/dump.h"
#include "app/game_registry.h"
#include "app/invariants.h"
#include "app/paths.h"
#include "app/recording.h"
#include "app/script_file.h"
#include "app/start_pictures.h"
#include "app/waited_prefs.h"
#include "battle/game_speed.h"
#include "platform/audio.h"
#include "platform/content_error.h"
#include "platform/file_write.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/threads.h"
#include "platform/video.h"

namespace lk {

namespace {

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

// An output file an option names; a failure is printed, naming the option and the file.
bool write_output(const char* option, const std::string& path, const std::string& text) {
  const std::optional<std::string> failed = write_whole_file(path, text);
  if (!failed) return true;
  std::fprintf(stderr, "lanekeep: %s %s: cannot write the file (%s)\n", option, path.c_str(),
               failed->c_str());
  return false;
}

bool write_recording(const Recording& r, const std::string& path) {
  return write_output("--record", path, recording_to_json(r).dump(1) + "\n");
}

[[noreturn]] void past_the_end(const char* option, const Recording& r, const std::string& asked) {
  throw RunRefused(std::string(option) + ": the recording has " + std::to_string(r.frames) +
                   " frames, asked for " + asked);
}

// The frames a replay runs: the recording's, or as many of them as --frames or --seconds ask.
int64_t replay_length(const Options& given, const Recording& r) {
  if (given.frames) {
    if (*given.frames > r.frames) past_the_end("--frames", r, std::to_string(*given.frames));
    return *given.frames;
  }
  if (!given.seconds) return r.frames;
  // In a double first: seconds over a recording's short frame time can pass any integer.
  const double frames = std::ceil(*given.seconds / r.dt - 1e-9);
  if (frames > static_cast<double>(r.frames)) {
    std::ostringstream asked;
    asked << std::fixed << std::setprecision(0) << frames;
    past_the_end("--seconds", r, asked.str());
  }
  return static_cast<int64_t>(frames);
}

void sleep_for_seconds(double s) {
  if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

}  // namespace

std::unique_ptr<GameRun> GameRun::start(const Options& options, const page::Facts& place) {
  try {
    return std::unique_ptr<GameRun>(new GameRun(options, place));
  } catch (const RunRefused& e) {
    std::fprintf(stderr, "lanekeep: %s\n", e.what());
  } catch (const ContentError& e) {
    std::fprintf(stderr, "lanekeep: %s\n", e.what());
  }
  return nullptr;
}

GameRun::GameRun(const Options& given, const page::Facts& place) : o_(given), paced_(place.paced) {
  if (given.replay) load_replay(given);
  timings_ = RunTimings{};
  memory_log_ = MemoryLog(given.memory_log.value_or(""));
  try {
    check_paths(o_);
  } catch (const std::invalid_argument& e) {
    throw RunRefused(e.what());
  }
  cfg_.log_info = o_.verbose;
  cfg_.fallback_root = LK_DEFAULT_ASSETS;
  cfg_.assets_root = o_.assets.value_or(LK_DEFAULT_ASSETS);
  cfg_.screen_width = o_.width;
  cfg_.screen_height = o_.height;
  cfg_.ads_outcome = o_.ads;
  cfg_.seed = o_.seed.value_or(static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff));
  cfg_.phone_screen = place.phone_screen;
  cfg_.prefs_saved = place.store_saved;
  audio_log_.echo_info = o_.verbose;
  if (!o_.headless && kThreads)
    build_while_window_opens();
  else
    build_in_turn();
  Engine& e = *engine_;
  if (o_.frames) limit_ = *o_.frames;
  if (o_.seconds) limit_ = static_cast<int64_t>(std::ceil(*o_.seconds / o_.dt - 1e-9));
  if (limit_ < 0 && cfg_.headless) limit_ = 600;  // ten seconds of a headless run by default
  last_ = Clock::now();
  pacer_.emplace(window_ ? window_->refresh_hz() : 0);
  if (window_)
    e.render = [this] {
      if (!present_) return;
      build_draw_list(*engine_, list_);
      window_->present(list_);
    };
  dt_ = static_cast<float>(o_.dt);
}

GameRun::~GameRun() = default;

// A recording fixes the run: the options it sets replace the command line's.
void GameRun::load_replay(const Options& given) {
  ScriptFile file = read_script_file("--replay", *given.replay);
  Recording r = recording_from_json(file.doc, *given.replay);
  o_.headless = true;
  o_.seed = r.seed;
  o_.width = r.width;
  o_.height = r.height;
  o_.scene = r.scene;
  o_.level = r.level;
  o_.assets = r.assets;
  o_.ads = r.ads;
  o_.dt = r.dt;
  o_.frames = replay_length(given, r);
  o_.seconds.reset();
  o_.prefs = ":memory:";
  replay_ = std::make_unique<ReplayDriver>(std::move(r), std::move(file.events));
}

void GameRun::open_window() {
  boot_log_.echo = o_.verbose;  // a failure is told once below
  boot_log_.echo_info = true;
  // The menu's big pictures are decoded while the window opens; another start scene's come
  // with it.
  const bool menu = !o_.scene && !o_.level;
  window_ = Window::open(
      "lanekeep", o_.width, o_.height, boot_log_,
      menu ? start_pictures(cfg_.assets_root, cfg_.fallback_root) : std::vector<std::string>{});
  if (window_) return;
  std::string why = boot_log_.lines().empty() ? "no display" : boot_log_.lines().back().text;
  std::fprintf(stderr, "lanekeep: %s; running headless\n", why.c_str());
}

// What the engine is told of the window. Its hooks look the window up when called, so that
// the engine can be built before the window is there.
void GameRun::configure(bool windowed) {
  cfg_.headless = !windowed;
  if (windowed) {
    cfg_.prepare_pictures = [this](const std::vector<std::string>& files) {
      if (Window* w = shown_.load()) w->prepare(files);
    };
    cfg_.prepare_some_pictures = [this](const std::vector<std::string>& files, std::size_t first) {
      Window* w = shown_.load();
      return w ? w->prepare_some(files, first) : files.size() - first;
    };
    cfg_.prepare_first_frame = [this](const DrawList& list) {
      if (Window* w = shown_.load()) w->prepare_first_frame(list);
    };
  } else {
    cfg_.prepare_pictures = nullptr;
    cfg_.prepare_some_pictures = nullptr;
    cfg_.prepare_first_frame = nullptr;
  }
  if (replay_) cfg_.advert_countdown = replay_->recording().advert_countdown;
  cfg_.prefs_path =
      o_.prefs ? *o_.prefs : (cfg_.headless ? std::string(":memory:") : PrefStore::default_path());
}

void GameRun::build_in_turn() {
  if (!o_.headless) open_window();
  configure(window_ != nullptr);
  shown_ = window_.get();
  build_engine();
}

// The engine, its content and its first scene are built on a thread while the window opens,
// which takes about as long. Their log lines are told once the window is there, in the order
// they would have come; should no window open, all is built again for a run without one.
void GameRun::build_while_window_opens() {
  configure(true);
  std::promise<std::string> store;
  // A store on disk waits for the verdict; a throw-away one is the same either way.
  if (cfg_.prefs_path != ":memory:") waited_store_ = store.get_future().share();
  std::exception_ptr failed;
  std::thread builder([this, &failed] {
    try {
      build_engine(/*echo=*/false);
    } catch (...) {
      failed = std::current_exception();
    }
  });
  try {
    open_window();
  } catch (...) {
    store.set_value(":memory:");
    builder.join();
    throw;
  }
  // A run without a window plays on a throw-away store: the player's is not even made.
  store.set_value(window_ ? cfg_.prefs_path : std::string(":memory:"));
  builder.join();
  waited_store_.reset();
  if (!window_) {
    drop_engine();
    configure(false);
    build_engine();
    return;
  }
  if (failed) std::rethrow_exception(failed);
  shown_ = window_.get();
  Log& log = engine_->log();
  log.echo = cfg_.log_echo;
  if (log.echo) log.echo_kept();
}

void GameRun::build_engine(bool echo) {
  make_engine(echo);
  prepare_engine();
  if (o_.scene)
    engine_->start(*o_.scene);
  else
    engine_->start(o_.level.value_or(0));
}

void GameRun::drop_engine() {
  recorder_.reset();
  bot_.reset();
  checker_.reset();
  engine_.reset();
}

void GameRun::make_engine(bool echo) {
  EngineConfig cfg = cfg_;
  cfg.log_echo = cfg_.log_echo && echo;
  if (waited_store_) cfg.prefs_path = ":memory:";  // until the store is known, below
  engine_ = std::make_unique<Engine>(game_registry(), std::move(cfg));
  Engine& e = *engine_;
  if (waited_store_)
    e.set_prefs(std::make_unique<WaitedPrefStore>(*waited_store_, e.log(), cfg_.prefs_saved));
  for (const PrefPreset& p : o_.pref_presets) {
    if (p.is_float)
      e.prefs().set_float(p.key, p.f);
    else
      e.prefs().set_int(p.key, p.i);
  }
}

// Input, built-in player, replay and recorder, in the order a recording expects them.
void GameRun::prepare_engine() {
  Engine& e = *engine_;
  if (o_.input) e.input().load_events(read_input_script(*o_.input));
  if (o_.bot == "monkey") checker_ = std::make_unique<InvariantChecker>(cfg_.seed);
  if (o_.bot) {
    std::string why;
    bot_ = make_bot(*o_.bot, why);
    if (!bot_) throw RunRefused("--bot: " + why);
  }
  if (replay_) replay_->prepare(e);
  if (o_.record) recorder_ = std::make_unique<Recorder>(e, recording_start(o_, cfg_));
}

bool GameRun::done() const {
  return failed_ || (limit_ >= 0 && frames_ >= limit_) || engine_->quit_requested();
}

void GameRun::step() {
  if (done()) return;
  try {
    run_frame();
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "lanekeep: internal error: %s\n", ex.what());
    failed_ = true;
  }
}

void GameRun::run_frame() {
  Engine& e = *engine_;
  auto began = Clock::now();
  if (audio_opening_ && audio_opening_->finished()) {
    e.audio().set_output(audio_opening_->take());
    audio_opening_.reset();
  }
  if (window_) {
    if (picture_.polls()) {
      InputFrame in;
      window_->poll(in);
      if (in.quit_requested) e.quit();
      e.input().feed(in.keys_down,
                     {in.pointer, in.pointer_pressed, in.pointer_released, in.pointer_held});
      e.input().feed_events(std::move(in.events));
      dt_ = std::chrono::duration<float>(began - last_).count();
      last_ = began;
    }  // later frames of a picture get no new input and keep its frame time
    present_ = picture_.advance(speed::current(e));
  }
  if (bot_) {
    bot_->before_frame(e);
    if (bot_->finished(e)) e.quit();
  }
  if (replay_) dt_ = replay_->before_frame(e, e.frame() + 1);
  if (recorder_) recorder_->before_frame(dt_);
  e.run_frame(dt_);
  ++frames_;
  // Sound opens once the first picture is shown, so the device is no wait before it; a run
  // that is already over needs none. The music started meanwhile plays once it is open.
  if (window_ && present_ && !audio_asked_ && !done()) {
    audio_asked_ = true;
    audio_opening_ = AudioOpening::start(audio_log_);
  }
  if (checker_) report_violations();
  timings_.frame_done(frames_, began);
  memory_log_.frame_done(frames_, e.scene_index(), e.scene_name());
  if (window_ && present_ && !paced_)
    sleep_for_seconds(
        pacer_->wait_after(std::chrono::duration<double>(Clock::now().time_since_epoch()).count()));
}

void GameRun::report_violations() {
  checker_->check(*engine_);
  for (; reported_ < checker_->violations().size(); ++reported_) {
    const Violation& v = checker_->violations()[reported_];
    std::fprintf(stderr, "lanekeep: frame %llu: %s broken: %s\n",
                 static_cast<unsigned long long>(v.frame), v.invariant.c_str(), v.detail.c_str());
  }
}

std::string GameRun::state() const {
  return make_dump(*engine_).dump(1) + "\n";
}

std::string GameRun::recording() const {
  if (!recorder_) return "";
  return recording_to_json(recorder_->so_far(frames_)).dump(1) + "\n";
}

int GameRun::finish() {
  // The recording of a failed run is the one worth sending.
  if (failed_) {
    if (recorder_) write_recording(recorder_->finish(frames_), *o_.record);
    return 1;
  }
  Engine& e = *engine_;
  int code = 0;
  if (recorder_ && !write_recording(recorder_->finish(frames_), *o_.record)) code = 1;
  if (o_.screenshot) {
    build_draw_list(e, list_);
    if (!render_png(list_, *o_.screenshot, e.log())) code = 1;
  }
  if (o_.dump && !write_output("--dump", *o_.dump, make_dump(e).dump(1) + "\n")) code = 1;
  if (o_.paths)
    for (const std::string& p : interactable_paths(e)) std::printf("%s\n", p.c_str());
  if (o_.timings) timings_.print(frames_);
  if (o_.verbose)
    std::fprintf(stderr, "lanekeep: ran %lld frames (%.2f s of game time) of scene %s%s%s\n",
                 static_cast<long long>(frames_), e.time(), e.scene_name().c_str(),
                 cfg_.headless ? " headless" : " in a window", e.quit_requested() ? ", quit" : "");
  return code;
}

}  // namespace lk
