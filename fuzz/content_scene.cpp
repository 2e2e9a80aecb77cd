// The content loader on a scene file: parse, build, and a second of play.
#include <exception>

#include "fuzz_support.h"
#include "platform/content_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lk;
  static const fuzz::ScratchRoot root = [] {
    fuzz::ScratchRoot r;
    r.write("build.json", R"({"scenes": ["scenes/Fuzz.json"]})");
    return r;
  }();
  root.write("scenes/Fuzz.json", fuzz::as_text(data, size));
  try {
    auto e = fuzz::make_engine(root);
    e->start(0);
    fuzz::run_frames(*e, 60);
  } catch (const ContentError&) {
  } catch (const std::exception& ex) {
    fuzz::finding(ex.what());
  }
  return 0;
}
