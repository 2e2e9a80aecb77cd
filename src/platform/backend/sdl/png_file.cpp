#include "platform/backend/sdl/png_file.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend/sdl/png_message.h"
#include "platform/backend/sdl/unfilled_surface.h"

namespace lk::sdl {
namespace {

// No C++ object with a destructor lives in the functions that set a jump: it would be skipped.
bool read_into(png_structp png, png_infop info, std::FILE* file, SDL_Surface** out,
               png_bytep** rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_skip_inflated_checksum(png);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Every kind becomes 8-bit RGB or RGBA, values as stored (no gamma applied).
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const bool alpha = png_get_channels(png, info) == 4;
  if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unsupported size");
  // Every row is read into whole; only the padding after a row is set here.
  *out = unfilled_surface(int(w), int(h), alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  if (!*out) png_error(png, "out of memory");
  *rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * h));
  if (!*rows) png_error(png, "out of memory");
  const std::size_t row_bytes = std::size_t(w) * (alpha ? 4 : 3);
  for (png_uint_32 y = 0; y < h; ++y) {
    (*rows)[y] = static_cast<png_bytep>((*out)->pixels) + y * (*out)->pitch;
    std::memset((*rows)[y] + row_bytes, 0, std::size_t((*out)->pitch) - row_bytes);
  }
  png_read_image(png, *rows);
  png_read_end(png, nullptr);
  return true;
}

void append(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

void flush(png_structp) {}

bool write_from(png_structp png, png_infop info, SDL_Surface* s, bool alpha, std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, png_uint_32(s->w), png_uint_32(s->h), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Rows undone by a subtraction from the left or above: a Paeth row takes about twice as long
  // to read back, and the start reads a full-screen picture; on the generated art the file is
  // no larger.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < s->h; ++y)
    png_write_row(png, static_cast<png_bytep>(s->pixels) + y * s->pitch);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

SDL_Surface* load_png(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path;
    return nullptr;
  }
  PngMessage m;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &m, png_message_error, png_message_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  SDL_Surface* out = nullptr;
  png_bytep* rows = nullptr;
  const bool ok = png && info && read_into(png, info, file, &out, &rows);
  SDL_free(rows);
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  std::fclose(file);
  if (ok) return out;
  if (out) SDL_FreeSurface(out);
  error = png && info ? m.text : "out of memory";
  return nullptr;
}

bool encode_png(SDL_Surface* surface, std::string& out, std::string& error) {
  const bool alpha = surface && SDL_ISPIXELFORMAT_ALPHA(surface->format->format);
  SDL_Surface* s = surface ? SDL_ConvertSurfaceFormat(
                                 surface, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0)
                           : nullptr;
  if (!s) {
    error = surface ? SDL_GetError() : "no picture";
    return false;
  }
  PngMessage m;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &m, png_message_error, png_message_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && SDL_LockSurface(s) == 0 && write_from(png, info, s, alpha, &out);
  if (s->locked) SDL_UnlockSurface(s);
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  SDL_FreeSurface(s);
  if (!ok) error = png && info ? m.text : "out of memory";
  return ok;
}

}  // namespace lk::sdl
