// Headings stay on their cards: every card's title and the tower table's heading fit their label,
// and the label lies between the card's edges, in the menu and in battle.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/game_world.h"

namespace lk::test {
namespace {

// The card a heading sits on: the nearest ancestor drawn as a panel.
GameObject* card_of(GameObject& heading) {
  for (GameObject* o = heading.parent(); o; o = o->parent())
    if ((o->name() == "Card" || o->name() == "Table") && o->get_component<Image>()) return o;
  return nullptr;
}

// Left and right edges of an element's rectangle in its canvas.
std::pair<float, float> span(Engine& e, const GameObject& o) {
  UiFrame f;
  EXPECT_TRUE(e.ui().frame_of(o, f));
  const float a = e.ui().local_to_world(o, {f.rect_min.x, 0, 0}).x;
  const float b = e.ui().local_to_world(o, {f.rect_max.x, 0, 0}).x;
  return {std::min(a, b), std::max(a, b)};
}

TEST(CardHeadings, NoHeadingRunsPastItsCard) {
  for (const char* scene : {"MainMenu", "Level1"}) {
    SCOPED_TRACE(scene);
    Game g;
    g.w->start(scene);
    ASSERT_EQ(TTF_Init(), 0);
    int headings = 0;
    for (GameObject* o : g.w->objects()) {
      auto* t = o->get_component<Text>();
      if (!t || t->text.empty() || (o->name() != "Title" && o->name() != "Heading")) continue;
      GameObject* card = card_of(*o);
      if (!card) continue;
      SCOPED_TRACE(o->path() + ": \"" + t->text + "\"");
      ++headings;
      ASSERT_TRUE(t->font.asset);
      TTF_Font* font = TTF_OpenFont(t->font.asset->path.c_str(), static_cast<int>(t->fontSize));
      ASSERT_TRUE(font) << t->font.asset->path;
      int drawn_w = 0, drawn_h = 0;
      TTF_SizeUTF8(font, t->text.c_str(), &drawn_w, &drawn_h);
      TTF_CloseFont(font);
      // The label's scale against its card's, in canvas units.
      const auto [x0, x1] = span(*g.w, *o);
      UiFrame f;
      ASSERT_TRUE(g.w->ui().frame_of(*o, f));
      const float units_per_px = (x1 - x0) / (f.rect_max.x - f.rect_min.x);
      const float width = static_cast<float>(drawn_w) * units_per_px;
      const auto [c0, c1] = span(*g.w, *card);
      EXPECT_LE(width, x1 - x0) << "the text is wider than its label";
      EXPECT_GE(x0, c0) << "the label runs past the card's left edge";
      EXPECT_LE(x1, c1) << "the label runs past the card's right edge";
    }
    EXPECT_GE(headings, 3);
    TTF_Quit();
  }
}

}  // namespace
}  // namespace lk::test
