// The list of everything the generator makes; each art or sound module appends its entries.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.hpp"

namespace lk::gen {

struct SpriteJob {
  std::string name;  // under sprites/, without ".png"
  int w = 0;
  int h = 0;
  std::function<void(Canvas&)> draw;
};

struct ClipJob {
  std::string name;                           // under audio/, without ".wav"
  std::function<std::vector<float>()> synth;  // mono samples at kSampleRate, -1..1
};

constexpr int kSampleRate = 22050;

void add_unit_sprites(std::vector<SpriteJob>& out);
void add_enemy_sprites(std::vector<SpriteJob>& out);
void add_tower_sprites(std::vector<SpriteJob>& out);
void add_projectile_sprites(std::vector<SpriteJob>& out);
void add_effect_sprites(std::vector<SpriteJob>& out);
void add_world_sprites(std::vector<SpriteJob>& out);
void add_widget_sprites(std::vector<SpriteJob>& out);
void add_icon_sprites(std::vector<SpriteJob>& out);
void add_king_sprites(std::vector<SpriteJob>& out);
// The page's app icons: named under the content root itself (icons/...), not under sprites/.
void add_app_icons(std::vector<SpriteJob>& out);
void add_sound_clips(std::vector<ClipJob>& out);
void add_music_clips(std::vector<ClipJob>& out);

}  // namespace lk::gen
