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

// Each chunk's CRC already vouches for the compressed bytes; zlib's checksum of what they
// inflate to would only repeat it, at a millisecond or so per big picture.
inline void png_skip_inflated_checksum(png_structp png) {
#if defined(PNG_SET_OPTION_SUPPORTED) && defined(PNG_IGNORE_ADLER32)
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#else
  (void)png;
#endif
}

}  // namespace lk::sdl
