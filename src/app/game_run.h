#pragma once
// One run of the game from parsed options, in the three parts a main loop drives: set-up
// (start), one frame at a time (step, until done), and finish. The desktop loops over step; the
// browser's page calls it from its animation frames (platform/page.h).
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/cli.h"
#include "app/memory_log.h"
#include "app/picture_group.h"
#include "app/run_timings.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/frame_pacer.h"
#include "platform/log.h"
#include "platform/page.h"

namespace lk {

class AudioOpening;
class Bot;
class InvariantChecker;
class Recorder;
class ReplayDriver;
class Window;

// Why a run cannot start (exit 2): the message names the option, file or place at fault.
class RunRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameRun final : public page::Run {
 public:
  // Sets the run up and starts its first scene; nullptr, with the reason on stderr, when the
  // command line, a file it names or the content is at fault. `place`: what a page tells.
  static std::unique_ptr<GameRun> start(const Options& options, const page::Facts& place = {});
  ~GameRun() override;
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Whether the run is over: its frames are run, the game quit, or a frame failed.
  bool done() const override;
  // Runs one frame: input from the window or the script, the built-in player, the invariants.
  void step() override;
  // Writes what the options ask for at the end (recording, screenshot, dump, paths, timings).
  // The exit code: 0 done, 1 a frame failed or an output could not be written.
  int finish() override;
  bool headless() const override { return cfg_.headless; }
  std::string state() const override;
  std::string recording() const override;

 private:
  GameRun(const Options& given, const page::Facts& place);
  void load_replay(const Options& given);
  void open_window();
  void configure(bool windowed);
  void build_in_turn();
  void build_while_window_opens();
  void build_engine(bool echo = true);
  void make_engine(bool echo);
  void prepare_engine();
  void drop_engine();
  void run_frame();
  void report_violations();

  using Clock = std::chrono::steady_clock;

  Options o_;
  std::unique_ptr<ReplayDriver> replay_;
  RunTimings timings_;
  MemoryLog memory_log_{""};
  EngineConfig cfg_;
  Log boot_log_;
  std::unique_ptr<Window> window_;
  std::atomic<Window*> shown_{nullptr};  // the window once the engine may use it
  // The store the engine built beside the opening window plays on, once known.
  std::optional<std::shared_future<std::string>> waited_store_;
  // The sound device opens beside the first frames instead of before them. Its log outlives
  // the engine that will own the output.
  Log audio_log_;
  std::unique_ptr<AudioOpening> audio_opening_;
  bool audio_asked_ = false;
  DrawList list_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Bot> bot_;
  // The random player is watched: what it breaks goes to stderr as it happens.
  std::unique_ptr<InvariantChecker> checker_;
  size_t reported_ = 0;
  std::unique_ptr<Recorder> recorder_;
  int64_t limit_ = -1;  // frames to run; -1 until the window closes or the game quits
  Clock::time_point last_;
  std::optional<FramePacer> pacer_;
  PictureGroup picture_;
  bool present_ = true;
  bool paced_ = false;  // the caller paces the frames
  int64_t frames_ = 0;
  float dt_ = 0;
  bool failed_ = false;  // a frame threw: the run ends with exit 1
};

}  // namespace lk
