#pragma once
// Shared by the fuzz targets: a scratch content root and an engine over it. Content errors are
// the expected answer to a bad input; any other escape is a finding and aborts.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "platform/content_error.h"
#include "platform/engine.h"

namespace lk::fuzz {

// A content root in a private temporary folder, falling back to the game's own content.
class ScratchRoot {
 public:
  ScratchRoot();
  ~ScratchRoot();
  const std::string& path() const { return dir_; }
  void write(const std::string& relative, const std::string& text) const;

 private:
  std::string dir_;
};

std::unique_ptr<Engine> make_engine(const ScratchRoot& root);
// Runs `frames` headless frames; content errors met while running are logged by the engine.
void run_frames(Engine& e, int frames);
[[noreturn]] void finding(const char* what);

// Runs one input's work: a content error is the expected answer, anything else a finding.
template <class Work>
void guarded(Work&& work) {
  try {
    work();
  } catch (const ContentError&) {
  } catch (const std::exception& ex) {
    finding(ex.what());
  }
}
std::string as_text(const uint8_t* data, std::size_t size);

}  // namespace lk::fuzz
