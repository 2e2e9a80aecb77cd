#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/runner.h"
#include "app/sim.h"

#ifdef LK_JEMALLOC
// Read by jemalloc before the first allocation: one arena for every thread, so that what the
// loader's worker and the decoders free is reused by the main thread instead of kept apart; and
// blocks from 64 KiB up (pictures, their copies) handed back as soon as they are freed, as
// glibc's own mappings were, while small ones wait for the decay or a scene change's purge.
extern "C" {
const char* malloc_conf = "narenas:1,oversize_threshold:65536";
}
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "sim") return lk::run_sim({args.begin() + 1, args.end()});
  lk::Options options;
  try {
    // Parsed apart from the run, so bad arguments print the usage and return 2, while a failing
    // game returns 1.
    options = lk::parse_options(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "lanekeep: %s\n%s", e.what(), lk::usage());
    return 2;
  }
  try {
    return lk::run_game(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lanekeep: internal error: %s\n", e.what());
    return 1;
  }
}
