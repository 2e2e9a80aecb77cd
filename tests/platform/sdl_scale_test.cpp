// Scaled copies hold the pixels they held when first shipped: the fingerprints below were taken
// from the scaler that mixed every output pixel from four source pixels, so a faster way of
// mixing must give the same bytes for enlarged, shrunk, same-size, cut, mirrored and tinted
// copies, from 24-bit and from 32-bit pictures with alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/backend/sdl/scale.h"

namespace lk::sdl {
namespace {

// A picture whose every pixel differs from its neighbours in every channel.
SDL_Surface* noise(int w, int h, bool alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
      0, w, h, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w * s->format->BytesPerPixel; ++x)
      row[x] = static_cast<Uint8>((x * 37 + y * 101 + x * y) % 251);
  }
  return s;
}

std::uint64_t fingerprint(const SDL_Surface* s) {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w * 4; ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  return h;
}

struct ScaleCase {
  const char* name;
  bool alpha;
  int full_w, full_h, x0, y0, w, h;
  bool flip_x, flip_y;
  SDL_Color tint;
  std::uint64_t expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

const SDL_Color kWhite{255, 255, 255, 255};

const ScaleCase kCases[] = {
    {"same size", false, 61, 47, 0, 0, 61, 47, false, false, kWhite, 0xd1c3c66960c93f19ull},
    {"same size, cut", false, 61, 47, 5, 7, 40, 30, false, false, kWhite, 0x61910d924766b869ull},
    {"bigger, cut in the middle", false, 150, 90, 37, 21, 64, 40, false, false, kWhite,
     0x8395d70a8a0d029dull},
    {"a little bigger, cut", false, 70, 54, 4, 3, 61, 47, false, false, kWhite,
     0x85055e18a63a4310ull},
    {"smaller, whole", false, 30, 20, 0, 0, 30, 20, false, false, kWhite, 0x64bc5781abc31484ull},
    {"wider only", false, 122, 47, 10, 0, 100, 47, false, false, kWhite, 0x1bc7f074c7ae2874ull},
    {"mirrored both ways", false, 150, 90, 10, 5, 100, 60, true, true, kWhite,
     0x6234cc13d9bc743dull},
    {"tinted", false, 80, 64, 3, 4, 70, 50, false, true, {200, 120, 40, 255}, 0xc68ee62904f2fedull},
    {"alpha, bigger", true, 150, 90, 37, 21, 64, 40, false, false, kWhite, 0x30163bcdd8a773c8ull},
    {"alpha, same size", true, 61, 47, 0, 0, 61, 47, false, false, kWhite, 0x7242101ff6a89a3aull},
    {"alpha, smaller, tinted",
     true,
     30,
     20,
     0,
     0,
     30,
     20,
     true,
     false,
     {90, 255, 30, 128},
     0x264d1f3910424ee9ull},
};

class ScaleFingerprint : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleFingerprint, HoldsTheBytesItAlwaysHeld) {
  const ScaleCase& c = GetParam();
  SDL_Surface* source = noise(61, 47, c.alpha);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(source && out);
  ASSERT_TRUE(scale_part(source, c.full_w, c.full_h, c.x0, c.y0, out,
                         {c.flip_x, c.flip_y, c.tint, !c.alpha}));
  EXPECT_EQ(fingerprint(out), c.expected) << std::hex << fingerprint(out);
  SDL_FreeSurface(out);
  SDL_FreeSurface(source);
}

// Pictures as decoded (red first, 24 or 32 bits) are mixed four bytes at a time, others a
// channel at a time: the same picture in either order gives the same copy.
TEST_P(ScaleFingerprint, EitherByteOrderOfThePictureGivesTheSameCopy) {
  const ScaleCase& c = GetParam();
  SDL_Surface* source = noise(61, 47, c.alpha);
  SDL_Surface* other = SDL_ConvertSurfaceFormat(
      source, c.alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB888, 0);
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_TRUE(source && other && a && b);
  const ScaleJob job{c.flip_x, c.flip_y, c.tint, !c.alpha};
  ASSERT_TRUE(scale_part(source, c.full_w, c.full_h, c.x0, c.y0, a, job));
  ASSERT_TRUE(scale_part(other, c.full_w, c.full_h, c.x0, c.y0, b, job));
  EXPECT_EQ(fingerprint(a), fingerprint(b));
  for (SDL_Surface* s : {source, other, a, b}) SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Cuts, ScaleFingerprint, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
}  // namespace lk::sdl
