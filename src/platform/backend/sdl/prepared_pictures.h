#pragma once
// Pictures decoded ahead on a scene loader's worker, handed to the painter on the main thread:
// a big background then costs the first frame of its scene no decoding.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/image_cache.h"

namespace lk::sdl {

class PreparedPictures {
 public:
  PreparedPictures() = default;
  ~PreparedPictures();
  PreparedPictures(const PreparedPictures&) = delete;
  PreparedPictures& operator=(const PreparedPictures&) = delete;

  // Decodes those of `files` big enough to stall a frame; any thread.
  void prepare(const std::vector<std::string>& files);
  // What is decoded so far, by path; the caller owns the surfaces.
  std::vector<std::pair<std::string, ImageCache::Decoded>> take();

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, ImageCache::Decoded>> ready_;
};

}  // namespace lk::sdl
