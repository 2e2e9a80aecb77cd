/*
 * Maps a regular file whole and read-only, unmaps it when the last shared owner lets go, and makes
 * SDL readers that point into the mapping.
 */
#include "platform/backend/sdl/mapped_file.h"

#include <climits>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#define LK_MAPPED_FILES 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace lk::sdl {

std::shared_ptr<const MappedFile> MappedFile::open(const std::string& path) {
#ifdef LK_MAPPED_FILES
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* bytes = MAP_FAILED;
  // mmap refuses a length of zero. A failed check leaves MAP_FAILED in place, so the descriptor is
  // still closed below.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (bytes == MAP_FAILED) return nullptr;
  // make_shared could not call the private constructor.
  return std::shared_ptr<const MappedFile>(
      new MappedFile(bytes, static_cast<std::size_t>(st.st_size)));
#else
  (void)path;
  return nullptr;
#endif
}

MappedFile::~MappedFile() {
#ifdef LK_MAPPED_FILES
  ::munmap(const_cast<void*>(bytes_), size_);
#endif
}

SDL_RWops* MappedFile::reader() const {
  // SDL takes the length as an int, so 2147483648 bytes would not fit.
  if (size_ > static_cast<std::size_t>(INT_MAX)) {
    SDL_SetError("file of %zu bytes too big to read from memory", size_);
    return nullptr;
  }
  return SDL_RWFromConstMem(bytes_, static_cast<int>(size_));
}

}  // namespace lk::sdl
