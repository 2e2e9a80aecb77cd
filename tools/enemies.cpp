/*
 * Queues a square sprite job for each enemy kind in each frame of kFrames. Nothing is drawn here:
 * a job's lambda later mirrors its canvas, scales the 128-unit design to the sprite size and calls
 * the kind's routine.
 */
#include "enemies.hpp"

#include <string>

#include "catalogue.hpp"

namespace lk::gen {

void add_enemy_sprites(std::vector<SpriteJob>& out) {
  struct Kind {
    std::string name;
    std::function<void(Canvas&, Frame)> draw;
    int size;
  };
  std::vector<Kind> kinds = {{"grunt", draw_grunt, 128},
                             {"brute", draw_brute, 160},
                             {"knight", draw_enemy_knight, 128},
                             {"ogre", draw_ogre, 160},
                             {"archer", draw_enemy_archer, 128}};
  for (int c = 1; c <= 5; ++c)
    kinds.push_back(
        {"caster" + std::to_string(c), [c](Canvas& cv, Frame f) { draw_caster(cv, c, f); }, 128});
  for (const Kind& k : kinds) {
    for (Frame f : kFrames) {
      // k and f are captured by copy because the jobs outlive kinds and the loop variables.
      out.push_back(
          {"enemies/" + k.name + "_" + frame_suffix(f), k.size, k.size, [k, f](Canvas& cv) {
             cv.flip_x();
             cv.scale(static_cast<float>(k.size) / 128.f);
             k.draw(cv, f);
           }});
    }
  }
}

}  // namespace lk::gen
