// Pictures prepared for a coming scene. A load without a worker prepares its big pictures a
// frame's share at a time: nothing until the painter has let go of what the coming scene hides,
// then the small files passed over up to one big picture, which is decoded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/backend/sdl/painter.h"
#include "platform/backend/sdl/prepared_pictures.h"
#include "support/png_io.h"

namespace lk::sdl {
namespace {

namespace fs = std::filesystem;

class PreparedPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("lk_prepared_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string write_png(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    EXPECT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 120, 200));
    std::string path = (dir / name).string();
    EXPECT_EQ(lk::test::save_png(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    return path;
  }

  static void free_all(std::vector<std::pair<std::string, ImageCache::Decoded>>& decoded) {
    for (auto& [path, d] : decoded)
      if (d.surface) SDL_FreeSurface(d.surface);
  }
  static void free_all(std::vector<PreparedPictures::Cut>& cuts) {
    for (auto& cut : cuts) destroy(cut.image);
  }

  fs::path dir;
};

TEST_F(PreparedPicturesTest, SomeAtATimeWaitForTheClearThenTakeUpToOneBigPicture) {
  // 512x512 at four bytes a pixel is the 1 MB from which a picture counts as big.
  std::vector<std::string> files{write_png("a.png", 16, 16),      write_png("big1.png", 512, 512),
                                 write_png("b.png", 16, 16),      write_png("c.png", 16, 16),
                                 write_png("big2.png", 600, 512), write_png("d.png", 16, 16)};
  PreparedPictures p;
  p.ask();
  EXPECT_EQ(p.prepare_some(files, 0), 0u) << "the painter has not let go yet";
  EXPECT_TRUE(p.take().empty());
  p.clear_to_go();
  EXPECT_EQ(p.prepare_some(files, 0), 2u);
  auto first = p.take();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].first, files[1]);
  EXPECT_EQ(p.prepare_some(files, 2), 3u);
  auto second = p.take();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].first, files[4]);
  EXPECT_EQ(p.prepare_some(files, 5), 1u) << "the small last one, nothing decoded";
  EXPECT_TRUE(p.take().empty());
  free_all(first);
  free_all(second);
}

// Held back until the coming scene's first frame is foretold: the big picture's copy is then made
// from the pixels decoded for it (which go), and the rest is handed over as decoded.
TEST_F(PreparedPicturesTest, AForetoldBigPictureIsHandedOverAsItsCopyOnly) {
  std::vector<std::string> files{write_png("small.png", 16, 16), write_png("big.png", 1024, 540)};
  PreparedPictures p;
  p.hold_decoded();
  p.prepare(files, true);
  EXPECT_TRUE(p.take().empty()) << "held until the first frame is foretold";
  Shape look{1843, 972, 0, false, false, {255, 255, 255, 255}};
  look.part = {100, 300, 1280, 672};
  p.bake_ahead({{files[1], look}});
  p.wait_baked();
  std::vector<PreparedPictures::Cut> cuts = p.take_cuts();
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].path, files[1]);
  EXPECT_EQ(cuts[0].w, 1024);
  EXPECT_EQ(cuts[0].image.w, 1280);
  EXPECT_EQ(cuts[0].image.h, 672);
  ASSERT_NE(cuts[0].image.surface, nullptr);
  Uint8 r = 0, g = 0, b = 0;
  Uint32 pixel = *static_cast<const Uint32*>(cuts[0].image.surface->pixels);
  SDL_GetRGB(pixel, cuts[0].image.surface->format, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{30, 120, 200}));
  auto rest = p.take();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].first, files[0]);
  free_all(rest);
  free_all(cuts);
}

// A copy made ahead is what its scene's first frame shows: when a later scene needs the picture
// again, it is made straight from the file in that look, never decoded whole next to the rest.
TEST_F(PreparedPicturesTest, ABigPictureMadeAheadOnceComesFromItsFileNextTime) {
  std::vector<std::string> files{write_png("big.png", 1024, 540)};
  Shape look{1843, 972, 0, false, false, {255, 255, 255, 255}};
  look.part = {100, 300, 1280, 672};
  PreparedPictures p;
  p.hold_decoded();
  p.prepare(files, true);
  p.bake_ahead({{files[0], look}});
  p.wait_baked();
  for (auto& cut : p.take_cuts()) destroy(cut.image);

  p.ask();
  p.clear_to_go();
  p.hold_decoded();
  p.prepare(files, true);
  std::vector<PreparedPictures::Cut> cuts = p.take_cuts();
  ASSERT_EQ(cuts.size(), 1u) << "made by the worker in the look shown last time";
  EXPECT_TRUE(SDL_RectEquals(&cuts[0].shape.part, &look.part));
  EXPECT_EQ(cuts[0].image.w, 1280);
  p.bake_ahead({{files[0], look}});
  p.wait_baked();
  EXPECT_TRUE(p.take().empty()) << "nothing decoded whole";
  EXPECT_TRUE(p.take_cuts().empty()) << "not made twice";
  free_all(cuts);
}

// What the coming first frame does not draw goes before its copies are made: the painter would
// let go of it as that frame starts, and held until then it only adds to the highest use.
TEST_F(PreparedPicturesTest, PicturesTheFirstFrameDoesNotDrawGoBeforeTheCopiesAreMade) {
  std::vector<std::string> files{write_png("drawn.png", 16, 16), write_png("undrawn.png", 16, 16),
                                 write_png("big.png", 1024, 540)};
  PreparedPictures p;
  p.hold_decoded();
  p.prepare(files, true);
  Shape look{1024, 540, 0, false, false, {255, 255, 255, 255}};
  const std::unordered_set<std::string_view> drawn{files[0], files[2]};
  p.let_go_of_undrawn(drawn);
  p.bake_ahead({{files[2], look}});
  p.wait_baked();
  std::vector<PreparedPictures::Cut> cuts = p.take_cuts();
  EXPECT_EQ(cuts.size(), 1u) << "the drawn big picture's copy is still made";
  auto rest = p.take();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].first, files[0]);
  free_all(rest);
  free_all(cuts);
}

// What the painter draws a sprite command from, foretold: only big unturned visible copies, cut
// to the view when they fill more than half of it.
TEST(PainterBigLook, OnlyBigUnturnedVisibleSpritesCutToTheView) {
  struct Case {
    const char* what;
    Vec2 center, size;
    float angle, alpha;
    bool big;
    SDL_Rect part;
  };
  const Case cases[] = {
      {"bigger than the view", {640, 400}, {2212, 1166}, 0, 1, true, {466, 183, 1280, 720}},
      {"a quarter of the view", {320, 180}, {640, 420}, 0, 1, true, {0, 0, 0, 0}},
      {"half off the left edge", {0, 360}, {1280, 720}, 0, 1, true, {640, 0, 640, 720}},
      {"small", {640, 360}, {200, 200}, 0, 1, false, {}},
      {"turned", {640, 360}, {1280, 720}, 90, 1, false, {}},
      {"unseen", {640, 360}, {1280, 720}, 0, 0, false, {}},
      {"off the view", {-2000, 360}, {1280, 720}, 0, 1, false, {}},
  };
  for (const Case& c : cases) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Sprite;
    d.center = c.center;
    d.size = c.size;
    d.angle = c.angle;
    d.color = {1, 1, 1, c.alpha};
    Shape look;
    ASSERT_EQ(Painter::big_look(d, 1280, 720, look), c.big) << c.what;
    if (!c.big) continue;
    EXPECT_EQ(look.w, int(c.size.x)) << c.what;
    EXPECT_EQ(look.h, int(c.size.y)) << c.what;
    EXPECT_TRUE(SDL_RectEquals(&look.part, &c.part) ||
                (c.part.w == 0 && look.part.w == 0 && look.part.h == 0))
        << c.what << ": " << look.part.x << "," << look.part.y << " " << look.part.w << "x"
        << look.part.h;
  }
}

}  // namespace
}  // namespace lk::sdl
