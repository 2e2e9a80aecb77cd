// What the software canvas loads and keeps: nothing for what lies off the view, and opaque or
// single-colour pictures drawn the cheap way with the same pixels.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/video.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

bool near(Color a, Color b, float tolerance = 0.03f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(Color c) {
  return std::string("(") + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
         std::to_string(c.b) + ")";
}

DrawCommand sprite(const std::string& path, Vec2 center, Vec2 size, float angle = 0) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Sprite;
  c.asset = path;
  c.center = center;
  c.size = size;
  c.angle = angle;
  return c;
}

class SdlCache : public ::testing::Test {
 protected:
  void SetUp() override {
    log.echo = false;
    dir = fs::path(::testing::TempDir()) / ("lk_sdl_cache_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    list.reset(200, 160);
    list.clear = {0, 0, 0, 1};
  }
  void TearDown() override { fs::remove_all(dir); }

  // A w x h picture, left half `left` and right half `right`; RGB when `alpha` is false.
  std::string write_png(const std::string& name, int w, int h, SDL_Color left, SDL_Color right,
                        bool alpha = true) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    EXPECT_NE(s, nullptr);
    SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
    std::string path = (dir / name).string();
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    return path;
  }

  std::unique_ptr<SoftwareCanvas> draw() {
    auto canvas = SoftwareCanvas::create(list.width, list.height, log);
    EXPECT_NE(canvas, nullptr);
    if (canvas) canvas->draw(list);
    return canvas;
  }

  Log log;
  fs::path dir;
  DrawList list;
};

struct PlaceCase {
  const char* name;
  Vec2 center, size;
  float angle;
  bool drawn;
};

void PrintTo(const PlaceCase& p, std::ostream* os) {
  *os << p.name;
}

class SdlCachePlacement : public SdlCache, public ::testing::WithParamInterface<PlaceCase> {};

// Off-view letterbox bars and pages beside the visible one would otherwise be loaded and baked
// at their full, often huge, size.
TEST_P(SdlCachePlacement, OnlyWhatReachesTheViewIsLoaded) {
  const PlaceCase& p = GetParam();
  std::string path = write_png("red.png", 16, 16, {255, 0, 0, 255}, {255, 0, 0, 255});
  list.commands.push_back(sprite(path, p.center, p.size, p.angle));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->cache_stats().sprites, p.drawn ? 1u : 0u);
  Color edge = canvas->pixel(0, 80);
  EXPECT_TRUE(near(edge, p.drawn ? Color{1, 0, 0, 1} : Color{0, 0, 0, 1})) << describe(edge);
}

INSTANTIATE_TEST_SUITE_P(
    SdlPlacement, SdlCachePlacement,
    ::testing::Values(PlaceCase{"bar_left_of_view", {-1280, 80}, {2560, 3280}, 0, false},
                      PlaceCase{"bar_above_view", {100, -1280}, {3840, 2560}, 0, false},
                      PlaceCase{"bar_right_of_view", {200 + 50, 80}, {100, 400}, 0, false},
                      PlaceCase{"one_pixel_in", {-49, 80}, {100, 100}, 0, true},
                      PlaceCase{"turned_corner_reaches_in", {-30, 80}, {60, 60}, 45, true},
                      PlaceCase{"turned_bar_stays_out", {-60, 80}, {100, 20}, 90, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SolidCase {
  const char* name;
  float angle;
};

void PrintTo(const SolidCase& c, std::ostream* os) {
  *os << c.name;
}

class SdlCacheSolid : public SdlCache, public ::testing::WithParamInterface<SolidCase> {};

// Full-screen dimming panels are a stretched white picture: they are filled, not copied.
TEST_P(SdlCacheSolid, OneColourPictureIsFilledWithItsTintedColour) {
  std::string white =
      write_png("white.png", 8, 8, {255, 255, 255, 255}, {255, 255, 255, 255}, false);
  list.clear = {0, 0, 1, 1};
  DrawCommand c = sprite(white, {100, 80}, {120, 60}, GetParam().angle);
  c.color = {1, 0, 0, 0.5f};
  list.commands.push_back(c);
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->cache_stats().variants, 0u);
  EXPECT_TRUE(near(canvas->pixel(100, 80), {0.5f, 0, 0.5f, 1})) << describe(canvas->pixel(100, 80));
  EXPECT_TRUE(near(canvas->pixel(5, 5), {0, 0, 1, 1})) << describe(canvas->pixel(5, 5));
}

INSTANTIATE_TEST_SUITE_P(SdlSolid, SdlCacheSolid,
                         ::testing::Values(SolidCase{"upright", 0}, SolidCase{"half_turn", 180},
                                           SolidCase{"quarter_turn", 90}, SolidCase{"slanted", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlCache, UprightSolidCoversTheSameWholePixelsAsAPicture) {
  std::string white = write_png("white.png", 8, 8, {255, 255, 255, 255}, {255, 255, 255, 255});
  std::string stripes = write_png("two.png", 8, 8, {255, 255, 255, 255}, {255, 255, 254, 255});
  list.commands.push_back(sprite(white, {50.4f, 40.6f}, {21.2f, 10.6f}));
  list.commands.push_back(sprite(stripes, {150.4f, 40.6f}, {21.2f, 10.6f}));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  for (int y = 30; y < 52; ++y)
    for (int x = 35; x < 66; ++x)
      EXPECT_EQ(canvas->pixel(x, y).r, canvas->pixel(x + 100, y).r) << x << "," << y;
}

// An RGB picture is opaque: drawn as it is it needs no copy, and every other way it still
// lands, mirrors and tints like any picture.
TEST_F(SdlCache, OpaquePictureDrawsDirectlyOrThroughACopy) {
  std::string rgb = write_png("rgb.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255}, false);
  list.clear = {0, 0, 1, 1};
  list.commands.push_back(sprite(rgb, {50, 40}, {40, 20}));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->cache_stats().variants, 0u);
  EXPECT_TRUE(near(canvas->pixel(40, 40), {1, 0, 0, 1})) << describe(canvas->pixel(40, 40));
  EXPECT_TRUE(near(canvas->pixel(60, 40), {0, 1, 0, 1})) << describe(canvas->pixel(60, 40));
  EXPECT_TRUE(near(canvas->pixel(29, 40), {0, 0, 1, 1})) << describe(canvas->pixel(29, 40));

  DrawCommand mirrored = sprite(rgb, {100, 110}, {80, 40});
  mirrored.flip_x = true;
  DrawCommand faded = sprite(rgb, {100, 40}, {40, 20});
  faded.color = {1, 1, 1, 0.5f};
  list.commands = {mirrored, faded};
  canvas->draw(list);
  EXPECT_EQ(canvas->cache_stats().variants, 2u);
  EXPECT_TRUE(near(canvas->pixel(80, 110), {0, 1, 0, 1})) << describe(canvas->pixel(80, 110));
  EXPECT_TRUE(near(canvas->pixel(120, 110), {1, 0, 0, 1})) << describe(canvas->pixel(120, 110));
  EXPECT_TRUE(near(canvas->pixel(90, 40), {0.5f, 0, 0.5f, 1})) << describe(canvas->pixel(90, 40));
}

TEST_F(SdlCache, SeeThroughPictureAtItsOwnSizeStillBlends) {
  std::string glass = write_png("glass.png", 40, 20, {255, 0, 0, 128}, {255, 0, 0, 0});
  list.clear = {0, 0, 1, 1};
  list.commands.push_back(sprite(glass, {50, 40}, {40, 20}));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(near(canvas->pixel(40, 40), {0.5f, 0, 0.5f, 1})) << describe(canvas->pixel(40, 40));
  EXPECT_TRUE(near(canvas->pixel(60, 40), {0, 0, 1, 1})) << describe(canvas->pixel(60, 40));
}

}  // namespace
}  // namespace lk

namespace lk {
namespace {

// A first frame brings many new pictures at once; they are decoded side by side, and each
// still lands once, in its place, with a missing file warned about once.
TEST_F(SdlCache, ManyNewPicturesInOneFrameEachLoadOnce) {
  list.reset(400, 40);
  std::vector<SDL_Color> colours;
  for (int i = 0; i < 9; ++i) {
    SDL_Color c{Uint8(20 + 25 * i), Uint8(200 - 20 * i), Uint8(60), 255};
    colours.push_back(c);
    // Two halves alike but for one channel, so that none is a one-colour picture.
    SDL_Color other = c;
    other.b = 70;
    std::string path = write_png(std::string("p").append(std::to_string(i)).append(".png"), 8, 8, c,
                                 other, i % 2 == 0);
    for (int copy = 0; copy < 2; ++copy)
      list.commands.push_back(sprite(path, {20.0f + 40 * i, 10.0f + 20 * copy}, {16, 16}));
  }
  list.commands.push_back(sprite((dir / "missing.png").string(), {380, 20}, {16, 16}));
  list.commands.push_back(sprite((dir / "missing.png").string(), {380, 30}, {8, 8}));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->cache_stats().sprites, 10u);  // nine pictures and the failed one
  for (int i = 0; i < 9; ++i) {
    Color want{colours[i].r / 255.0f, colours[i].g / 255.0f, colours[i].b / 255.0f, 1};
    Color got = canvas->pixel(15 + 40 * i, 10);
    EXPECT_TRUE(near(got, want)) << i << ": " << describe(got) << " for " << describe(want);
  }
  EXPECT_TRUE(near(canvas->pixel(380, 20), {1, 0, 1, 1})) << describe(canvas->pixel(380, 20));
  int warned = 0;
  for (const LogLine& l : log.lines()) warned += l.text.find("missing.png") != std::string::npos;
  EXPECT_EQ(warned, 1);
}

}  // namespace
}  // namespace lk
