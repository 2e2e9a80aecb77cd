#include "platform/backend/sdl/prepared_pictures.h"

#include "platform/backend/sdl/png_rows.h"

namespace lk::sdl {

PreparedPictures::~PreparedPictures() {
  for (auto& [path, decoded] : ready_)
    if (decoded.surface) SDL_FreeSurface(decoded.surface);
  for (Cut& cut : cuts_) destroy(cut.image);
}

void PreparedPictures::ask() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++asked_;
  asked_at_ = std::chrono::steady_clock::now();
}

void PreparedPictures::clear_to_go() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cleared_ = asked_;
  }
  cleared_cv_.notify_all();
}

void PreparedPictures::remember(const std::string& path, const Shape& shape) {
  std::lock_guard<std::mutex> lock(mutex_);
  shown_[path] = shape;
}

bool PreparedPictures::is_big(const std::string& file, int& w, int& h) {
  return PngRows::size_of(file, w, h) &&
         std::uint64_t(w) * std::uint64_t(h) * 4 >= ImageCache::kLargeBytes;
}

void PreparedPictures::prepare(const std::vector<std::string>& files) {
  struct Big {
    const std::string& file;
    int w = 0, h = 0;
  };
  std::vector<Big> big;
  for (const std::string& file : files) {
    int w = 0, h = 0;
    if (is_big(file, w, h)) big.push_back({file, w, h});
  }
  if (big.empty()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = asked_;
    cleared_cv_.wait_for(lock, kMaxWait, [&] { return cleared_ >= ticket; });
  }
  for (const auto& [file, w, h] : big) prepare_big(file, w, h);
}

std::size_t PreparedPictures::prepare_some(const std::vector<std::string>& files,
                                           std::size_t first) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cleared_ < asked_ && std::chrono::steady_clock::now() - asked_at_ < kMaxWait) return 0;
  }
  for (std::size_t i = first; i < files.size(); ++i) {
    int w = 0, h = 0;
    if (!is_big(files[i], w, h)) continue;
    prepare_big(files[i], w, h);
    return i + 1 - first;
  }
  return files.size() - first;
}

void PreparedPictures::prepare_big(const std::string& file, int w, int h) {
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
      return;
    }
  }
  ImageCache::Decoded decoded = ImageCache::decode(file, true);
  if (!decoded.surface) return;  // drawing it will warn
  std::lock_guard<std::mutex> lock(mutex_);
  ready_.emplace_back(file, std::move(decoded));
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
