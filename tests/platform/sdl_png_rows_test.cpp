// A big picture's shown part made straight from its file, row by row, must hold exactly the
// pixels the same part cut from the whole decoded picture holds; a broken file must fail plainly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/png_rows.h"
#include "platform/backend/sdl/scale.h"
#include "platform/backend/sdl/variant_cache.h"
#include "support/png_io.h"

namespace lk::sdl {
namespace {

namespace fs = std::filesystem;

// Makes one cut of a picture in two ways and compares the pixels. cut_whole decodes the file, then
// scales with scale_part; cut_rows lets scale_part_rows pull the rows from PngRows through a
// callback, and expect_same_cut frees both results after compare. The table of cuts runs on a
// small written picture and one more test on the lane picture. The remaining tests cover files
// PngRows must refuse or cannot finish, and VariantCache::bake_from_file on a damaged and a whole
// file.
class PngRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("lk_png_rows_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // An RGB picture whose every pixel differs from its neighbours in all three channels.
  std::string write_noise(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    // EXPECT, since the ASSERT macros return without a value and cannot stand in a function that
    // returns a string.
    EXPECT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      // x counts bytes, not pixels, so the channels differ too: row 0 starts 0, 37, 74 and goes on
      // with 111, 148, 185. The remainder stays below 251 and fits a byte.
      for (int x = 0; x < w * 3; ++x) row[x] = static_cast<Uint8>((x * 37 + y * 101 + x * y) % 251);
    }
    std::string path = (dir / name).string();
    EXPECT_EQ(lk::test::save_png(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    return path;
  }

  fs::path dir;
};

// full_w by full_h is the size the whole picture is scaled to; the cut of w by h starts at x0, y0
// in that scaled picture, so the cases keep x0 + w within full_w and y0 + h within full_h.
struct CutCase {
  const char* name;
  int full_w, full_h, x0, y0, w, h;
  bool flip_x, flip_y;
  SDL_Color tint;
};

void PrintTo(const CutCase& c, std::ostream* os) {
  *os << c.name;
}

const SDL_Color kWhite{255, 255, 255, 255};

// The source is 61x47 in these cases. The corner cut ends exactly on the last column and row, 150
// + 50 = 200 and 80 + 40 = 120, and the last case squeezes 47 rows into one.
const CutCase kCuts[] = {
    {"same size", 61, 47, 0, 0, 61, 47, false, false, kWhite},
    {"bigger, cut in the middle", 150, 90, 37, 21, 64, 40, false, false, kWhite},
    {"smaller, whole", 30, 20, 0, 0, 30, 20, false, false, kWhite},
    {"bigger, bottom right corner", 200, 120, 150, 80, 50, 40, false, false, kWhite},
    {"mirrored both ways", 150, 90, 10, 5, 100, 60, true, true, kWhite},
    {"tinted", 80, 64, 3, 4, 70, 50, false, true, {200, 120, 40, 255}},
    {"one row tall", 61, 1, 0, 0, 61, 1, false, false, kWhite},
};

class PngRowsCut : public PngRowsTest, public ::testing::WithParamInterface<CutCase> {};

SDL_Surface* cut_whole(const std::string& path, const CutCase& c) {
  SDL_Surface* source = lk::test::load_png(path.c_str());
  EXPECT_NE(source, nullptr) << SDL_GetError();
  if (!source) return nullptr;
  EXPECT_EQ(source->format->BytesPerPixel, 3);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGB888);
  EXPECT_TRUE(
      scale_part(source, c.full_w, c.full_h, c.x0, c.y0, out, {c.flip_x, c.flip_y, c.tint, true}));
  SDL_FreeSurface(source);
  return out;
}

SDL_Surface* cut_rows(const std::string& path, const CutCase& c) {
  PngRows rows(path);
  EXPECT_GT(rows.width(), 0) << rows.error();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGB888);
  // The callback fills in the file's next row at each call and passes on a false from next when
  // reading fails.
  EXPECT_TRUE(scale_part_rows(rows.width(), rows.height(),
                              [&](Uint8* row) { return rows.next(row); }, c.full_w, c.full_h, c.x0,
                              c.y0, out, {c.flip_x, c.flip_y, c.tint, true}))
      << rows.error();
  return out;
}

// The count of differing pixels, and where the first one is.
std::string compare(SDL_Surface* a, SDL_Surface* b) {
  int differ = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < a->h; ++y) {
    auto* ra = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
    auto* rb = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
    // The top byte is unused in RGB888 and may differ, so it is masked off. differ goes up at each
    // differing pixel, but only the first sets the position.
    for (int x = 0; x < a->w; ++x)
      if ((ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF) && differ++ == 0) first_x = x, first_y = y;
  }
  if (differ == 0) return "";
  return std::to_string(differ) + " pixels differ, first at " + std::to_string(first_x) + "," +
         std::to_string(first_y);
}

// The cut `c` of the picture at `path`, made row by row and from the whole decode, is the same.
void expect_same_cut(const std::string& path, const CutCase& c) {
  SDL_Surface* whole = cut_whole(path, c);
  SDL_Surface* rows = cut_rows(path, c);
  EXPECT_TRUE(whole && rows);
  if (whole && rows) {
    EXPECT_EQ(compare(whole, rows), "");
  }
  SDL_FreeSurface(whole);
  SDL_FreeSurface(rows);
}

TEST_P(PngRowsCut, RowByRowGivesTheWholeDecodesPixels) {
  const CutCase& c = GetParam();
  expect_same_cut(write_noise("noise.png", 61, 47), c);
}

INSTANTIATE_TEST_SUITE_P(Cuts, PngRowsCut, ::testing::ValuesIn(kCuts));

// The battle lane as a 1280x720 window shows it: scaled up to 2212x1166, its middle part.
TEST_F(PngRowsTest, TheLanePicturesShownPartIsTheSame) {
  const std::string lane = std::string(LK_DEFAULT_ASSETS) + "/sprites/world/lane.png";
  ASSERT_TRUE(fs::exists(lane));
  // Across, the cut is centred: (2212 - 1280) / 2 = 466.
  expect_same_cut(lane, {"lane", 2212, 1166, 466, 250, 1280, 720, false, false, kWhite});
}

TEST_F(PngRowsTest, OtherKindsOfPictureAreNotReadThisWay) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  std::string path = (dir / "alpha.png").string();
  ASSERT_EQ(lk::test::save_png(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  PngRows rows(path);
  EXPECT_EQ(rows.width(), 0);
  EXPECT_FALSE(rows.error().empty());
  PngRows missing((dir / "missing.png").string());
  EXPECT_EQ(missing.width(), 0);
  EXPECT_FALSE(missing.error().empty());
}

// A file cut short after its header: its rows run out with an error, and no copy is made.
TEST_F(PngRowsTest, ATruncatedFileFailsWithAReason) {
  std::string path = write_noise("whole.png", 300, 200);
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string cut_path = (dir / "cut.png").string();
  {
    std::ofstream out(cut_path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
  }
  PngRows rows(cut_path);
  // The header lies in the first half of the file, so opening succeeds and the cut shows only
  // while rows are read.
  ASSERT_EQ(rows.width(), 300) << rows.error();
  std::vector<Uint8> row(300 * 3);
  int read = 0;
  while (read < 200 && rows.next(row.data())) ++read;
  EXPECT_LT(read, 200);
  EXPECT_FALSE(rows.error().empty());
  // Once it has failed, next must go on failing rather than resume.
  EXPECT_FALSE(rows.next(row.data()));

  Shape shape;
  shape.w = 300;
  shape.h = 200;
  std::string error;
  Image copy = VariantCache::bake_from_file(cut_path, 300, 200, shape, error);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(error.empty());
  // The file is whole but 200 rows high, so a stated height of 201 must be refused; the next call
  // differs only in that number and succeeds.
  EXPECT_FALSE(VariantCache::bake_from_file(path, 300, 201, shape, error));
  Image fine = VariantCache::bake_from_file(path, 300, 200, shape, error);
  EXPECT_TRUE(fine);
  destroy(fine);
}

}  // namespace
}  // namespace lk::sdl
