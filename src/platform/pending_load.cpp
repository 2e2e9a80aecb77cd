/*
 * Reads a scene and prepares its pictures, either in one go on a worker thread or in slices on the
 * caller's, ending both ways with ready set and a failure's text in error.
 */
#include "platform/pending_load.h"

#include <algorithm>
#include <exception>

#include "platform/scene_pictures.h"

namespace lk {

void Engine::PendingLoad::start_worker(const Content& content, const EngineConfig& config) {
  auto prepare = config.prepare_pictures;
  worker = std::thread([this, &content, prepare] {
    try {
      data = content.read_scene(index);
      content.read_ahead(*data);
      if (prepare) prepare(scene_pictures(content, *data));
    } catch (const std::exception& e) {
      error = e.what();
    }
    // Set last, after a failure too: whoever sees it true may read data and error.
    ready = true;
  });
}

void Engine::PendingLoad::run_slice(const Content& content, const EngineConfig& config) {
  if (ready) return;
  const auto& prepare = config.prepare_some_pictures;
  try {
    if (!data) {
      data = content.read_scene(index);
      if (prepare) pictures = scene_pictures(content, *data);
      op->progress = kReadProgress;
    } else {
      // Capped at the total: 8 done plus 4 reported out of 10 gives 10.
      prepared = std::min(pictures.size(), prepared + prepare(pictures, prepared));
    }
  } catch (const std::exception& e) {
    error = e.what();
    ready = true;
    return;
  }
  if (!pictures.empty())
    op->progress = kReadProgress + (0.9f - kReadProgress) * static_cast<float>(prepared) /
                                       static_cast<float>(pictures.size());
  ready = prepared >= pictures.size();
}

}  // namespace lk
