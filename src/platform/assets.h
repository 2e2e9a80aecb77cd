#pragma once
// Asset values that content fields hold. Assets are loaded once per content root and live as long
// as the engine; fields keep plain pointers to them.
#include <string>
#include <vector>

#include "platform/math.h"

namespace lk {

struct AnimController;

struct SpriteAsset {
  std::string name;  // "units/archer1_idle_0"
  std::string path;  // file on disk
  int width = 0, height = 0;
};
struct ClipAsset {
  std::string name;
  std::string path;
};
struct FontAsset {
  std::string name;
  std::string path;
};
struct ControllerAsset;

// Field types. Distinct types so the registry knows how each field loads and dumps.
struct Sprite {
  const SpriteAsset* asset = nullptr;
  explicit operator bool() const { return asset != nullptr; }
  bool operator==(const Sprite&) const = default;
};
struct AudioClip {
  const ClipAsset* asset = nullptr;
  explicit operator bool() const { return asset != nullptr; }
};
struct Font {
  const FontAsset* asset = nullptr;
};
struct Controller {
  const AnimController* asset = nullptr;
  std::string name;
};
struct MixerGroup {
  std::string name;  // the engine has one mixer; groups are names on it
};

struct GradientKey {
  float t = 0;
  Color color;
};
struct Gradient {
  std::vector<GradientKey> keys;
  Color evaluate(float t) const;
};

}  // namespace lk
