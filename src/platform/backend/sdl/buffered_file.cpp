#include "platform/backend/sdl/buffered_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lk::sdl {
namespace {

struct Buffered {
  SDL_RWops* file = nullptr;
  Sint64 size = 0;
  Sint64 at = 0;         // where the next read starts
  Sint64 held_at = 0;    // the file offset of held[0]
  std::size_t held = 0;  // bytes of `bytes` that hold the file
  Uint8 bytes[kFileBufferBytes];
};

Buffered& state(SDL_RWops* rw) {
  return *static_cast<Buffered*>(rw->hidden.unknown.data1);
}

Sint64 size_of(SDL_RWops* rw) {
  return state(rw).size;
}

Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
  Buffered& b = state(rw);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? b.at : b.size;
  if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END)
    return SDL_SetError("buffered file: unknown seek origin");
  if (base + offset < 0) return SDL_SetError("buffered file: seek before the start");
  b.at = base + offset;
  return b.at;
}

// Reads at b.at straight from the file, as much as `count` asks or the file holds.
std::size_t read_file(Buffered& b, void* to, std::size_t count) {
  if (SDL_RWseek(b.file, b.at, RW_SEEK_SET) < 0) return 0;
  return SDL_RWread(b.file, to, 1, count);
}

std::size_t read(SDL_RWops* rw, void* ptr, std::size_t size, std::size_t maxnum) {
  Buffered& b = state(rw);
  if (size == 0 || maxnum == 0) return 0;
  std::size_t wanted = size * maxnum, got = 0;
  auto* to = static_cast<Uint8*>(ptr);
  while (got < wanted && b.at < b.size) {
    if (b.at < b.held_at || b.at >= b.held_at + static_cast<Sint64>(b.held)) {
      // A long read skips the buffer; a short one fills it from here.
      if (wanted - got >= sizeof b.bytes) {
        std::size_t n = read_file(b, to + got, wanted - got);
        b.at += static_cast<Sint64>(n);
        got += n;
        break;
      }
      b.held_at = b.at;
      b.held = read_file(b, b.bytes, sizeof b.bytes);
      if (b.held == 0) break;
    }
    std::size_t from = static_cast<std::size_t>(b.at - b.held_at);
    std::size_t n = std::min(wanted - got, b.held - from);
    std::memcpy(to + got, b.bytes + from, n);
    b.at += static_cast<Sint64>(n);
    got += n;
  }
  return got / size;
}

std::size_t write(SDL_RWops*, const void*, std::size_t, std::size_t) {
  SDL_SetError("buffered file: read-only");
  return 0;
}

int close(SDL_RWops* rw) {
  std::unique_ptr<Buffered> b(&state(rw));
  int closed = SDL_RWclose(b->file);
  SDL_FreeRW(rw);
  return closed;
}

}  // namespace

SDL_RWops* open_buffered_file(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
#ifdef HAVE_STDIO_H
  // The buffer here is the only one: each refill is one read.
  if (file->type == SDL_RWOPS_STDFILE) std::setvbuf(file->hidden.stdio.fp, nullptr, _IONBF, 0);
#endif
  Sint64 size = SDL_RWsize(file);
  SDL_RWops* rw = size >= 0 ? SDL_AllocRW() : nullptr;
  if (!rw) {
    SDL_RWclose(file);
    return nullptr;
  }
  auto b = std::make_unique<Buffered>();
  b->file = file;
  b->size = size;
  rw->size = size_of;
  rw->seek = seek;
  rw->read = read;
  rw->write = write;
  rw->close = close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = b.release();
  return rw;
}

}  // namespace lk::sdl
