#pragma once
// Loads a scene asynchronously behind a loading screen, with a progress bar and a percentage.
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace lk {

class LevelLoader : public Behaviour {
 public:
  Ref<GameObject> loadingScreen;
  Ref<Slider> slider;
  Ref<Text> progresstext;

  void LoadLevel(int sceneIndex);
  Routine LoadAsyncronously(int sceneIndex);

  // The bar's value for a platform progress: preparation ends at 0.9, which fills the bar.
  static float bar_value(float progress);
  // "N%" with N the truncated percentage of a bar value.
  static std::string percent_text(float barValue);
};

}  // namespace lk
