// What the software canvas loads and keeps: nothing for what lies off the view, and opaque or
// single-colour pictures drawn the cheap way with the same pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/video.h"
#include "sdl_heap.h"
#include "support/png_io.h"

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

// An opaque black rectangle: a background or a cover.
DrawCommand black_rect(Vec2 center, Vec2 size) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Rect;
  c.center = center;
  c.size = size;
  c.color = {0, 0, 0, 1};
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
    EXPECT_EQ(lk::test::save_png(s, path.c_str()), 0) << SDL_GetError();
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

// An RGB picture of w x h with smooth colours that differ in every direction.
std::string write_gradient(const fs::path& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
      p[0] = static_cast<Uint8>(255 * x / w);
      p[1] = static_cast<Uint8>(255 * y / h);
      p[2] = static_cast<Uint8>((x / 16 + y / 16) % 2 ? 200 : 40);
    }
  lk::test::save_png(s, path.string().c_str());
  SDL_FreeSurface(s);
  return path.string();
}

struct CutCase {
  const char* name;
  bool flip_x, flip_y;
  float angle;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

class SdlCacheBigPicture : public SdlCache, public ::testing::WithParamInterface<CutCase> {};

// A background bigger than the view keeps a copy of the view's size, with the very pixels that
// view shows of the whole scaled picture (here drawn whole on a big canvas).
TEST_P(SdlCacheBigPicture, KeepsOnlyWhatTheViewShows) {
  std::string big = write_gradient(dir / "big.png", 1024, 640);
  DrawCommand c = sprite(big, {100, 80}, {1536, 960}, GetParam().angle);
  c.flip_x = GetParam().flip_x;
  c.flip_y = GetParam().flip_y;
  list.commands = {c};
  auto small = draw();
  ASSERT_NE(small, nullptr);
  EXPECT_LE(small->cache_stats().variant_bytes, 200u * 160u * 4u);

  DrawList whole;
  whole.reset(1600, 1000);
  c.center = {800, 500};
  whole.commands = {c};
  auto reference = SoftwareCanvas::create(1600, 1000, log);
  reference->draw(whole);
  for (int y = 0; y < 160; y += 7)
    for (int x = 0; x < 200; x += 5) {
      Color a = small->pixel(x, y), b = reference->pixel(x + 700, y + 420);
      ASSERT_TRUE(near(a, b, 0.01f)) << x << "," << y << " " << describe(a) << describe(b);
    }
}

INSTANTIATE_TEST_SUITE_P(SdlBig, SdlCacheBigPicture,
                         ::testing::Values(CutCase{"Upright", false, false, 0},
                                           CutCase{"Mirrored", true, false, 0},
                                           CutCase{"Flipped", false, true, 0},
                                           CutCase{"HalfTurn", false, false, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once copied, a big picture's pixels are freed; drawn at another size, it is decoded again.
TEST_F(SdlCache, BigPictureDrawnAnotherWayLaterIsDecodedAgain) {
  std::string big = write_gradient(dir / "big.png", 1024, 640);
  list.commands = {sprite(big, {100, 80}, {400, 250})};
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  list.commands = {sprite(big, {100, 80}, {300, 200})};
  canvas->draw(list);
  canvas->draw(list);
  auto fresh = draw();
  for (int y = 0; y < 160; y += 9)
    for (int x = 0; x < 200; x += 9)
      ASSERT_TRUE(near(canvas->pixel(x, y), fresh->pixel(x, y), 0.0f)) << x << "," << y;
  EXPECT_TRUE(log.lines().empty());
}

// A big background shown again in a later scene is made straight from its file, a row at a
// time, and shows the very pixels it showed the first time, mirrored or not.
TEST_F(SdlCache, BigPictureShownAgainLaterShowsTheSamePixels) {
  std::string big = write_gradient(dir / "big.png", 1024, 640);
  DrawCommand c = sprite(big, {130, 60}, {1536, 960});
  c.flip_x = true;
  list.scene = 1;
  list.commands = {c};
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  std::vector<Color> first;
  for (int y = 0; y < 160; y += 3)
    for (int x = 0; x < 200; x += 3) first.push_back(canvas->pixel(x, y));
  list.scene = 2;
  list.commands.clear();
  canvas->draw(list);
  EXPECT_EQ(canvas->cache_stats().sprites, 0u);
  list.scene = 3;
  list.commands = {c};
  canvas->draw(list);
  std::size_t i = 0;
  for (int y = 0; y < 160; y += 3)
    for (int x = 0; x < 200; x += 3, ++i)
      ASSERT_TRUE(near(canvas->pixel(x, y), first[i], 0.0f)) << x << "," << y;
}

// A big background whose file breaks between two scenes is warned about and shown as a missing
// picture, as a picture broken from the start is.
TEST_F(SdlCache, BigPictureBrokenBeforeItIsShownAgainIsWarnedAbout) {
  std::string big = write_gradient(dir / "big.png", 1024, 640);
  list.scene = 1;
  list.commands = {sprite(big, {100, 80}, {1536, 960})};
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  list.scene = 2;
  list.commands.clear();
  canvas->draw(list);
  fs::resize_file(big, fs::file_size(big) / 2);
  list.scene = 3;
  list.commands = {sprite(big, {100, 80}, {1536, 960})};
  canvas->draw(list);
  bool warned = false;
  for (const LogLine& line : log.lines())
    warned = warned || (line.level == LogLevel::Warning &&
                        line.text.find("could not be loaded") != std::string::npos);
  EXPECT_TRUE(warned);
  EXPECT_TRUE(near(canvas->pixel(100, 80), {1, 0, 1, 1})) << describe(canvas->pixel(100, 80));
}

// A panel growing frame by frame keeps only its latest big copy, and a closed one lets go of its
// copy a few frames later: neither piles up full-size copies until the byte bound. Nor is a
// copy ever held twice while a frame is drawn: not beside the one of the frame before, nor
// while it is encoded for blitting.
TEST_F(SdlCache, BigCopiesOfAGrowingOrClosedPanelDoNotPileUp) {
  std::string panel = write_png("panel.png", 64, 64, {255, 0, 0, 200}, {0, 0, 255, 255});
  SdlHeap heap;
  DrawList big;
  big.reset(800, 640);
  auto canvas = SoftwareCanvas::create(800, 640, log);
  ASSERT_NE(canvas, nullptr);
  canvas->draw(big);
  const long long before = heap.live();
  for (int step = 0; step < 20; ++step) {
    float w = 560.0f + 10 * step, h = 480.0f + 8 * step;
    big.commands = {sprite(panel, {400, 320}, {w, h})};
    heap.mark();
    canvas->draw(big);
    const long long copy = static_cast<long long>(w * h * 4);
    EXPECT_LE(canvas->cache_stats().variant_bytes, std::size_t(copy) + 4096) << step;
    EXPECT_LE(heap.peak() - before, copy + copy / 8) << step;
  }
  big.commands.clear();
  for (int frame = 0; frame < 10; ++frame) canvas->draw(big);
  EXPECT_EQ(canvas->cache_stats().variant_bytes, 0u);
}

// A closed panel's big copy goes a few frames later over a full-view background too (a menu):
// only a cover drawn over the panel, which hides it for a while, keeps it.
TEST_F(SdlCache, AClosedPanelsBigCopyGoesUnlessACoverHidesIt) {
  std::string panel = write_png("panel.png", 64, 64, {255, 0, 0, 200}, {0, 0, 255, 255});
  const DrawCommand ground = black_rect({400, 320}, {800, 640});
  const DrawCommand shown = sprite(panel, {400, 320}, {600, 500});
  struct Case {
    const char* what;
    std::vector<DrawCommand> open, closed;
    bool kept;
  };
  const Case cases[] = {
      {"closed over a background", {ground, shown}, {ground}, false},
      {"hidden under a cover", {shown}, {shown, ground}, true},
  };
  for (const Case& c : cases) {
    DrawList big;
    big.reset(800, 640);
    auto canvas = SoftwareCanvas::create(800, 640, log);
    ASSERT_NE(canvas, nullptr);
    big.commands = c.open;
    canvas->draw(big);
    ASSERT_GE(canvas->cache_stats().variant_bytes, 600u * 500u * 4u) << c.what;
    big.commands = c.closed;
    for (int frame = 0; frame < 10; ++frame) canvas->draw(big);
    EXPECT_EQ(canvas->cache_stats().variant_bytes > 0, c.kept) << c.what;
  }
}

// Two panels of one picture at two big sizes in every frame (a popup over a page) keep both
// copies: neither is taken for the other's previous size and made again each frame.
TEST_F(SdlCache, OnePictureAtTwoBigSizesKeepsBothCopies) {
  std::string panel = write_png("panel.png", 64, 64, {255, 0, 0, 200}, {0, 0, 255, 255});
  SdlHeap heap;
  DrawList big;
  big.reset(800, 640);
  big.commands = {sprite(panel, {400, 320}, {700, 560}), sprite(panel, {400, 320}, {400, 300})};
  auto canvas = SoftwareCanvas::create(800, 640, log);
  ASSERT_NE(canvas, nullptr);
  canvas->draw(big);
  for (int frame = 0; frame < 5; ++frame) {
    const long long before = heap.live();
    heap.mark();
    canvas->draw(big);
    EXPECT_LT(heap.peak() - before, 64 * 1024) << frame;
    EXPECT_EQ(canvas->cache_stats().variants, 2u) << frame;
  }
}

// What lies under an opaque command over the whole view (a loading screen) is not drawn, and
// so not even loaded; what lies above it is.
TEST_F(SdlCache, NothingUnderAFullViewCoverIsDrawn) {
  std::string under = write_png("under.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255});
  std::string above = write_png("above.png", 40, 20, {0, 0, 255, 255}, {0, 0, 255, 255});
  const DrawCommand cover = black_rect({100, 80}, {200, 160});
  list.commands = {sprite(under, {50, 40}, {40, 20}), cover, sprite(above, {150, 40}, {30, 20})};
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->cache_stats().sprites, 1u);
  EXPECT_TRUE(near(canvas->pixel(50, 40), {0, 0, 0, 1})) << describe(canvas->pixel(50, 40));
  EXPECT_TRUE(near(canvas->pixel(150, 40), {0, 0, 1, 1})) << describe(canvas->pixel(150, 40));
  list.commands[1].color.a = 0.5f;  // a see-through cover hides nothing
  canvas->draw(list);
  EXPECT_EQ(canvas->cache_stats().sprites, 2u);
}

// The first frame of a new scene keeps what it draws and lets go of the rest.
TEST_F(SdlCache, SceneChangeReleasesWhatTheOldSceneDrew) {
  std::string a = write_png("a.png", 40, 20, {255, 0, 0, 255}, {0, 255, 0, 128});
  std::string b = write_png("b.png", 40, 20, {0, 0, 255, 255}, {0, 255, 0, 128});
  list.scene = 0;
  list.commands = {sprite(a, {50, 40}, {30, 20}), sprite(b, {150, 40}, {30, 20})};
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->cache_stats().sprites, 2u);
  list.scene = 3;
  list.commands = {sprite(b, {150, 40}, {30, 20})};
  canvas->draw(list);
  EXPECT_EQ(canvas->cache_stats().sprites, 1u);
  EXPECT_EQ(canvas->cache_stats().variants, 1u);
  EXPECT_TRUE(near(canvas->pixel(145, 40), {0, 0, 1, 1})) << describe(canvas->pixel(145, 40));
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
