// The content loader on an animator controller: load it, then drive an animator through it.
#include "fuzz_support.h"
#include "platform/animator.h"
#include "platform/content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lk;
  // Built once per process, on the first input. Later inputs replace only anim/fuzz.json, which
  // the scene's Animator names as its controller "fuzz".
  static const fuzz::ScratchRoot root = [] {
    fuzz::ScratchRoot r;
    r.write("build.json", R"({"scenes": ["scenes/Anim.json"]})");
    r.write("scenes/Anim.json", R"({"name": "Anim", "objects": [
      {"name": "A", "components": [{"type": "SpriteRenderer"},
        {"type": "Animator", "fields": {"controller": {"controller": "fuzz"}}}]}]})");
    return r;
  }();
  root.write("anim/fuzz.json", fuzz::as_text(data, size));
  fuzz::guarded([&] {
    auto e = fuzz::make_engine(root);
    e->start(0);
    for (Animator* a : e->find_all<Animator>()) {
      // All triggers are set before the first frame, so the controller meets them together.
      for (const char* name : {"Attack", "IsWalking", "Die", "Play"}) a->set_trigger(name);
      a->set_bool("IsAlive", false);
      a->set_float("meleMultiplier", 3);
    }
    // At 1/60 s a frame this is 1.5 simulated seconds.
    fuzz::run_frames(*e, 90);
  });
  return 0;
}
