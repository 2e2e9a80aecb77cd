#include "app/bot.h"

namespace lk {

std::unique_ptr<FrameHook> make_bot(const std::string& name, std::string& why) {
  why = "unknown bot \"" + name + "\"";
  return nullptr;
}

}  // namespace lk
