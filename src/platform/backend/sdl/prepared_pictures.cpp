#include "platform/backend/sdl/prepared_pictures.h"

#include <cstdint>
#include <fstream>

#include "platform/backend/sdl/image_cache.h"

namespace lk::sdl {
namespace {

// Width and height from a PNG's header; false when the file is no PNG.
bool png_size(const std::string& path, std::uint32_t& w, std::uint32_t& h) {
  unsigned char head[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature, kSignature + 8, head) || !std::equal(head + 12, head + 16, "IHDR"))
    return false;
  auto big_endian = [&](int at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
           std::uint32_t(head[at + 2]) << 8 | head[at + 3];
  };
  w = big_endian(16);
  h = big_endian(20);
  return true;
}

}  // namespace

PreparedPictures::~PreparedPictures() {
  for (auto& [path, decoded] : ready_)
    if (decoded.surface) SDL_FreeSurface(decoded.surface);
}

void PreparedPictures::prepare(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::uint32_t w = 0, h = 0;
    if (!png_size(file, w, h) || std::uint64_t(w) * h * 4 < ImageCache::kLargeBytes) continue;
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

}  // namespace lk::sdl
