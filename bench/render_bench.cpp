// One battle-sized frame through the SDL software renderer: 300 sprites (a third turned, a
// quarter mirrored, some tinted) and 100 labels at 1280x720.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/video.h"

namespace {

namespace fs = std::filesystem;

// Round, soft-edged sprites like the game's units, in eight colours.
std::vector<std::string> write_sprites(const fs::path& dir) {
  fs::create_directories(dir);
  std::vector<std::string> paths;
  for (int k = 0; k < 8; ++k) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 64; ++x) {
        float d = std::hypot(x - 31.5f, y - 31.5f);
        Uint8 a = d < 28 ? 255 : d < 32 ? static_cast<Uint8>((32 - d) * 64) : 0;
        row[x] = SDL_MapRGBA(s->format, 40 * k, 255 - 30 * k, x * 4, a);
      }
    }
    paths.push_back((dir / ("unit" + std::to_string(k) + ".png")).string());
    IMG_SavePNG(s, paths.back().c_str());
    SDL_FreeSurface(s);
  }
  return paths;
}

lk::DrawList battle_frame(const std::vector<std::string>& sprites) {
  lk::DrawList list;
  list.reset(1280, 720);
  for (int i = 0; i < 300; ++i) {
    lk::DrawCommand c;
    c.kind = lk::DrawCommand::Kind::Sprite;
    c.asset = sprites[i % sprites.size()];
    c.center = {static_cast<float>((i * 97) % 1280), static_cast<float>((i * 53) % 720)};
    float side = 48 + (i % 4) * 16;
    c.size = {side, side};
    if (i % 3 == 0) c.angle = static_cast<float>((i * 7) % 360);
    c.flip_x = i % 4 == 1;
    if (i % 5 == 0) c.color = {1, 0.6f, 0.6f, 1};
    list.commands.push_back(c);
  }
  for (int i = 0; i < 100; ++i) {
    lk::DrawCommand c;
    c.kind = lk::DrawCommand::Kind::Text;
    c.text = (i % 2 ? "Gold " : "Wave ") + std::to_string(i * 37);
    c.font_size = 18 + (i % 3) * 5;
    c.center = {static_cast<float>(80 + (i % 10) * 120), static_cast<float>(30 + (i / 10) * 68)};
    c.size = {110, 40};
    c.align = static_cast<lk::TextAlign>(i % 3);
    if (i % 4 == 0) c.color = {1, 0.85f, 0.2f, 1};
    list.commands.push_back(c);
  }
  return list;
}

struct Scene {
  fs::path dir = fs::temp_directory_path() / ("lk_render_bench_" + std::to_string(::getpid()));
  lk::Log log;
  lk::DrawList list;
  std::unique_ptr<lk::SoftwareCanvas> canvas;
  Scene() {
    log.echo = false;
    list = battle_frame(write_sprites(dir));
    canvas = lk::SoftwareCanvas::create(1280, 720, log);
    canvas->draw(list);  // fills the caches
  }
  ~Scene() { fs::remove_all(dir); }
};

void BM_SoftwareFrameSteady(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.canvas->draw(scene.list);
    benchmark::ClobberMemory();
  }
  state.SetLabel("300 sprites + 100 labels, 1280x720");
}
BENCHMARK(BM_SoftwareFrameSteady)->Unit(benchmark::kMillisecond);

// A HUD whose counters change every frame: ten labels are rasterised anew each time.
void BM_SoftwareFrameTenLabelsChanging(benchmark::State& state) {
  Scene scene;
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (int i = 0; i < 10; ++i)
      scene.list.commands[300 + i * 10].text = "Gold " + std::to_string(tick * 10 + i);
    scene.canvas->draw(scene.list);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoftwareFrameTenLabelsChanging)->Unit(benchmark::kMillisecond);

// Every turned sprite keeps turning, a degree a frame: a third of the sprites need a new bake
// each frame until their angles come round again.
void BM_SoftwareFrameTurning(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (int i = 0; i < 300; i += 3) scene.list.commands[i].angle += 1;
    scene.canvas->draw(scene.list);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoftwareFrameTurning)->Unit(benchmark::kMillisecond);

// The first frame after start, with every sprite loaded and every variant baked.
void BM_SoftwareFrameCold(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    auto canvas = lk::SoftwareCanvas::create(1280, 720, scene.log);
    canvas->draw(scene.list);
  }
}
BENCHMARK(BM_SoftwareFrameCold)->Unit(benchmark::kMillisecond);

}  // namespace
