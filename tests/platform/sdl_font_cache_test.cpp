// Every size of a font draws what the font file opened at that size alone draws, also once
// more sizes were asked for than stay open; a file that cannot be used as a font is warned
// about once and its labels drawn in the default font.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/font_cache.h"
#include "platform/log.h"

namespace lk::sdl {
namespace {

namespace fs = std::filesystem;

// The surface's pixels, row by row without the padding.
std::vector<Uint8> pixels_of(SDL_Surface* s) {
  std::vector<Uint8> out;
  if (!s) return out;
  SDL_LockSurface(s);
  const auto* rows = static_cast<const Uint8*>(s->pixels);
  const std::size_t row = static_cast<std::size_t>(s->w) * 4;
  for (int y = 0; y < s->h; ++y)
    out.insert(out.end(), rows + y * s->pitch, rows + y * s->pitch + row);
  SDL_UnlockSurface(s);
  return out;
}

int lines_naming(const Log& log, const std::string& what) {
  int n = 0;
  for (const LogLine& line : log.lines()) n += line.text.find(what) != std::string::npos;
  return n;
}

// What the renderer draws of `text` with the file opened alone at `px`.
std::vector<Uint8> drawn_alone(const std::string& font, int px, const std::string& text) {
  TTF_Font* f = TTF_OpenFont(font.c_str(), px);
  if (!f) return {};
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  std::vector<Uint8> out = pixels_of(s);
  SDL_FreeSurface(s);
  TTF_CloseFont(f);
  return out;
}

class FontSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    dir = fs::temp_directory_path() / ("lk-fonts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    log.echo = false;
  }
  void TearDown() override {
    TTF_Quit();
    fs::remove_all(dir);
  }

  std::vector<Uint8> drawn(FontCache& cache, const std::string& font, int px,
                           const std::string& text) {
    SDL_Surface* s = cache.render(font, px, TextAlign::Center, text);
    std::vector<Uint8> out = pixels_of(s);
    SDL_FreeSurface(s);
    return out;
  }

  fs::path dir;
  Log log;
};

TEST_F(FontSizes, EverySizeDrawsAsItsFileOpenedAloneAlsoWhenOpenedAgain) {
  // A second file beside the default one: one file's sizes closing leaves the other's intact.
  const std::string copy = (dir / "copy.ttf").string();
  fs::copy_file(kDefaultFont, copy);
  const std::string text = "Wave 3 \xC3\x85 12/40";
  struct Case {
    std::string font;
    int px;
  };
  const std::vector<Case> cases = {{kDefaultFont, 8}, {copy, 13},         {kDefaultFont, 20},
                                   {copy, 31},        {kDefaultFont, 47}, {copy, 72},
                                   {kDefaultFont, 9}, {copy, 15},         {kDefaultFont, 24},
                                   {copy, 36},        {copy, 8},          {kDefaultFont, 13}};
  FontCache cache(log);
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      const std::vector<Uint8> alone = drawn_alone(c.font, c.px, text);
      ASSERT_FALSE(alone.empty()) << c.px;
      EXPECT_EQ(drawn(cache, c.font, c.px, text), alone)
          << c.font << " at " << c.px << " px, round " << round;
    }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FontSizes, AFileThatIsNoFontIsWarnedAboutOnceAndDrawnInTheDefault) {
  const std::string garbage(5000, '\x7f');
  struct Case {
    const char* name;
    const std::string* bytes;  // nullptr: no such file
  };
  const std::string empty;
  const Case cases[] = {{"missing.ttf", nullptr}, {"empty.ttf", &empty}, {"noise.ttf", &garbage}};
  const std::vector<Uint8> fallback = drawn_alone(kDefaultFont, 20, "Gold 10");
  ASSERT_FALSE(fallback.empty());
  for (const Case& c : cases) {
    const std::string font = (dir / c.name).string();
    if (c.bytes) std::ofstream(font, std::ios::binary) << *c.bytes;
    log.clear();
    FontCache cache(log);
    EXPECT_EQ(drawn(cache, font, 20, "Gold 10"), fallback) << c.name;
    EXPECT_EQ(drawn(cache, font, 21, "Gold 10"), drawn_alone(kDefaultFont, 21, "Gold 10"))
        << c.name;
    EXPECT_EQ(lines_naming(log, font), 1) << c.name;
    EXPECT_EQ(lines_naming(log, "using the default font"), 1) << c.name;
  }
}

}  // namespace
}  // namespace lk::sdl
