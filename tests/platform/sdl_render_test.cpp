// Offscreen rendering of draw lists with the SDL software renderer (no display needed).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/video.h"
#include "sdl_heap.h"
#include "support/png_io.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// Channels run from 0 to 1. Any two of these colours differ by a whole 1 in some channel, so a
// probe that hits the wrong one cannot slip through a small tolerance.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1};
// Opaque black: a half transparent colour drawn over it comes out at half its value, with alpha
// still 1.
constexpr Color kBackground{0, 0, 0, 1};

// Compares channel by channel, alpha included. The default of 0.06 allows about 15 steps of 255
// for scaling and rounding; 0.0f demands equal values.
bool near(Color a, Color b, float tolerance = 0.06f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ", " + std::to_string(c.a) + ")";
}

// A 40x40 image whose quadrants are red (top left), blue (top right), green (bottom left) and
// yellow (bottom right): every mirror and turn shows.
void write_quadrant_png(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
  // An ASSERT returns only from the function it stands in, and that function must return void.
  // That is why this helper hands nothing back, and a failure here does not stop SetUp itself.
  ASSERT_NE(s, nullptr);
  // Fills one 20x20 quadrant, given its top left corner, with an opaque colour.
  auto fill = [&](int x, int y, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect{x, y, 20, 20};
    SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, 255));
  };
  fill(0, 0, 255, 0, 0);
  fill(20, 0, 0, 0, 255);
  fill(0, 20, 0, 255, 0);
  fill(20, 20, 255, 255, 0);
  ASSERT_EQ(lk::test::save_png(s, path.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(s);
}

// Colour, flips and angle stay at the defaults of DrawCommand; tests that need others set them on
// the returned command before pushing it.
DrawCommand sprite(const std::string& path, Vec2 center, Vec2 size) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Sprite;
  c.asset = path;
  c.center = center;
  c.size = size;
  return c;
}

// Placed by its centre: {60, 50} with size {40, 20} covers x 40 to 80 and y 40 to 60. The angle is
// in degrees.
DrawCommand rect(Vec2 center, Vec2 size, Color color, float angle = 0) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Rect;
  c.center = center;
  c.size = size;
  c.color = color;
  c.angle = angle;
  return c;
}

// The asset is left unset, which draws with the default font; a font's path would go there. The
// size is that of the box the text is aligned in, not of the text.
DrawCommand label(const std::string& text, Vec2 center, Vec2 size, TextAlign align) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.text = text;
  c.center = center;
  c.size = size;
  c.align = align;
  c.font_size = 28;
  return c;
}

// Counts lines, not occurrences: a line that holds the part twice still counts once.
int count_lines_containing(const Log& log, const std::string& part) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](auto& l) {
    return l.text.find(part) != std::string::npos;
  }));
}

// Each test gets a fresh fixture, so the log and the list start anew and a count of log lines
// covers that test alone.
class SdlRender : public ::testing::Test {
 protected:
  void SetUp() override {
    log.echo = false;
    // The process id keeps test processes running side by side out of each other's folder, which
    // TearDown removes whole.
    dir = fs::path(::testing::TempDir()) / ("lk_sdl_render_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    quadrants = (dir / "quadrants.png").string();
    write_quadrant_png(quadrants);
    // The middle of this frame is 100,80, the point many tests draw around and probe from.
    list.reset(200, 160);
    list.clear = kBackground;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Makes a new canvas on each call, so a test that needs caches to carry over keeps the returned
  // one and draws on it again. A failed creation is recorded here and returns null, so callers
  // still assert before using it.
  std::unique_ptr<SoftwareCanvas> draw() {
    auto canvas = SoftwareCanvas::create(list.width, list.height, log);
    EXPECT_NE(canvas, nullptr);
    if (canvas) canvas->draw(list);
    return canvas;
  }

  // Pixels in the rectangle that differ from the background.
  static int ink(const SoftwareCanvas& canvas, int x0, int y0, int x1, int y1) {
    int n = 0;
    // The right and bottom bounds are left out, so neighbouring bands such as 10 to 70 and 70 to
    // 130 share no pixel. The tolerance of 0.1 keeps the faintest edge pixels from counting as
    // ink.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += !near(canvas.pixel(x, y), kBackground, 0.1f);
    return n;
  }

  Log log;
  fs::path dir;
  std::string quadrants;
  DrawList list;
};

TEST_F(SdlRender, PngHasTheListSizeAndShowsTheScene) {
  // Differs from the fixture's 200x160, so the size check below proves the file follows the list.
  list.reset(320, 200);
  list.commands.push_back(rect({60, 50}, {40, 20}, kGreen));
  list.commands.push_back(sprite(quadrants, {250, 150}, {40, 40}));
  std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(render_png(list, path, log));

  SDL_Surface* loaded = lk::test::load_png(path.c_str());
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  // The loader may give another layout; after this each pixel is four bytes in the order red,
  // green, blue, alpha, which the reading below relies on.
  SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 320);
  EXPECT_EQ(png->h, 200);
  auto at = [&](int x, int y) {
    // Rows are stepped by pitch, since a surface's rows may be padded beyond width times four.
    const Uint8* p = static_cast<const Uint8*>(png->pixels) + y * png->pitch + x * 4;
    return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  };
  EXPECT_TRUE(near(at(60, 50), kGreen)) << describe(at(60, 50));
  EXPECT_TRUE(near(at(5, 5), kBackground)) << describe(at(5, 5));
  EXPECT_TRUE(near(at(90, 50), kBackground)) << "rect must not spill past its edge";
  // The sprite covers x 230 to 270 and y 130 to 170, so 240,140 is the middle of its top left
  // quadrant and 260,160 that of its bottom right one.
  EXPECT_TRUE(near(at(240, 140), kRed)) << describe(at(240, 140));
  EXPECT_TRUE(near(at(260, 160), kYellow)) << describe(at(260, 160));
  SDL_FreeSurface(png);
}

// The four colours are those expected on the screen after the flip and turn, not those in the
// source picture.
struct TransformCase {
  const char* name;
  Vec2 size;
  bool flip_x, flip_y;
  float angle;
  Color top_left, top_right, bottom_left, bottom_right;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const TransformCase& t, std::ostream* os) {
  *os << t.name;
}

class SdlSpriteTransform : public SdlRender, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(SdlSpriteTransform, QuadrantsLandWhereTheTransformPutsThem) {
  const TransformCase& t = GetParam();
  DrawCommand c = sprite(quadrants, {100, 80}, t.size);
  c.flip_x = t.flip_x;
  c.flip_y = t.flip_y;
  c.angle = t.angle;
  list.commands.push_back(c);
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // A quarter of the size from the centre is the middle of a quadrant, away from the seams where
  // scaling may mix colours. For 80x60 this gives 20 and 15, so the first probe is at 80,65.
  int dx = static_cast<int>(t.size.x / 4), dy = static_cast<int>(t.size.y / 4);
  struct Probe {
    int x, y;
    Color expected;
  } probes[] = {{100 - dx, 80 - dy, t.top_left},
                {100 + dx, 80 - dy, t.top_right},
                {100 - dx, 80 + dy, t.bottom_left},
                {100 + dx, 80 + dy, t.bottom_right}};
  for (const Probe& p : probes)
    EXPECT_TRUE(near(canvas->pixel(p.x, p.y), p.expected))
        << "at " << p.x << "," << p.y << ": " << describe(canvas->pixel(p.x, p.y));
  // Nothing outside the drawn square (its corners after a quarter turn stay inside).
  EXPECT_TRUE(near(canvas->pixel(100 - int(t.size.x / 2) - 3, 80), kBackground));
  // Three pixels below the bottom edge, to leave room for a soft border: for 80x60 that is row
  // 113.
  EXPECT_TRUE(near(canvas->pixel(100, 80 + int(t.size.y / 2) + 3), kBackground));
}

// Positive angles turn clockwise: at 90 degrees the green bottom left quadrant moves to the top
// left and red moves to the top right. Flips and turns are covered both at the picture's own size
// and enlarged. The case names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SdlTransforms, SdlSpriteTransform,
    ::testing::Values(
        TransformCase{"native", {40, 40}, false, false, 0, kRed, kBlue, kGreen, kYellow},
        TransformCase{"scaled", {80, 60}, false, false, 0, kRed, kBlue, kGreen, kYellow},
        TransformCase{"flip_x", {80, 80}, true, false, 0, kBlue, kRed, kYellow, kGreen},
        TransformCase{"flip_y", {80, 80}, false, true, 0, kGreen, kYellow, kRed, kBlue},
        TransformCase{
            "quarter_clockwise", {80, 80}, false, false, 90, kGreen, kRed, kYellow, kBlue},
        TransformCase{
            "negative_quarter", {80, 80}, false, false, -90, kBlue, kYellow, kRed, kGreen},
        TransformCase{"half_turn", {40, 40}, false, false, 180, kYellow, kGreen, kBlue, kRed},
        TransformCase{"flip_x_native", {40, 40}, true, false, 0, kBlue, kRed, kYellow, kGreen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlRender, SpriteColourTintsAndFades) {
  DrawCommand c = sprite(quadrants, {100, 80}, {80, 80});
  // The colour multiplies the picture's channels, and its alpha then fades the result over the
  // background.
  c.color = {1, 0, 1, 0.5f};
  list.commands.push_back(c);
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // Yellow times magenta is red, then half of it over black.
  EXPECT_TRUE(near(canvas->pixel(120, 100), {0.5f, 0, 0, 1})) << describe(canvas->pixel(120, 100));
  // Blue times magenta stays blue, then half of it over black leaves 0.5.
  EXPECT_TRUE(near(canvas->pixel(120, 60), {0, 0, 0.5f, 1})) << describe(canvas->pixel(120, 60));
}

TEST_F(SdlRender, LaterCommandsDrawOverEarlierOnes) {
  list.commands.push_back(rect({100, 80}, {100, 100}, kBlue));
  list.commands.push_back(rect({100, 80}, {20, 20}, {1, 1, 1, 0.5f}));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // White at half strength over blue: red and green rise from 0 to 0.5, while blue stays at 1.
  EXPECT_TRUE(near(canvas->pixel(100, 80), {0.5f, 0.5f, 1, 1})) << describe(canvas->pixel(100, 80));
  // Inside the blue square, x 50 to 150, but left of the white one, which begins at x 90.
  EXPECT_TRUE(near(canvas->pixel(70, 80), kBlue));
}

TEST_F(SdlRender, RotatedRectIsTurned) {
  // Turned upright, the 100x10 bar covers x 95 to 105 and y 30 to 130. So 100,120 is inked only if
  // it turned, and 140,80 only if it did not.
  list.commands.push_back(rect({100, 80}, {100, 10}, kGreen, 90));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(near(canvas->pixel(100, 120), kGreen)) << describe(canvas->pixel(100, 120));
  EXPECT_TRUE(near(canvas->pixel(140, 80), kBackground)) << describe(canvas->pixel(140, 80));
}

TEST_F(SdlRender, MissingSpriteIsMagentaAndWarnedOncePerPath) {
  std::string missing = (dir / "nope.png").string();
  list.commands.push_back(sprite(missing, {50, 50}, {30, 30}));
  list.commands.push_back(sprite(missing, {150, 50}, {30, 30}));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // With two sprites a frame and three frames, the missing file is asked for six times, yet only
  // one line may name it.
  canvas->draw(list);
  canvas->draw(list);
  EXPECT_TRUE(near(canvas->pixel(50, 50), {1, 0, 1, 1})) << describe(canvas->pixel(50, 50));
  EXPECT_TRUE(near(canvas->pixel(150, 50), {1, 0, 1, 1}));
  EXPECT_EQ(count_lines_containing(log, missing), 1);
}

TEST_F(SdlRender, TextInksItsRectangleOnTheAlignedSide) {
  list.reset(400, 200);
  list.clear = kBackground;
  // Each label's rectangle spans the whole width; its ink must hug the aligned side.
  list.commands.push_back(label("Left", {200, 40}, {400, 60}, TextAlign::Left));
  list.commands.push_back(label("Mid", {200, 100}, {400, 60}, TextAlign::Center));
  list.commands.push_back(label("Right", {200, 160}, {400, 60}, TextAlign::Right));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // The three boxes fill rows 10 to 70, 70 to 130 and 130 to 190. Each pair of checks wants ink
  // near the aligned side and none in the rest of that band.
  EXPECT_GT(ink(*canvas, 0, 10, 100, 70), 50);
  EXPECT_EQ(ink(*canvas, 100, 10, 400, 70), 0);
  EXPECT_GT(ink(*canvas, 150, 70, 250, 130), 50);
  // The centred text must stay within x 130 to 270, so ink on either side fails the sum.
  EXPECT_EQ(ink(*canvas, 0, 70, 130, 130) + ink(*canvas, 270, 70, 400, 130), 0);
  EXPECT_GT(ink(*canvas, 300, 130, 400, 190), 50);
  EXPECT_EQ(ink(*canvas, 0, 130, 300, 190), 0);
  // Vertically centred: nothing far above or below the middle line.
  EXPECT_EQ(ink(*canvas, 0, 0, 400, 12), 0);
}

TEST_F(SdlRender, TextTakesItsColour) {
  DrawCommand c = label("HHHH", {100, 80}, {200, 60}, TextAlign::Center);
  c.color = kYellow;
  c.font_size = 40;
  list.commands.push_back(c);
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  int yellow = 0;
  // The tight tolerance counts only pixels in full yellow and leaves out the softened edges of the
  // strokes; the large font gives enough of them.
  for (int y = 50; y < 110; ++y)
    for (int x = 0; x < 200; ++x) yellow += near(canvas->pixel(x, y), kYellow, 0.02f);
  EXPECT_GT(yellow, 100);
}

TEST_F(SdlRender, MissingFontFallsBackToTheDefaultWithOneWarning) {
  std::string font = (dir / "missing.ttf").string();
  DrawCommand c = label("Gold 10", {100, 80}, {200, 60}, TextAlign::Center);
  c.asset = font;
  list.commands.push_back(c);
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // A new text cannot be served by the label already made, so the missing font is needed again
  // without a second warning. The command pushed before is a copy and still reads Gold 10.
  c.text = "Gold 11";
  list.commands.push_back(c);
  canvas->draw(list);
  EXPECT_GT(ink(*canvas, 0, 50, 200, 110), 50);
  EXPECT_EQ(count_lines_containing(log, font), 1);
}

TEST_F(SdlRender, SteadyFramesReuseEveryCachedImage) {
  // Six angles from 0 to 75 degrees, every other one mirrored, all from one file: the picture
  // counts once in the cache however many turned copies it needs.
  for (int i = 0; i < 6; ++i) {
    DrawCommand c = sprite(quadrants, {30.0f + i * 25, 60}, {30, 30});
    c.angle = i * 15.0f;
    c.flip_x = i % 2;
    list.commands.push_back(c);
  }
  list.commands.push_back(label("Wave 3", {100, 130}, {200, 40}, TextAlign::Center));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // A copy of the counts after one frame. Drawing the same list twenty times more must add no
  // label, no copy and no bytes.
  RenderCacheStats first = canvas->cache_stats();
  EXPECT_EQ(first.sprites, 1u);
  EXPECT_EQ(first.labels, 1u);
  for (int i = 0; i < 20; ++i) canvas->draw(list);
  RenderCacheStats later = canvas->cache_stats();
  EXPECT_EQ(later.labels, first.labels);
  EXPECT_EQ(later.variants, first.variants);
  EXPECT_EQ(later.variant_bytes, first.variant_bytes);
}

// A sprite turning a degree a frame shares a few coarse turns instead of a new copy a frame;
// once it holds still, it is drawn at its exact angle, as a fresh canvas draws it.
TEST_F(SdlRender, TurningSpriteSharesCoarseTurnsAndSettlesExactly) {
  DrawCommand c = sprite(quadrants, {100, 60}, {40, 40});
  c.angle = 30;
  list.commands = {c};
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // The count with the first angle alone, so that only copies added by turning are measured.
  std::size_t still = canvas->cache_stats().variants;
  for (int i = 1; i <= 10; ++i) {
    list.commands[0].angle = 30.0f + i;
    canvas->draw(list);
  }
  // A copy for each angle would add ten and break this bound.
  EXPECT_LE(canvas->cache_stats().variants, still + 4) << "ten angles, three coarse turns";
  canvas->draw(list);  // held at 40 degrees
  // This canvas meets 40 degrees in its very first frame, so it has no turning behind it. The
  // comparison allows no difference at all.
  auto fresh = draw();
  for (int y = 30; y < 90; y += 3)
    for (int x = 70; x < 130; x += 3)
      ASSERT_TRUE(near(canvas->pixel(x, y), fresh->pixel(x, y), 0.0f)) << x << "," << y;
}

TEST_F(SdlRender, LabelsLeftUndrawnAreReleasedWithTheirCopies) {
  DrawCommand counter = label("Gold 0", {100, 40}, {200, 40}, TextAlign::Center);
  counter.color = kYellow;  // tinted, so it has a baked copy
  list.commands.push_back(counter);
  list.commands.push_back(label("Lives", {100, 100}, {200, 40}, TextAlign::Center));
  auto canvas = draw();
  ASSERT_NE(canvas, nullptr);
  // A counter ticking every frame makes a new label each time; the old ones must not pile up.
  for (int i = 1; i < 1000; ++i) {
    // Each frame brings a text not seen before, a thousand counter labels by the end.
    list.commands[0].text = "Gold " + std::to_string(i);
    canvas->draw(list);
  }
  RenderCacheStats stats = canvas->cache_stats();
  // At least the counter's current text and the label drawn every frame must still be held.
  EXPECT_GE(stats.labels, 2u);
  EXPECT_LT(stats.labels, 450u) << "labels unused for a few hundred frames are released";
  EXPECT_LT(stats.variants, 450u);
  EXPECT_GT(ink(*canvas, 0, 80, 200, 120), 20) << "the label drawn every frame stays";
}

// A label keeps only the copy it is drawn from, as sprites do: its white rasterised text goes
// once the copy is made. Drawn in a new colour later it is rasterised again, and looks as it
// would on a fresh canvas.
TEST_F(SdlRender, LabelsKeepOnlyTheCopyTheyAreDrawnFrom) {
  list.reset(640, 480);
  // Refills the list with twelve labels of different texts, in rows 38 pixels high that touch
  // without overlapping. A new word makes twelve new labels, while a new colour alone asks for new
  // copies of the same texts.
  auto lines = [&](const std::string& word, Color color) {
    list.commands.clear();
    for (int i = 0; i < 12; ++i) {
      DrawCommand c = label(word + " " + std::to_string(i * 1111), {320, 20.0f + i * 38}, {600, 38},
                            TextAlign::Center);
      c.font_size = 34;
      c.color = color;
      list.commands.push_back(c);
    }
  };
  SdlHeap heap;
  auto canvas = SoftwareCanvas::create(640, 480, log);
  ASSERT_NE(canvas, nullptr);
  lines("Warm-up", kYellow);  // the font opens and the canvas is made before counting starts
  canvas->draw(list);
  lines("Treasury", kYellow);
  // Read after the first frame, so the growth measured is that of the twelve new labels.
  const long long before = heap.live();
  canvas->draw(list);
  const RenderCacheStats stats = canvas->cache_stats();
  // The copies of both words are in variant_bytes, so half of it stands for the new ones, with
  // 16384 bytes of room for small allocations. White text kept beside each copy would count on
  // top.
  EXPECT_LE(heap.live() - before, static_cast<long long>(stats.variant_bytes) / 2 + 16 * 1024)
      << "twelve new labels hold their copies alone (half of them are the old ones, released "
         "later)";

  lines("Treasury", kGreen);  // every label again, another colour
  canvas->draw(list);
  auto fresh = SoftwareCanvas::create(640, 480, log);
  ASSERT_NE(fresh, nullptr);
  fresh->draw(list);
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2)
      ASSERT_TRUE(near(canvas->pixel(x, y), fresh->pixel(x, y), 0.0f)) << x << "," << y;
  // Both canvases write to this log, so rasterising the labels again must not warn either.
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlRender, CanvasFollowsTheListSize) {
  // Made smaller than the list on purpose: drawing has to resize it to 120x90.
  auto canvas = SoftwareCanvas::create(64, 64, log);
  ASSERT_NE(canvas, nullptr);
  list.reset(120, 90);
  list.clear = kBlue;
  canvas->draw(list);
  EXPECT_EQ(canvas->width(), 120);
  EXPECT_EQ(canvas->height(), 90);
  EXPECT_TRUE(near(canvas->pixel(119, 89), kBlue));
  // One column past the right edge reads as all zeros. Alpha 0 tells this apart from opaque black,
  // which would fail here.
  EXPECT_TRUE(near(canvas->pixel(120, 0), {0, 0, 0, 0}));
}

TEST_F(SdlRender, UnwritablePathOrEmptySizeFailsWithAnError) {
  // The size is still valid here, so the failure comes from the folder that does not exist.
  EXPECT_FALSE(render_png(list, (dir / "no" / "such" / "dir.png").string(), log));
  EXPECT_EQ(count_lines_containing(log, "dir.png"), 1);
  // A width of zero is enough to fail, and no file may be left behind.
  list.reset(0, 100);
  EXPECT_FALSE(render_png(list, (dir / "empty.png").string(), log));
  EXPECT_FALSE(fs::exists(dir / "empty.png"));
  // The count above proves there is at least one line, so this loop does check something.
  for (const LogLine& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace lk
