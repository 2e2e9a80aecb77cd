#pragma once
// What --memory-log writes: a line at each scene's first frame with the process's resident size
// then, so that memory left behind by one scene for the next shows as a rise from visit to visit.
#include <cstdint>
#include <optional>
#include <string>

namespace lk {

// The process's own figures from /proc/self/status, in kB; absent where there is no /proc.
// heap_kb: what the allocator has handed out and not had back (0 where it does not say), to
// tell memory still held from pages the allocator keeps.
struct ResidentSize {
  int64_t rss_kb = 0;
  int64_t hwm_kb = 0;
  int64_t heap_kb = 0;
};
std::optional<ResidentSize> resident_size();

class MemoryLog {
 public:
  // An empty path logs nothing.
  explicit MemoryLog(std::string path) : path_(std::move(path)) {}
  // After each frame: a line "<frame> <scene> <VmRSS kB> <VmHWM kB> <heap kB>" when the scene is
  // another than the last frame's.
  void frame_done(int64_t frame, int scene_index, const std::string& scene_name);

 private:
  std::string path_;
  int last_index_ = -1;
};

}  // namespace lk
