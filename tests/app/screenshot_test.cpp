// --screenshot renders the last frame to a PNG whose pixels show the scene, with no display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png_io.h"

namespace {

namespace fs = std::filesystem;

SDL_Color pixel(SDL_Surface* s, int x, int y) {
  SDL_Color c{};
  Uint32 v = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
  SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

TEST(Screenshot, HeadlessRunWritesThePicture) {
  std::string png =
      (fs::temp_directory_path() / ("lk-shot-" + std::to_string(::getpid()) + ".png")).string();
  std::string cmd = std::string("env -u DISPLAY ") + LK_LANEKEEP_BIN + " --headless --assets " +
                    LK_FIXTURES + "/cli --frames 2 --size 640x360 --screenshot " + png +
                    " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  SDL_Surface* raw = lk::test::load_png(png.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  fs::remove(png);
  ASSERT_EQ(s->w, 640);
  ASSERT_EQ(s->h, 360);
  // Background from the camera, the slider's red fill on its left half, dark track on the right.
  SDL_Color bg = pixel(s, 10, 10);
  EXPECT_NEAR(bg.r, 51, 2);
  EXPECT_NEAR(bg.b, 128, 2);
  SDL_Color fill = pixel(s, 250, 80);
  EXPECT_GT(fill.r, 200);
  EXPECT_LT(fill.g, 80);
  SDL_Color track = pixel(s, 380, 80);
  EXPECT_LT(track.r, 40);
  // The label's area holds text pixels, not only background.
  int bright = 0;
  for (int y = 210; y < 250; ++y)
    for (int x = 250; x < 390; ++x) bright += pixel(s, x, y).r > 200;
  EXPECT_GT(bright, 50);
  SDL_FreeSurface(s);
}

}  // namespace
