#pragma once
// The tower page's table of levels marks the level the player owns, and follows a purchase.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace lk {

class TowerTable : public Behaviour {
 public:
  Ref<Text> rows;      // one line a level, from level 1
  int32_t marked = 0;  // the level marked now; 0 before the first frame

  void on_start() override;
  void on_update() override;

  // The rows with line `level` marked (not by colour alone: a pointer and a word).
  static std::string mark(const std::string& plain, int32_t level);

 private:
  std::string plain_;
};

}  // namespace lk
