// The menu's backdrop as its first frame shows it: a 1280x720 RGB picture enlarged to 1472x828
// and cut to the 1280x720 view, on one thread (bands are shared out only above the view's size
// on more cores, so the figure is the work, not the machine's core count).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include "platform/backend/sdl/scale.h"

namespace {

void BM_ScaleBackdropCut(benchmark::State& state) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < source->h; ++y) {
    auto* row = static_cast<Uint8*>(source->pixels) + y * source->pitch;
    for (int x = 0; x < source->w * 3; ++x) row[x] = static_cast<Uint8>((x * 37 + y * 101) % 251);
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  for (auto _ : state)
    benchmark::DoNotOptimize(lk::sdl::scale_part(source, 1472, 828, 96, 54, out,
                                                 {false, false, {255, 255, 255, 255}, true}));
  SDL_FreeSurface(out);
  SDL_FreeSurface(source);
}
BENCHMARK(BM_ScaleBackdropCut)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
