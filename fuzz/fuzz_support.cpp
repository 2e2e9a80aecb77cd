/*
 * Gives the fuzz targets a temporary content root to write their input into, an engine that reads
 * from it, a bounded run of frames, and one way to report a finding.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_registry.h"

namespace lk::fuzz {

namespace fs = std::filesystem;

ScratchRoot::ScratchRoot() {
  std::string pattern = (fs::temp_directory_path() / "lk-fuzz-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real folder name.
  if (!mkdtemp(pattern.data())) finding("cannot make a scratch folder");
  dir_ = pattern;
}

ScratchRoot::~ScratchRoot() {
  // With an error_code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void ScratchRoot::write(const std::string& relative, const std::string& text) const {
  fs::path p = fs::path(dir_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

std::unique_ptr<Engine> make_engine(const ScratchRoot& root) {
  EngineConfig cfg;
  cfg.assets_root = root.path();
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  return std::make_unique<Engine>(game_registry(), cfg);
}

void run_frames(Engine& e, int frames) {
  for (int i = 0; i < frames && !e.quit_requested(); ++i) e.run_frame(1.0f / 60.0f);
}

void finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  // abort runs no destructors, so the scratch folder stays behind.
  std::abort();
}

std::string as_text(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace lk::fuzz
