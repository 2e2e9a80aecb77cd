// A popup's card is opaque: the page behind it does not show through, in the menu and in battle.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/game_world.h"
#include "support/png_io.h"

namespace lk::test {
namespace {

// The least alpha inside the card's sprite, its rounded rim left out.
int least_inner_alpha(const std::string& png) {
  SDL_Surface* loaded = lk::test::load_png(png.c_str());
  if (!loaded) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  int least = 255;
  const int rim = s->w / 8;
  for (int y = rim; y < s->h - rim; ++y)
    for (int x = rim; x < s->w - rim; ++x)
      least =
          std::min<int>(least, static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]);
  SDL_FreeSurface(s);
  return least;
}

TEST(PopupCards, EveryCardIsOpaque) {
  for (const char* scene : {"MainMenu", "Level1"}) {
    SCOPED_TRACE(scene);
    Game g;
    g.w->start(scene);
    int cards = 0;
    for (GameObject* o : g.w->objects()) {
      if (o->name() != "Card" && o->name() != "Confirm") continue;
      auto* img = o->get_component<Image>();
      if (!img) continue;
      SCOPED_TRACE(o->path());
      ++cards;
      EXPECT_GE(img->color.a, 0.95f);
      ASSERT_TRUE(img->sprite);
      EXPECT_GE(least_inner_alpha(img->sprite.asset->path), 242) << img->sprite.asset->path;
    }
    EXPECT_GE(cards, 3);
  }
}

}  // namespace
}  // namespace lk::test
