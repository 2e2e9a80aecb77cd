// Frames through the SDL software renderer at 1280x720: a battle-sized one of 300 sprites (a
// third turned, a quarter mirrored, some tinted) and 100 labels, and the menu's first frame.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/png_file.h"
#include "platform/log.h"
#include "platform/video.h"

namespace {

namespace fs = std::filesystem;

void save_png(SDL_Surface* s, const std::string& path) {
  std::string png, error;
  if (lk::sdl::encode_png(s, png, error)) std::ofstream(path, std::ios::binary) << png;
}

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
    save_png(s, paths.back().c_str());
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

// A picture of w x h, opaque RGB or with soft see-through edges, smooth like the generated art.
std::string write_picture(const fs::path& path, int w, int h, bool alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
      0, w, h, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      Uint8* p = row + x * (alpha ? 4 : 3);
      p[0] = static_cast<Uint8>(60 + 120 * x / w);
      p[1] = static_cast<Uint8>(90 + 100 * y / h + (x * y % 7));
      p[2] = static_cast<Uint8>(200 - 80 * y / h);
      if (alpha) {
        int edge = std::min({x, y, w - 1 - x, h - 1 - y});
        p[3] = static_cast<Uint8>(std::min(255, edge * 32));
      }
    }
  }
  save_png(s, path.string().c_str());
  SDL_FreeSurface(s);
  return path.string();
}

lk::DrawCommand picture(const std::string& path, lk::Vec2 center, lk::Vec2 size,
                        lk::Color color = {1, 1, 1, 1}) {
  lk::DrawCommand c;
  c.kind = lk::DrawCommand::Kind::Sprite;
  c.asset = path;
  c.center = center;
  c.size = size;
  c.color = color;
  return c;
}

// The menu's first frame from nothing: a full-screen RGB background drawn a little larger than
// the screen, a logo, buttons with labels, a dimming panel and letterbox bars off the screen.
// Decoding the pictures is part of it, as it is when the game starts.
void BM_SoftwareFrameColdMenu(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("lk_render_menu_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string background = write_picture(dir / "menu_bg.png", 1280, 720, false);
  std::string white = (dir / "white.png").string();
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    save_png(s, white.c_str());
    SDL_FreeSurface(s);
  }
  std::string logo = write_picture(dir / "logo.png", 512, 160, true);
  std::string button = write_picture(dir / "button.png", 256, 96, true);
  lk::DrawList list;
  list.reset(1280, 720);
  list.commands.push_back(picture(background, {640, 360}, {1472, 828}));
  list.commands.push_back(picture(logo, {640, 140}, {563, 176}));
  for (int i = 0; i < 5; ++i) {
    lk::Vec2 at{static_cast<float>(200 + i * 220), 470};
    list.commands.push_back(picture(button, at, {205, 77}));
    lk::DrawCommand label;
    label.kind = lk::DrawCommand::Kind::Text;
    label.text = i % 2 ? "Market" : "Settings";
    label.font_size = 26;
    label.center = at;
    label.size = {180, 60};
    list.commands.push_back(label);
  }
  list.commands.push_back(picture(white, {640, 360}, {1280, 720}, {0.02f, 0.03f, 0.08f, 0.72f}));
  for (lk::Vec2 bar : {lk::Vec2{-1280, 360}, lk::Vec2{2560, 360}})
    list.commands.push_back(picture(white, bar, {2560, 3280}, {0, 0, 0, 1}));
  for (lk::Vec2 bar : {lk::Vec2{640, -1280}, lk::Vec2{640, 2000}})
    list.commands.push_back(picture(white, bar, {3840, 2560}, {0, 0, 0, 1}));
  lk::Log log;
  log.echo = false;
  for (auto _ : state) {
    auto canvas = lk::SoftwareCanvas::create(1280, 720, log);
    canvas->draw(list);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SoftwareFrameColdMenu)->Unit(benchmark::kMillisecond);

// A popup over the menu: the full-screen background under a see-through panel of 1109x614 (the
// level selection's card), steady (0) or growing by a few pixels every frame as it opens (1).
void BM_SoftwareFramePanel(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("lk_render_panel_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string background = write_picture(dir / "menu_bg.png", 1280, 720, false);
  std::string panel = write_picture(dir / "panel.png", 256, 256, true);
  const bool growing = state.range(0) != 0;
  lk::DrawList list;
  list.reset(1280, 720);
  list.commands.push_back(picture(background, {640, 360}, {1280, 720}));
  list.commands.push_back(picture(panel, {640, 360}, {1109, 614}, {1, 1, 1, 0.92f}));
  lk::Log log;
  log.echo = false;
  auto canvas = lk::SoftwareCanvas::create(1280, 720, log);
  canvas->draw(list);
  int step = 0;
  for (auto _ : state) {
    if (growing) {
      float grow = static_cast<float>(step++ % 40);
      list.commands.back().size = {1029 + 2 * grow, 570 + grow};
    }
    canvas->draw(list);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SoftwareFramePanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
