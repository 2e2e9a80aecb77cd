// Music on and off: "musicOn" 0 stops the music source only, in the menu and in battle; the
// settings' switch turns it back on and shows the choice.
#include "menus/music_switch.h"

#include <gtest/gtest.h>

#include "content/game_world.h"
#include "platform/audio.h"

namespace lk::test {
namespace {

TEST(MusicSwitch, OffSilencesOnlyTheMusicAndTheSwitchBringsItBack) {
  Game g;
  g.w->prefs().set_int("musicOn", 0);
  g.w->prefs().set_float("MVolume", 0.6f);
  g.w->start("MainMenu");
  g.seconds(0.5f);
  AudioSource* music = g.get<AudioSource>("Managers/Music");
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->is_playing());
  EXPECT_FLOAT_EQ(g.w->prefs().get_float("MVolume"), 0.6f);
  EXPECT_FLOAT_EQ(g.w->audio().mixer_float("volume"), 0.6f) << "the mixer is untouched";
  g.click("Menu/Pages/MainPage/Buttons/Play");  // a button still sounds
  bool clicked = false;
  for (const SoundPlay& s : g.w->audio().plays()) clicked |= s.name == "SCIFIBUTTON";
  EXPECT_TRUE(clicked);

  g.at("Popups/SettingsPanel")->set_active(true);
  g.seconds(0.5f);
  Text* label = g.get<Text>("Popups/SettingsPanel/Card/Music/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Music: Off");
  g.click("Popups/SettingsPanel/Card/Music");
  EXPECT_EQ(g.pref("musicOn"), 1);
  EXPECT_EQ(label->text, "Music: On");
  EXPECT_TRUE(music->is_playing());

  g.w->prefs().set_int("musicOn", 0);
  g.w->start(1);
  g.seconds(0.5f);
  AudioSource* battle = g.get<AudioSource>("Battle/Managers/Music");
  ASSERT_NE(battle, nullptr);
  EXPECT_FALSE(battle->is_playing()) << "kept for the battles too";
}

}  // namespace
}  // namespace lk::test
