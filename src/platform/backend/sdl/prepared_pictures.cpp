/*
 * Makes pictures ready before the frame that draws them and keeps the results in two lists, whole
 * decoded pictures and copies already in a shape, until the take methods move them out. A pair of
 * counters holds big decodes back until the painter has let go, or a time limit passes. The shape
 * a picture was last shown in decides which list a big one lands in. The mutex guards this shared
 * state, while decoding and scaling run outside it so that other threads are not held up by them.
 */
#include "platform/backend/sdl/prepared_pictures.h"

#include <algorithm>

#include "platform/backend/sdl/png_rows.h"
#include "platform/threads.h"

namespace lk::sdl {

PreparedPictures::~PreparedPictures() {
  // The baking thread still writes to the lists freed below, and destroying a joinable std::thread
  // would end the program.
  wait_baked();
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
    // One call answers every ask made so far: after two asks, `cleared_` goes straight to 2.
    cleared_ = asked_;
  }
  cleared_cv_.notify_all();
}

void PreparedPictures::remember(const std::string& path, const Shape& shape) {
  std::lock_guard<std::mutex> lock(mutex_);
  shown_[path] = shape;
}

bool PreparedPictures::is_big(const std::string& file, int& w, int& h) {
  // Counted at four bytes a pixel whatever the file stores, so 1920 by 1080 is 8294400. A file
  // whose header cannot be read is not big either.
  return PngRows::size_of(file, w, h) &&
         std::uint64_t(w) * std::uint64_t(h) * 4 >= ImageCache::kLargeBytes;
}

void PreparedPictures::prepare(const std::vector<std::string>& files, bool all) {
  struct Big {
    const std::string& file;
    int w = 0, h = 0;
  };
  std::vector<Big> big;
  std::vector<const std::string*> small;
  for (const std::string& file : files) {
    int w = 0, h = 0;
    if (is_big(file, w, h))
      big.push_back({file, w, h});
    else if (all)
      small.push_back(&file);
  }
  if (!big.empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The ticket is fixed before waiting, so a later ask does not prolong this wait: with `asked_`
    // at 3, it ends once `cleared_` reaches 3. When the time runs out, decoding goes ahead anyway.
    const std::uint64_t ticket = asked_;
    cleared_cv_.wait_for(lock, kMaxWait, [&] { return cleared_ >= ticket; });
  }
  for (const auto& [file, w, h] : big) prepare_big(file, w, h);
  // The small ones are many: decoded here, the first frame only makes their copies.
  for (const std::string* file : small) {
    ImageCache::Decoded decoded = ImageCache::decode(*file, true);
    if (!decoded.surface && !decoded.image.solid) continue;  // drawing it will warn
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.emplace_back(*file, std::move(decoded));
  }
}

void PreparedPictures::prepare_now(const std::vector<std::string>& files) {
  for (const std::string& file : files)
    if (int w = 0, h = 0; is_big(file, w, h)) prepare_big(file, w, h);
}

void PreparedPictures::adopt(std::vector<std::pair<std::string, ImageCache::Decoded>> decoded) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& d : decoded) ready_.push_back(std::move(d));
}

std::size_t PreparedPictures::prepare_some(const std::vector<std::string>& files,
                                           std::size_t first) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns instead of blocking, since here the caller's own thread may be the one that has to
    // clear the way.
    if (cleared_ < asked_ && std::chrono::steady_clock::now() - asked_at_ < kMaxWait) return 0;
  }
  for (std::size_t i = first; i < files.size(); ++i) {
    int w = 0, h = 0;
    if (!is_big(files[i], w, h)) continue;
    prepare_big(files[i], w, h);
    // Skipped small files count as taken: from `first` 2 with the big one at index 4 this gives 3,
    // and the next call starts at 5.
    return i + 1 - first;
  }
  return files.size() - first;
}

void PreparedPictures::prepare_big(const std::string& file, int w, int h) {
  Shape shape;
  bool shown = false;
  {
    // The shape is copied out under the lock, because remember or the baking thread may change the
    // map while the file is being read.
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = shown_.find(file); it != shown_.end()) {
      shape = it->second;
      shown = true;
    }
  }
  std::string error;
  if (shown) {
    // An empty result is no failure yet: the picture is then decoded whole below.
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

void PreparedPictures::hold_decoded() {
  std::lock_guard<std::mutex> lock(mutex_);
  holding_ = true;
}

void PreparedPictures::bake_ahead(std::vector<std::pair<std::string, Shape>> looks) {
  // Assigning to a std::thread that is still joinable would end the program, so an earlier batch
  // is finished first.
  wait_baked();
  // With nothing to bake, bake_looks never runs, so the hold has to end here or take would stay
  // empty.
  if (looks.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = false;
    return;
  }
  if (!kThreads) {
    bake_looks(looks);
    return;
  }
  // The list moves into the thread's own function object, as the parameter is gone once this
  // method returns.
  baker_ = std::thread([this, looks = std::move(looks)] { bake_looks(looks); });
}

void PreparedPictures::let_go_of_undrawn(const std::unordered_set<std::string_view>& drawn) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(ready_, [&](auto& entry) {
    if (drawn.count(entry.first)) return false;
    if (entry.second.surface) SDL_FreeSurface(entry.second.surface);
    return true;
  });
}

// The worker made a picture in the look it was last shown in.
bool PreparedPictures::made_by_worker(const std::string& file, const Shape& look) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shown_.find(file);
  if (it == shown_.end()) return false;
  const Shape& s = it->second;
  // Every field has to match; a copy in any other look is of no use to the frame, so bake_looks
  // makes a new one.
  return s.w == look.w && s.h == look.h && s.angle == look.angle && s.flip_x == look.flip_x &&
         s.flip_y == look.flip_y && s.tint.r == look.tint.r && s.tint.g == look.tint.g &&
         s.tint.b == look.tint.b && s.tint.a == look.tint.a && SDL_RectEquals(&s.part, &look.part);
}

void PreparedPictures::wait_baked() {
  if (baker_.joinable()) baker_.join();
}

// Only plain RGB pictures are made from their files; the others stay decoded whole (prepare).
void PreparedPictures::bake_looks(const std::vector<std::pair<std::string, Shape>>& looks) {
  for (const auto& [file, shape] : looks) {
    int w = 0, h = 0;
    // A repeated entry is skipped too, since each copy made here is recorded in `shown_` below.
    if (made_by_worker(file, shape) || !is_big(file, w, h)) continue;
    Image cut = bake_one(file, w, h, shape);
    if (!cut) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    cuts_.push_back({file, w, h, shape, cut});
    // The first frame shows this copy, and the painter never makes it itself: remembered here,
    // the next scene with the picture gets it from the file, not decoded whole once more.
    shown_[file] = shape;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Lifted only after the last copy, so that take cannot carry off decoded pixels bake_one still
  // wants.
  holding_ = false;
}

// From the pixels prepare decoded, which then go; else straight from the file.
Image PreparedPictures::bake_one(const std::string& file, int w, int h, const Shape& look) {
  ImageCache::Decoded decoded;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The match is moved out and erased under one lock, which makes this thread the surface's only
    // owner and lets it scale without the lock.
    auto it = std::find_if(ready_.begin(), ready_.end(), [&](const auto& r) {
      return r.first == file && r.second.surface && r.second.image.opaque &&
             r.second.surface->format->BytesPerPixel == 3;
    });
    if (it != ready_.end()) {
      decoded = std::move(it->second);
      ready_.erase(it);
    }
  }
  std::string error;
  if (!decoded.surface) return VariantCache::bake_from_file(file, w, h, look, error);
  Image source{nullptr, decoded.surface, w, h};
  source.opaque = true;
  Image cut = VariantCache::bake_from_pixels(source, look);
  // `source` only borrowed these pixels, so they are freed once the copy is made, even if that
  // failed.
  SDL_FreeSurface(decoded.surface);
  return cut;
}

std::vector<std::pair<std::string, ImageCache::Decoded>> PreparedPictures::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Empty here can mean "not yet": the pictures stay in the list for a later call.
  if (holding_) return {};
  // Leaves an empty list behind, so the destructor does not free surfaces the caller now owns.
  return std::exchange(ready_, {});
}

std::vector<PreparedPictures::Cut> PreparedPictures::take_cuts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(cuts_, {});
}

}  // namespace lk::sdl
