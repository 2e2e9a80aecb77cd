#pragma once
// Pictures and game frames of a window run. At game speed N one picture stands for N game
// frames of the normal frame time: the window is polled before the first of them, so a press or
// key reaches exactly one game frame, and only the last one is presented.
namespace lk {

class PictureGroup {
 public:
  // Before a game frame: whether the window is polled for it.
  bool polls() const { return done_ == 0; }
  // Before a game frame, with the speed that holds for it: whether the frame is presented.
  bool advance(int speed) {
    ++done_;
    if (done_ < speed) return false;
    done_ = 0;
    return true;
  }

 private:
  int done_ = 0;  // game frames of the current picture already run
};

}  // namespace lk
