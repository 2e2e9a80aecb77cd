// The page's frame: what the painter paints in XRGB reaches the canvas as the same colours in
// RGBA bytes, opaque.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/backend/sdl/page_frame.h"

namespace lk::sdl {
namespace {

struct Bytes {
  std::uint8_t r, g, b, a;
};

Bytes bytes_of(std::uint32_t pixel) {
  Bytes out{};
  std::memcpy(&out, &pixel, sizeof pixel);
  return out;
}

TEST(PageFrame, XrgbBecomesOpaqueRgbaBytes) {
  struct Case {
    std::uint32_t xrgb;
    Bytes rgba;
  };
  const Case cases[] = {
      {0x00000000u, {0, 0, 0, 255}},          {0x00FF0000u, {255, 0, 0, 255}},
      {0x0000FF00u, {0, 255, 0, 255}},        {0x000000FFu, {0, 0, 255, 255}},
      {0x00123456u, {0x12, 0x34, 0x56, 255}}, {0xAB123456u, {0x12, 0x34, 0x56, 255}},
  };
  // All at once (pairs and a last odd one), as a frame's row goes.
  std::uint32_t in[std::size(cases)], out[std::size(cases) + 1] = {};
  for (std::size_t i = 0; i < std::size(cases); ++i) in[i] = cases[i].xrgb;
  rgba_from_xrgb(in, out, std::size(cases) - 1);
  rgba_from_xrgb(in + std::size(cases) - 1, out + std::size(cases) - 1, 1);
  EXPECT_EQ(out[std::size(cases)], 0u);  // nothing past the end
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const Bytes b = bytes_of(out[i]);
    EXPECT_EQ(b.r, c.rgba.r) << std::hex << c.xrgb;
    EXPECT_EQ(b.g, c.rgba.g) << std::hex << c.xrgb;
    EXPECT_EQ(b.b, c.rgba.b) << std::hex << c.xrgb;
    EXPECT_EQ(b.a, c.rgba.a) << std::hex << c.xrgb;
  }
}

TEST(PageFrame, ShowsWhatItsRendererDrewRowByRow) {
  PageFrame frame;
  ASSERT_TRUE(frame.fit(5, 3));
  EXPECT_TRUE(frame.fits(5, 3));
  SDL_SetRenderDrawColor(frame.renderer(), 10, 20, 30, 255);
  SDL_RenderClear(frame.renderer());
  SDL_SetRenderDrawColor(frame.renderer(), 200, 100, 50, 255);
  const SDL_Rect last_row{0, 2, 5, 1};
  SDL_RenderFillRect(frame.renderer(), &last_row);
  SDL_RenderFlush(frame.renderer());
  frame.show();
  ASSERT_EQ(frame.rgba().size(), 15u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      const Bytes b = bytes_of(frame.rgba()[static_cast<std::size_t>(y * 5 + x)]);
      const Bytes want = y == 2 ? Bytes{200, 100, 50, 255} : Bytes{10, 20, 30, 255};
      EXPECT_TRUE(b.r == want.r && b.g == want.g && b.b == want.b && b.a == want.a)
          << x << "," << y;
    }
  // Another size is a new frame.
  ASSERT_TRUE(frame.fit(2, 2));
  EXPECT_FALSE(frame.fits(5, 3));
  EXPECT_EQ(frame.rgba().size(), 4u);
}

}  // namespace
}  // namespace lk::sdl
