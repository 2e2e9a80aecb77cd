// The content loader on a scene file: parse, build, and a second of play.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lk;
  static const fuzz::ScratchRoot root = [] {
    fuzz::ScratchRoot r;
    r.write("build.json", R"({"scenes": ["scenes/Fuzz.json"]})");
    return r;
  }();
  root.write("scenes/Fuzz.json", fuzz::as_text(data, size));
  fuzz::guarded([&] {
    auto e = fuzz::make_engine(root);
    e->start(0);
    fuzz::run_frames(*e, 60);
  });
  return 0;
}
