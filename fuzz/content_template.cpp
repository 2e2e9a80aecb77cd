// The content loader on a template: load, clone into a scene, and half a second of play.
#include "fuzz_support.h"
#include "platform/content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lk;
  static const fuzz::ScratchRoot root = [] {
    fuzz::ScratchRoot r;
    r.write("build.json", R"({"scenes": ["scenes/Empty.json"]})");
    r.write("scenes/Empty.json", R"({"name": "Empty", "objects": []})");
    return r;
  }();
  root.write("prefabs/fuzz.json", fuzz::as_text(data, size));
  fuzz::guarded([&] {
    auto e = fuzz::make_engine(root);
    e->start(0);
    Prefab p = e->content().prefab("fuzz");
    e->clone(p, {0, 0, 0}, Quat{});
    fuzz::run_frames(*e, 30);
  });
  return 0;
}
