#pragma once
// A file's bytes mapped read-only, shared by whoever reads them (every size of a font opens
// from one mapping): pages come straight from the system's file cache, read once, held only
// while touched and never copied. Only where the kernel maps files; elsewhere open() gives
// nullptr and callers read the file as before.
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

namespace lk::sdl {

class MappedFile {
 public:
  // nullptr when the file cannot be mapped (missing, empty, or no mappings here).
  static std::shared_ptr<const MappedFile> open(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // A reader over the bytes (SDL_RWclose frees the reader, not the mapping, which must
  // outlive it); nullptr with SDL's error set when the file is too big for SDL's reader.
  SDL_RWops* reader() const;
  std::size_t size() const { return size_; }

 private:
  MappedFile(const void* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  const void* bytes_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace lk::sdl
