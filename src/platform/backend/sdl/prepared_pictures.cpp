/*
 * Loads large pictures on a worker and keeps them until the painter's side takes them. ask and
 * clear_to_go move two counters that hold prepare back; remember supplies the shapes that let it
 * bake a cut instead of decoding the whole picture. One mutex guards the shared state, and the
 * slow baking and decoding run outside it, so take never waits for them.
 */
#include "platform/backend/sdl/prepared_pictures.h"

#include "platform/backend/sdl/png_rows.h"

namespace lk::sdl {

// Frees only what was never taken. No lock is held, so prepare must have finished on every thread
// by now.
PreparedPictures::~PreparedPictures() {
  for (auto& [path, decoded] : ready_)
    if (decoded.surface) SDL_FreeSurface(decoded.surface);
  for (Cut& cut : cuts_) destroy(cut.image);
}

void PreparedPictures::ask() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++asked_;
}

void PreparedPictures::clear_to_go() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Answers all requests so far at once: with asked_ at 3 and cleared_ at 1, one call releases
    // the waiters of both 2 and 3.
    cleared_ = asked_;
  }
  cleared_cv_.notify_all();
}

void PreparedPictures::remember(const std::string& path, const Shape& shape) {
  std::lock_guard<std::mutex> lock(mutex_);
  shown_[path] = shape;
}

void PreparedPictures::prepare(const std::vector<std::string>& files) {
  struct Big {
    const std::string& file;
    int w = 0, h = 0;
  };
  std::vector<Big> big;
  for (const std::string& file : files) {
    int w = 0, h = 0;
    if (PngRows::size_of(file, w, h) &&
        std::uint64_t(w) * std::uint64_t(h) * 4 >= ImageCache::kLargeBytes)
      big.push_back({file, w, h});
  }
  if (big.empty()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The ticket is fixed before waiting, so a later ask cannot prolong this wait. With nothing
    // outstanding it passes at once, and after a timeout the work goes ahead anyway.
    const std::uint64_t ticket = asked_;
    cleared_cv_.wait_for(lock, kMaxWait, [&] { return cleared_ >= ticket; });
  }
  for (const auto& [file, w, h] : big) {
    Shape shape;
    bool shown = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto it = shown_.find(file); it != shown_.end()) {
        shape = it->second;
        shown = true;
      }
    }
    std::string error;
    if (shown) {
      Image cut = VariantCache::bake_from_file(file, w, h, shape, error);
      if (cut) {
        std::lock_guard<std::mutex> lock(mutex_);
        cuts_.push_back({file, w, h, shape, cut});
        continue;
      }
    }
    // Reached when the picture has no remembered shape or its cut could not be made.
    ImageCache::Decoded decoded = ImageCache::decode(file, true);
    if (!decoded.surface) continue;  // drawing it will warn
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.emplace_back(file, std::move(decoded));
  }
}

std::vector<std::pair<std::string, ImageCache::Decoded>> PreparedPictures::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(ready_, {});
}

std::vector<PreparedPictures::Cut> PreparedPictures::take_cuts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(cuts_, {});
}

}  // namespace lk::sdl
