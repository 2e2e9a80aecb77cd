/*
 * Runs a scene load as a routine that copies its progress to the bar and label once a frame, until
 * it is done or has failed.
 */
#include "menus/level_loader.h"

#include <algorithm>
#include <memory>

#include "platform/engine.h"

namespace lk {

float LevelLoader::bar_value(float progress) {
  // A progress of 0.45 gives 0.5; 1.0 would give 1.11 and is clamped to 1.
  return std::clamp(progress / 0.9f, 0.0f, 1.0f);
}

std::string LevelLoader::percent_text(float barValue) {
  // The cast drops the fraction: 0.559 reads "55%".
  return std::to_string(static_cast<int>(barValue * 100)) + "%";
}

void LevelLoader::LoadLevel(int sceneIndex) {
  start_routine(LoadAsyncronously(sceneIndex));
}

Routine LevelLoader::LoadAsyncronously(int sceneIndex) {
  // The routine's own shared pointer keeps the load's state alive between frames.
  std::shared_ptr<AsyncLoad> operation = engine().load_scene_async(sceneIndex);
  if (GameObject* screen = loadingScreen.get()) screen->set_active(true);
  while (!operation->done && !operation->failed) {
    const float p = bar_value(operation->progress);
    if (Slider* bar = slider.get()) bar->set_value(p);
    if (Text* label = progresstext.get()) label->text = percent_text(p);
    co_await next_frame();
  }
  // The platform has logged why; the full-screen screen would otherwise take every press.
  if (operation->failed)
    if (GameObject* screen = loadingScreen.get()) screen->set_active(false);
}

}  // namespace lk
