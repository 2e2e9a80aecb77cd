// Pictures are read by the game's own libpng code: every PNG kind comes out as 8-bit RGB, or RGBA
// where it has transparency, with the values as stored; a broken file says why.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/png_file.h"

namespace lk::sdl {
namespace {

namespace fs = std::filesystem;

// Checks reading and writing PNG files through pictures made on the spot. write_kind stores the
// same two pixels in a given colour type and depth with plain libpng, and load_png must bring them
// back as RGB or RGBA bytes; another test sends a surface through encode_png and back. The last
// test gives load_png damaged and missing files and wants a null surface with a reason. The files
// go into a directory named after the process, which TearDown removes, and the tests free the
// surfaces they get.
struct Kind {
  const char* name;
  int colour;  // PNG_COLOR_TYPE_...
  int depth;
  bool transparent;  // a tRNS chunk (palette) or an alpha channel
};

// A 2x1 picture: pixel 0 is (200, 100, 50) opaque, pixel 1 (10, 20, 30) at alpha 128 where the
// kind has alpha (grey kinds use the red value for all three).
void write_kind(const std::string& path, const Kind& k) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, 2, 1, k.depth, k.colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_byte> row;
  if (k.colour == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[2] = {{200, 100, 50}, {10, 20, 30}};
    png_set_PLTE(png, info, palette, 2);
    png_byte alpha[2] = {255, 128};
    // The chunk gives an alpha for each palette entry, so index 0 stays opaque and index 1 gets
    // 128.
    if (k.transparent) png_set_tRNS(png, info, alpha, 2, nullptr);
    row = {0, 1};
  } else {
    std::vector<int> values;
    // Grey types lack the colour bit, so only the first value is kept: grey with alpha gives the
    // row 200, 255, 10, 128.
    const bool grey = !(k.colour & PNG_COLOR_MASK_COLOR);
    for (int p = 0; p < 2; ++p) {
      std::vector<int> px = p == 0 ? std::vector<int>{200, 100, 50} : std::vector<int>{10, 20, 30};
      if (grey) px.resize(1);
      if (k.colour & PNG_COLOR_MASK_ALPHA) px.push_back(p == 0 ? 255 : 128);
      values.insert(values.end(), px.begin(), px.end());
    }
    for (int v : values) {
      // PNG stores 16-bit samples high byte first. Writing the value twice makes 200 into 200 *
      // 257 = 51400, which comes to 200 whether the low byte is dropped or the range is scaled
      // down.
      if (k.depth == 16) row.push_back(png_byte(v));  // high byte; the low byte goes
      row.push_back(png_byte(v));
    }
  }
  png_write_info(png, info);
  png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // libpng does not close a file given to png_init_io; the close also flushes the last bytes
  // before load_png opens the file.
  std::fclose(f);
}

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("lk_png_file_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PngFile, EveryKindReadsAsRgbOrRgba) {
  const Kind kinds[] = {
      {"RGB", PNG_COLOR_TYPE_RGB, 8, false},
      {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, true},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
      {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, true},
      {"16-bit RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
  };
  for (const Kind& k : kinds) {
    std::string path = (dir / "kind.png").string();
    write_kind(path, k);
    std::string error;
    SDL_Surface* s = load_png(path, error);
    ASSERT_NE(s, nullptr) << k.name << ": " << error;
    // RGBA32 and RGB24 name byte orders, R first on any machine, which lets the bytes be compared
    // directly below.
    EXPECT_EQ(s->format->format,
              Uint32(k.transparent ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24))
        << k.name;
    EXPECT_EQ(s->w, 2);
    EXPECT_EQ(s->h, 1);
    const bool grey = !(k.colour & PNG_COLOR_MASK_COLOR) && k.colour != PNG_COLOR_TYPE_PALETTE;
    std::vector<int> want = grey ? std::vector<int>{200, 200, 200, 10, 10, 10}
                                 : std::vector<int>{200, 100, 50, 10, 20, 30};
    if (k.transparent) {
      // Index 3 is just past pixel 0's colours, so the transparent palette kind expects 200, 100,
      // 50, 255, 10, 20, 30, 128.
      want.insert(want.begin() + 3, 255);
      want.push_back(128);
    }
    const auto* px = static_cast<const Uint8*>(s->pixels);
    EXPECT_EQ(std::vector<int>(px, px + want.size()), want) << k.name;
    SDL_FreeSurface(s);
  }
}

TEST_F(PngFile, WrittenPicturesReadBackTheSame) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  // The 24 bytes run from 0 to 230 without wrapping, and the alphas differ from pixel to pixel, so
  // a change of colour by alpha would show.
  for (int i = 0; i < 3 * 2 * 4; ++i) static_cast<Uint8*>(s->pixels)[i] = Uint8(i * 10);
  std::string png, error;
  ASSERT_TRUE(encode_png(s, png, error)) << error;
  std::string path = (dir / "round.png").string();
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(path, std::ios::binary) << png;
  SDL_Surface* back = load_png(path, error);
  ASSERT_NE(back, nullptr) << error;
  ASSERT_EQ(back->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(0, std::memcmp(static_cast<Uint8*>(s->pixels) + y * s->pitch,
                             static_cast<Uint8*>(back->pixels) + y * back->pitch, 12));
  SDL_FreeSurface(back);
  SDL_FreeSurface(s);
}

TEST_F(PngFile, MissingCorruptAndTruncatedFilesSayWhy) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 24, SDL_PIXELFORMAT_RGB24);
  for (int i = 0; i < 64 * 64 * 3; ++i) static_cast<Uint8*>(s->pixels)[i] = Uint8(i * 7);
  std::string png, error;
  ASSERT_TRUE(encode_png(s, png, error)) << error;
  SDL_FreeSurface(s);
  std::string corrupt = png;
  corrupt[40] ^= 0x55;  // inside the header chunk: its checksum no longer holds
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"truncated", png.substr(0, png.size() / 2)},
               {"corrupt", corrupt},
               {"not a PNG", "GIF89a and so on"}};
  for (const auto& c : cases) {
    std::string path = (dir / "bad.png").string();
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Fresh for each case, so a reason left by the one before cannot pass for this one's.
    std::string why;
    EXPECT_EQ(load_png(path, why), nullptr) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  std::string why;
  EXPECT_EQ(load_png((dir / "none.png").string(), why), nullptr);
  EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
}

}  // namespace
}  // namespace lk::sdl
