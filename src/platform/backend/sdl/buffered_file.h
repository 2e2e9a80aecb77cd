#pragma once
// A file read through a buffer of its own. The font engine seeks and reads a few bytes at a
// time (a glyph's outline, a table entry), which straight from the file is a system call or
// two each: several hundred per font opened.
#include <SDL.h>

#include <string>

namespace lk::sdl {

inline constexpr int kFileBufferBytes = 16 * 1024;

// Read-only; seeks cost nothing until a read falls outside the buffer. nullptr (with SDL's
// error set, as SDL_RWFromFile sets it) when the file cannot be opened. SDL_RWclose frees it.
SDL_RWops* open_buffered_file(const std::string& path);

}  // namespace lk::sdl
