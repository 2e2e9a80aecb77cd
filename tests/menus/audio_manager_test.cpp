// Named sounds: one source per table entry, one voice per name, unknown names ignored.
#include "menus/audio_manager.h"

#include <gtest/gtest.h>

#include "progression/menu_world.h"

namespace lk::test {
namespace {

TEST(AudioManagerTest, EveryEntryGetsItsOwnSourceOnTheManagersObject) {
  MenuWorld w;
  w.start_menu();
  AudioManager& am = w.get<AudioManager>();
  ASSERT_EQ(am.sounds.size(), 3u);
  // The components come back in table order, so entry i is compared with source i by address. An
  // entry sharing another's source would fail here.
  std::vector<AudioSource*> sources;
  am.game_object().get_components(sources);
  ASSERT_EQ(sources.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const Sound& s = am.sounds[i];
    ASSERT_EQ(s.source.get(), sources[i]);
    EXPECT_EQ(sources[i]->name, s.name);
    EXPECT_EQ(sources[i]->clip.asset, s.clip.asset);
    EXPECT_FLOAT_EQ(sources[i]->volume, s.volume);
    EXPECT_EQ(sources[i]->loop, s.loop);
    EXPECT_EQ(sources[i]->outputAudioMixerGroup.name, "main");
  }
  EXPECT_FLOAT_EQ(sources[2]->volume, 0.1f);
}

TEST(AudioManagerTest, RepeatedPlaysRestartOneVoiceAndTheFirstOfTwinNamesPlays) {
  MenuWorld w;
  w.start_menu();
  AudioManager& am = w.get<AudioManager>();
  // Counts are taken relative to this point, as starting the menu may already have played
  // something.
  const size_t before = w->audio().plays().size();
  am.Play("PURCHASE");
  am.Play("PURCHASE");
  am.Play("SCIFIBUTTON");
  const auto& plays = w->audio().plays();
  // Three plays are recorded although two voices sounded: a repeat is logged again but restarts
  // the same source.
  ASSERT_EQ(plays.size(), before + 3);
  EXPECT_EQ(plays[before].name, "PURCHASE");
  EXPECT_EQ(plays[before].clip, "PURCHASE");
  EXPECT_TRUE(am.sounds[0].source->is_playing());
  EXPECT_TRUE(am.sounds[1].source->is_playing());
  // Entries 1 and 2 share the name SCIFIBUTTON. The lookup stops at the first, so the second stays
  // silent.
  EXPECT_FALSE(am.sounds[2].source->is_playing());
}

TEST(AudioManagerTest, UnknownNamesAndScenesWithoutAManagerPlayNothing) {
  MenuWorld w;
  w.start_menu();
  const size_t before = w->audio().plays().size();
  // The log is measured too, because an unknown name must be ignored without a message.
  const size_t log_before = w->log().lines().size();
  w.get<AudioManager>().Play("purchase");  // names are case-sensitive
  play_sound(*w, "Nope");
  EXPECT_EQ(w->audio().plays().size(), before);
  EXPECT_EQ(w->log().lines().size(), log_before);

  // Scene 1 has no AudioManager, so the free function finds nothing to play on and returns
  // quietly.
  w->load_scene(1);
  w.frames(1);
  play_sound(*w, "PURCHASE");
  EXPECT_EQ(w->audio().plays().size(), before);
}

TEST(AudioManagerTest, FreeFunctionFindsTheScenesManager) {
  MenuWorld w;
  w.start_menu();
  play_sound(*w, "SCIFIBUTTON");
  ASSERT_FALSE(w->audio().plays().empty());
  EXPECT_EQ(w->audio().plays().back().name, "SCIFIBUTTON");
  // No frame runs between the call and this check, so the sound starts at once and is not queued.
  EXPECT_EQ(w->audio().plays().back().frame, w->frame());
}

}  // namespace
}  // namespace lk::test
