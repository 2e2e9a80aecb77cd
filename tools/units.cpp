/*
 * Queues one drawing job for each unit kind, level from 1 to 4 and frame in kFrames, named like
 * "units/totem3_" plus the frame suffix.
 */
#include "units.hpp"

#include <string>

#include "catalogue.hpp"

namespace lk::gen {

void add_unit_sprites(std::vector<SpriteJob>& out) {
  struct Kind {
    const char* name;
    void (*draw)(Canvas&, int, Frame);
    int size;
  };
  // "assasin" is the game's own spelling of the asset names.
  const Kind kinds[] = {{"archer", draw_archer, 128},    {"warrior", draw_warrior, 128},
                        {"assasin", draw_assassin, 128}, {"commander", draw_commander, 144},
                        {"mage", draw_mage, 128},        {"fairy", draw_fairy, 96},
                        {"totem", draw_totem, 128}};
  for (const Kind& k : kinds) {
    for (int level = 1; level <= 4; ++level) {
      for (Frame f : kFrames) {
        const std::string name =
            std::string("units/") + k.name + std::to_string(level) + "_" + frame_suffix(f);
        // Capturing k copies the table entry, so the job does not depend on the local array. The
        // scale maps the 128-unit design space to the sprite: 144 gives 1.125, 96 gives 0.75.
        out.push_back({name, k.size, k.size, [k, level, f](Canvas& cv) {
                         cv.scale(static_cast<float>(k.size) / 128.f);
                         k.draw(cv, level, f);
                       }});
      }
    }
  }
}

}  // namespace lk::gen
