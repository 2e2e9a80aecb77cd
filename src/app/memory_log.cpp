/*
 * Appends the process's memory use, read from Linux's /proc, to a file whenever the scene index
 * differs from the last one handled. An empty path turns it off.
 */
#include "app/memory_log.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/heap.h"

namespace lk {

std::optional<ResidentSize> resident_size() {
  std::ifstream in("/proc/self/status");
  if (!in) return std::nullopt;
  ResidentSize r;
  bool seen = false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    int64_t kb = 0;
    // Lines whose second word is no number are skipped; the unit after the number is left unread.
    if (!(words >> key >> kb)) continue;
    if (key == "VmRSS:") r.rss_kb = kb, seen = true;
    if (key == "VmHWM:") r.hwm_kb = kb;
  }
  if (!seen) return std::nullopt;
  r.heap_kb = heap_live_bytes() / 1024;
  return r;
}

void MemoryLog::frame_done(int64_t frame, int scene_index, const std::string& scene_name) {
  if (path_.empty() || scene_index == last_index_) return;
  // Set before the reading, so a failed read or open is not tried again until the scene changes.
  last_index_ = scene_index;
  std::optional<ResidentSize> r = resident_size();
  if (!r) return;
  // Appended and closed at once: a run that is stopped from outside keeps its lines.
  FILE* f = std::fopen(path_.c_str(), "a");
  if (!f) return;
  std::fprintf(f, "%lld %s %lld %lld %lld\n", static_cast<long long>(frame), scene_name.c_str(),
               static_cast<long long>(r->rss_kb), static_cast<long long>(r->hwm_kb),
               static_cast<long long>(r->heap_kb));
  std::fclose(f);
}

}  // namespace lk
