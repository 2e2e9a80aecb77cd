// Generates the game's sprites (PNG) and sound clips (WAV) into a content root, and copies the
// fonts beside them. Usage: lk_gen_assets CONTENT_ROOT
//
// Outputs are skipped when sprites/.gen-version matches this generator (its version and a hash
// of its own executable) and the file exists, so incremental builds cost nothing.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "catalogue.hpp"
#include "synth.hpp"

namespace fs = std::filesystem;
using namespace lk::gen;

namespace {

constexpr const char* kVersion = "lanekeep-gen 1";
constexpr const char* kStampFile = "sprites/.gen-version";

// A file that can't be opened reads as an empty string, so a missing stamp never equals the
// current one.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Folds each byte of the executable into a 64-bit value by xor and multiply, wrapping on overflow,
// so a rebuilt generator with different bytes gets a different stamp. Where /proc/self/exe can't
// be read, argv[0] serves as the path.
std::string stamp_text(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = argv0;
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : read_file(exe)) h = (h ^ c) * 1099511628211ull;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return std::string(kVersion) + " " + buf + "\n";
}

// Writes beside the target and renames, so a killed run never leaves a half file behind.
bool publish(const fs::path& target, const std::function<bool(const std::string&)>& write) {
  // The temporary file sits in the target's own directory, which keeps the rename within one file
  // system. If write fails, the old target stays untouched.
  const fs::path tmp = target.string() + ".tmp";
  if (!write(tmp.string())) return false;
  std::error_code ec;
  fs::rename(tmp, target, ec);
  return !ec;
}

// Failures here are only printed and don't affect the exit code.
void copy_fonts(const fs::path& root) {
  const fs::path dir = root / "fonts";
  fs::create_directories(dir);
  const std::pair<const char*, const char*> files[] = {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
      {"/usr/share/doc/fonts-dejavu-core/copyright", "LICENSE-DejaVu.txt"}};
  for (const auto& [from, to] : files) {
    std::error_code ec;
    if (!fs::exists(from, ec)) {
      std::fprintf(stderr, "lk_gen_assets: %s not found, fonts/%s not copied\n", from, to);
      continue;
    }
    const fs::path dst = dir / to;
    // Equal size counts as already copied; the contents are not compared.
    if (fs::exists(dst, ec) && fs::file_size(dst, ec) == fs::file_size(from, ec)) continue;
    fs::copy_file(from, dst, fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "lk_gen_assets: copy %s: %s\n", from, ec.message().c_str());
  }
}

// write receives the temporary path from publish, not the final one in path. cost is the pixel
// count for pictures and a flat 1e6 for clips, so a clip starts before a 128x128 sprite, which
// costs 16384.
struct Task {
  fs::path path;
  std::function<bool(const std::string&)> write;
  double cost = 0;  // rough, to start the slowest first
};

// Jobs are independent pure functions of their name, so any order gives the same bytes.
bool run_tasks(const std::vector<Task>& tasks) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex log;
  const bool verbose = std::getenv("LK_GEN_VERBOSE") != nullptr;
  auto worker = [&] {
    // Each next++ hands an index to exactly one thread, so no task runs twice and fast workers
    // simply take more.
    for (size_t i = next++; i < tasks.size(); i = next++) {
      const auto t0 = std::chrono::steady_clock::now();
      const bool done = publish(tasks[i].path, tasks[i].write);
      if (verbose) {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - t0)
                            .count();
        // This lock ends with the verbose block. Held any longer, it would deadlock with the
        // second lock of the same mutex below.
        const std::lock_guard<std::mutex> lock(log);
        std::printf("%8lld us  %s\n", static_cast<long long>(us), tasks[i].path.string().c_str());
      }
      if (done) continue;
      // One failure marks the whole run as failed, but the remaining tasks still run.
      ok = false;
      const std::lock_guard<std::mutex> lock(log);
      std::fprintf(stderr, "lk_gen_assets: failed to write %s: %s\n",
                   tasks[i].path.string().c_str(), SDL_GetError());
    }
  };
  // hardware_concurrency may return 0, which the clamp raises to 1. The calling thread is one of
  // the n workers: 8 means 7 new threads, and 1 means none.
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < n; ++t) pool.emplace_back(worker);
  worker();
  // The workers hold references to locals of this function, so all must finish before it returns.
  for (std::thread& t : pool) t.join();
  return ok;
}

}  // namespace

// Exits with 2 on wrong usage, 1 if any task failed and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lk_gen_assets CONTENT_ROOT\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  const fs::path root = argv[1];

  std::vector<SpriteJob> sprites;
  for (auto add : {add_unit_sprites, add_enemy_sprites, add_tower_sprites, add_projectile_sprites,
                   add_effect_sprites, add_world_sprites, add_widget_sprites, add_icon_sprites,
                   add_king_sprites})
    add(sprites);
  // Kept apart from sprites because their paths start at the content root.
  std::vector<SpriteJob> icons;
  add_app_icons(icons);
  std::vector<ClipJob> clips;
  add_sound_clips(clips);
  add_music_clips(clips);

  // Names carry their folder prefix here, so a sprite and a clip may share a bare name.
  std::set<std::string> seen;
  for (const SpriteJob& s : sprites)
    if (!seen.insert("sprites/" + s.name).second)
      std::fprintf(stderr, "duplicate %s\n", s.name.c_str());
  for (const ClipJob& c : clips)
    if (!seen.insert("audio/" + c.name).second)
      std::fprintf(stderr, "duplicate %s\n", c.name.c_str());

  const std::string stamp = stamp_text(argv[0]);
  const bool fresh = read_file(root / kStampFile) == stamp;
  std::vector<Task> tasks;
  auto add_picture = [&](const SpriteJob& s, const fs::path& p) {
    // Both conditions are needed: a stale stamp redoes every file, while a current one redoes only
    // those that are missing.
    if (fresh && fs::exists(p)) return;
    // The task keeps a reference to the job, so the job vectors must not grow or go away before
    // run_tasks returns. Clip tasks below depend on this too.
    tasks.push_back({p,
                     [&s](const std::string& out) {
                       Canvas cv(s.w, s.h);
                       s.draw(cv);
                       return save_png(out, s.w, s.h, cv.rgba8());
                     },
                     static_cast<double>(s.w) * s.h});
  };
  for (const SpriteJob& s : sprites) add_picture(s, root / "sprites" / (s.name + ".png"));
  for (const SpriteJob& s : icons) add_picture(s, root / (s.name + ".png"));
  for (const ClipJob& c : clips) {
    const fs::path p = root / "audio" / (c.name + ".wav");
    if (fresh && fs::exists(p)) continue;
    tasks.push_back({p, [&c](const std::string& out) { return write_wav(out, c.synth()); }, 1e6});
  }
  // Starting the costly tasks first avoids a long one running alone at the end. Ties keep
  // catalogue order.
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const Task& a, const Task& b) { return a.cost > b.cost; });

  // Runs before the early return, so missing fonts are restored even when everything else is up to
  // date.
  copy_fonts(root);
  if (tasks.empty()) {
    std::printf("lk_gen_assets: %zu sprites and %zu clips up to date\n", sprites.size(),
                clips.size());
    return 0;
  }
  // Directories must exist before the workers open their temporary files in them.
  for (const Task& t : tasks) fs::create_directories(t.path.parent_path());
  std::error_code ec;
  // The old stamp goes before any output changes and the new one is written only after full
  // success. A run that fails or is killed in between leaves no stamp, so the next one redoes
  // everything instead of trusting a mix of old and new files.
  fs::remove(root / kStampFile, ec);
  const bool ok = run_tasks(tasks);
  if (!ok) return 1;
  std::ofstream(root / kStampFile, std::ios::binary) << stamp;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  std::printf(
      "lk_gen_assets: wrote %zu files (%zu sprites, %zu clips in the catalogue) in %lld ms\n",
      tasks.size(), sprites.size(), clips.size(), static_cast<long long>(ms));
  return 0;
}
