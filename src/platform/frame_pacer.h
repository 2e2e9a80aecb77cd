#pragma once
// Keeps a window from drawing faster than its display refreshes, whether or not the driver
// honours vsync: after each presented frame it says how long to sleep before the next one.
// Time comes in as seconds from any fixed origin, so tests drive it with a made-up clock.
namespace lk {

class FramePacer {
 public:
  static constexpr double kDefaultHz = 60;

  // A refresh rate of 0 (or a nonsense one) means unknown: kDefaultHz.
  explicit FramePacer(double refresh_hz);
  double interval() const { return interval_; }
  // Seconds to sleep after a frame presented at `now` (0 when already due).
  double wait_after(double now);

 private:
  double interval_;
  double next_ = 0;
  bool started_ = false;
};

}  // namespace lk
