// The player's text size: at 125 % labels grow where their rects have room and shrink back to
// fit where they do not, so no label on the pages the README shows runs past its rect.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/bot.h"
#include "content/game_world.h"
#include "platform/render.h"

namespace lk::test {
namespace {

// The pages the README's screenshots show, played the way scripts/screenshots takes them.
struct Page {
  const char* name;
  void (*play)(Game&);
};

void play_bot(Game& g, int frames) {
  std::string why;
  std::unique_ptr<Bot> bot = make_bot("greedy", why);
  ASSERT_TRUE(bot) << why;
  for (int i = 0; i < frames && !bot->finished(*g.w); ++i) {
    bot->before_frame(*g.w);
    g.w.frames(1);
  }
}

const Page kPages[] = {
    {"menu", [](Game& g) { g.w.frames(30); }},
    {"market",
     [](Game& g) {
       g.w.frames(10);
       g.click("Menu/Pages/MainPage/Buttons/Market");
       g.w.frames(30);
     }},
    {"settings",
     [](Game& g) {
       g.w.frames(10);
       g.click("Menu/Pages/MainPage/Buttons/Settings");
       g.w.frames(30);
     }},
    {"battle",
     [](Game& g) {
       g.w->start(6);
       play_bot(g, 30 * 60);
     }},
    {"busy",
     [](Game& g) {
       g.w->prefs().set_int("myCurrency", 5000);
       g.w->start(25);
       play_bot(g, 80 * 60);
     }},
    {"win",
     [](Game& g) {
       g.w->start(1);
       g.w.frames(30);
       g.click("Battle/HUD/UnitBar/Archer/Level1");
       for (int f = 120; f < 3600 && !g.shown("Battle/Panels/WinPanel"); f += 150) {
         g.w.frames(150 - 1);
         g.click(std::string("Battle/HUD/UnitBar/") + ((f / 150) % 2 ? "Warrior" : "Assasin") +
                 "/Level1");
       }
       g.w.frames(60);
       ASSERT_TRUE(g.shown("Battle/Panels/WinPanel"));
     }},
};

struct Label {
  std::string text;
  int px;
};

// The labels a page draws at a text size, each checked against its rect.
std::vector<Label> labels_of(const Page& page, int percent) {
  Game g(4);
  g.w->prefs().set_int("textScale", percent);
  g.w->start("MainMenu");
  page.play(g);
  DrawList list;
  build_draw_list(*g.w, list);
  TextMetrics& m = g.w->ui().text_metrics();
  std::vector<Label> out;
  for (const DrawCommand& d : list.commands) {
    if (d.kind != DrawCommand::Kind::Text) continue;
    const int px = static_cast<int>(std::lround(d.font_size));
    EXPECT_TRUE(m.measure(d.asset, px, d.text).fits(d.size))
        << "\"" << d.text << "\" at " << px << " px runs past its " << d.size.x << " x " << d.size.y
        << " rect";
    out.push_back({d.text, px});
  }
  return out;
}

TEST(TextSize, LabelsGrowAtTheLargeSizeAndNoneRunsPastItsRect) {
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.name);
    const std::vector<Label> normal = labels_of(page, 100);
    const std::vector<Label> large = labels_of(page, 125);
    ASSERT_GE(normal.size(), 3u);
    // Text size changes drawing only: the same labels in the same order.
    ASSERT_EQ(normal.size(), large.size());
    size_t grown = 0;
    for (size_t i = 0; i < normal.size(); ++i) {
      SCOPED_TRACE("\"" + normal[i].text + "\"");
      if (normal[i].text.starts_with("Text size:")) continue;  // the switch shows the choice
      ASSERT_EQ(normal[i].text, large[i].text);
      EXPECT_GE(large[i].px, normal[i].px);
      grown += large[i].px * 100 >= normal[i].px * 118;
    }
    // Most labels have the room; the rest shrink back only as far as they must.
    EXPECT_GE(grown * 10, normal.size() * 8) << grown << " of " << normal.size() << " grew";
  }
}

TEST(TextSize, TheSettingsSwitchKeepsTheChoiceForEveryScene) {
  Game g;
  g.w->start("MainMenu");
  g.w.frames(10);
  EXPECT_FLOAT_EQ(g.w->ui().text_scale(), 1.0f);
  g.click("Menu/Pages/MainPage/Buttons/Settings");
  g.seconds(0.5f);
  Text* label = g.get<Text>("Popups/SettingsPanel/Card/TextSize/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Text size: 100 %");
  g.click("Popups/SettingsPanel/Card/TextSize");
  EXPECT_EQ(g.pref("textScale"), 125);
  EXPECT_EQ(label->text, "Text size: 125 %");
  EXPECT_FLOAT_EQ(g.w->ui().text_scale(), 1.25f);

  // A battle started on its own reads the choice; a value the game never writes reads as 100.
  Game battle;
  battle.w->prefs().set_int("textScale", 125);
  battle.w->start(1);
  battle.w.frames(2);
  EXPECT_FLOAT_EQ(battle.w->ui().text_scale(), 1.25f);
  Game odd;
  odd.w->prefs().set_int("textScale", 300);
  odd.w->start("MainMenu");
  odd.w.frames(2);
  EXPECT_FLOAT_EQ(odd.w->ui().text_scale(), 1.0f);

  g.click("Popups/SettingsPanel/Card/TextSize");
  EXPECT_EQ(g.pref("textScale"), 100);
  EXPECT_FLOAT_EQ(g.w->ui().text_scale(), 1.0f);
}

}  // namespace
}  // namespace lk::test
