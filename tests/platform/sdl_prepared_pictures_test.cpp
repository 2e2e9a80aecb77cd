// A load without a worker prepares its big pictures a frame's share at a time: nothing until the
// painter has let go of what the coming scene hides, then the small files passed over up to one
// big picture, which is decoded.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/sdl/prepared_pictures.h"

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
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    return path;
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
  for (auto* batch : {&first, &second})
    for (auto& [path, decoded] : *batch)
      if (decoded.surface) SDL_FreeSurface(decoded.surface);
}

}  // namespace
}  // namespace lk::sdl
