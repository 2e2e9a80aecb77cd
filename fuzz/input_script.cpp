// The input-script reader, as --input uses it, then the script played over the menu.
#include "fuzz_support.h"
#include "platform/content_json.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lk;
  static const fuzz::ScratchRoot root;
  fuzz::guarded([&] {
    auto e = fuzz::make_engine(root);
    e->input().load_script(parse_content_json(fuzz::as_text(data, size), "script.json"),
                           "script.json");
    e->start(0);
    fuzz::run_frames(*e, 60);
  });
  return 0;
}
