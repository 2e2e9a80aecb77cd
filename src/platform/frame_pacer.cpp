#include "platform/frame_pacer.h"

namespace lk {

FramePacer::FramePacer(double refresh_hz)
    : interval_(1.0 / (refresh_hz >= 10 && refresh_hz <= 1000 ? refresh_hz : kDefaultHz)) {}

double FramePacer::wait_after(double now) {
  if (!started_) {
    started_ = true;
    next_ = now + interval_;
    return 0;
  }
  if (now < next_) {
    double wait = next_ - now;
    next_ += interval_;
    return wait;
  }
  // Late: keep the beat when the lateness is under one frame (a vsync'd present landing just
  // after the deadline), otherwise start counting again from now instead of rushing to catch up.
  next_ = now - next_ < interval_ ? next_ + interval_ : now + interval_;
  return 0;
}

}  // namespace lk
