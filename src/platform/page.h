#pragma once
// The page the browser build plays in (platform/backend/web). The browser must draw between
// frames, so its animation frames drive the run instead of a loop; a run that ends shows the
// page's end screen, from which the player starts a new one. Only the page's build implements
// this; the desktop and node builds never call it.
#include <functional>
#include <memory>
#include <string>

namespace lk::page {

// A run as the page drives it.
class Run {
 public:
  virtual ~Run() = default;
  virtual bool done() const = 0;
  virtual void step() = 0;
  // The exit code: 0 done, 1 a frame failed or an output could not be written.
  virtual int finish() = 0;
  virtual bool headless() const = 0;
  // The state dump now, as --dump writes it.
  virtual std::string state() const = 0;
  // The recording so far, as --record writes it; "" when the run is not recording.
  virtual std::string recording() const = 0;
};

// What the page tells a run before it starts.
struct Facts {
  bool phone_screen = false;  // a touch screen of a phone's size
  bool paced = false;         // the caller paces the frames: no waiting after one
  // After every save of the preference store that reached its file.
  std::function<void()> store_saved;
};

// The page's facts, with store_saved copying the store's folder to the browser's storage.
Facts facts();

// Runs what `start` makes (nullptr when a run cannot start: the page shows what it printed) on
// the browser's animation frames, and a new one each time the player asks after a run ended.
// Returns at once.
void play(std::function<std::unique_ptr<Run>()> start);

}  // namespace lk::page
