#pragma once
// A scene load under way. An asynchronous one is read, and its pictures prepared, on a worker
// thread; without threads (EngineConfig::threads) it runs in slices on the main thread, one a
// frame: the scene's file, then its pictures a few at a time, its progress moving as they go.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/content.h"
#include "platform/engine.h"

namespace lk {

struct Engine::PendingLoad {
  std::shared_ptr<AsyncLoad> op;  // null for a synchronous load
  int index = -1;
  std::thread worker;
  std::unique_ptr<SceneData> data;  // read and parsed by the worker or the slices
  std::string error;
  std::atomic<bool> ready{false};
  bool reported = false;              // progress 0.9 has been visible for a frame
  bool sliced = false;                // no worker: run_slice does its work
  std::vector<std::string> pictures;  // the sliced load's, once the file is read
  std::size_t prepared = 0;           // of `pictures`
  // Built at the end of the frame that reported it, so that the swap only runs hooks.
  bool built = false;
  std::vector<GameObject*> roots;
  std::string build_error;

  // Progress once the file is read; the pictures fill the rest up to 0.9.
  static constexpr float kReadProgress = 0.3f;

  ~PendingLoad() {
    if (worker.joinable()) worker.join();
  }
  void start_worker(const Content& content, const EngineConfig& config);
  // One frame's share of a sliced load; sets ready after the last.
  void run_slice(const Content& content, const EngineConfig& config);
};

}  // namespace lk
