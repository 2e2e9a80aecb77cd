#pragma once
// The one way our libpng readers and writer hear about a broken file.

#include <png.h>

#include <cstdio>

namespace lk::sdl {

// Where libpng's error text lands; passed to libpng as its error pointer.
struct PngMessage {
  char text[200] = "";
};

// libpng reports a broken file by jumping back to the setjmp of the call that met it.
inline void png_message_error(png_structp png, png_const_charp message) {
  auto* m = static_cast<PngMessage*>(png_get_error_ptr(png));
  std::snprintf(m->text, sizeof m->text, "%s", message ? message : "broken PNG");
  png_longjmp(png, 1);
}

inline void png_message_warning(png_structp, png_const_charp) {}

}  // namespace lk::sdl
