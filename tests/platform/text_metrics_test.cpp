// Labels are measured as they are drawn: the measured picture is the rendered one, and the
// measured ink holds every pixel the renderer sets; fitting picks the largest size that fits.
#include "platform/text_metrics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/heap.h"
#include "platform/log.h"

namespace lk {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Drawn as the renderers draw labels: blended, wrapped at line breaks only.
SDL_Surface* render(int px, const std::string& text) {
  TTF_Font* f = TTF_OpenFont(kFont, px);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = text.find('\n') == std::string::npos
                       ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                       : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
  TTF_CloseFont(f);
  return s;
}

// Rows of a white label surface with any pixel drawn.
std::pair<int, int> inked_rows(SDL_Surface* s) {
  int first = -1, last = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
      Uint8 r, g, b, a;
      SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
      if (a == 0) continue;
      if (first < 0) first = y;
      last = y;
    }
  SDL_UnlockSurface(s);
  return {first, last};
}

TEST(TextMetrics, MeasuresWhatTheRendererDraws) {
  ASSERT_EQ(TTF_Init(), 0);
  Log log;
  std::unique_ptr<TextMetrics> metrics = TextMetrics::create(log);
  const char* texts[] = {"Market",
                         "Settings",
                         "04:59",
                         "12 / 40",
                         "Egg yolk",
                         "Erase every upgrade, king\nand level won?",
                         "\xC3\x85ngstr\xC3\xB6m"};
  for (const char* text : texts)
    for (int px : {9, 24, 47}) {
      SCOPED_TRACE(std::string(text) + " at " + std::to_string(px));
      SDL_Surface* s = render(px, text);
      ASSERT_TRUE(s);
      const TextExtent m = metrics->measure(kFont, px, text);
      EXPECT_EQ(m.size.x, s->w);
      EXPECT_EQ(m.size.y, s->h);
      const auto [first, last] = inked_rows(s);
      EXPECT_LE(m.ink_top, first) << "ink above the measured top";
      EXPECT_GE(m.ink_bottom, last + 1) << "ink below the measured bottom";
      // Tight too, or fitting would shrink labels that fit.
      EXPECT_GE(m.ink_top, first - 2);
      EXPECT_LE(m.ink_bottom, last + 3);
      SDL_FreeSurface(s);
    }
  EXPECT_EQ(metrics->measure("", 24, "").size.x, 0);
  // A missing font measures as the default font it is drawn with.
  EXPECT_EQ(metrics->measure("/nonexistent.ttf", 24, "Market").size.x,
            metrics->measure("", 24, "Market").size.x);
  TTF_Quit();
}

// Glyphs a tenth of the pixel size wide per letter, ink the whole picture's height.
struct FakeMetrics : TextMetrics {
  std::map<int, int> asked;
  TextExtent measure(const std::string&, int px, const std::string& text) override {
    ++asked[px];
    const float w = 0.6f * static_cast<float>(px * text.size());
    return {{w, 1.2f * px}, 0.1f * px, 1.1f * px};
  }
};

TEST(TextMetrics, FitPicksTheLargestSizeThatFits) {
  struct Case {
    float wanted;
    Vec2 box;
    const char* text;
    int px;
  } cases[] = {
      {30, {500, 60}, "Market", 30},  // fits: as asked, rounded
      {29.6f, {500, 60}, "Market", 30},
      {60, {500, 50}, "Market", 50},  // too tall: the ink is the size tall
      {40, {100, 60}, "Market", 27},  // too wide: 3.6 * 27 = 97.2
      {40, {1, 1}, "Market", 1},      // never below a pixel
      {0.2f, {100, 60}, "Market", 1},
      {40, {100, 60}, "", 40},  // nothing drawn, nothing to fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wanted) + " \"" + c.text + "\"");
    FakeMetrics m;
    EXPECT_EQ(fit_pixel_size(m, "", c.wanted, c.box, c.text), c.px);
    EXPECT_LE(m.asked.size(), 3u) << "every size tried opens a font";
  }
}

TEST(TextMetrics, InkDecidesTheHeightThatFits) {
  // A 20 px tall picture whose ink covers rows 4..16 fits a 14 px rect, centred on it.
  TextExtent e{{50, 20}, 4, 16};
  EXPECT_TRUE(e.fits({50, 14}));
  EXPECT_FALSE(e.fits({50, 10}));
  EXPECT_FALSE(e.fits({49, 20}));
  // Ink low in the picture runs out at the bottom first.
  TextExtent low{{50, 20}, 10, 20};
  EXPECT_FALSE(low.fits({50, 18}));
}

// Counters and timers make new texts all battle long: what is remembered of their measures stays
// small, instead of growing into scattered blocks that outlive the battles they came from.
TEST(TextMetrics, RemembersABoundedNumberOfMeasures) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's memory is not the game's";
#endif
  Log log;
  std::unique_ptr<TextMetrics> metrics = TextMetrics::create(log);
  metrics->measure(kFont, 20, "warm");  // the font opened once
  const std::int64_t before = heap_live_bytes();
  if (before == 0) GTEST_SKIP() << "this allocator tells no figure";
  const std::string padding(40, 'x');  // a text long enough to be a block of its own
  for (int i = 0; i < 20000; ++i) metrics->measure(kFont, 20, padding + std::to_string(i));
  EXPECT_LT(heap_live_bytes() - before, 400 << 10);
}

}  // namespace
}  // namespace lk
