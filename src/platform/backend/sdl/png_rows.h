#pragma once
// Reads a plain 8-bit RGB PNG a row at a time, so that a big picture can be scaled into the part
// of it that is shown without ever holding all of its pixels.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

namespace lk::sdl {

class PngRows {
 public:
  // Empty `error` and `width() > 0` when `path` is such a PNG (8 bits a channel, RGB, not
  // interlaced); any other file gives width() 0 and says why in `error`.
  explicit PngRows(const std::string& path);
  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& error() const { return error_; }
  // Fills `into` (width() * 3 bytes) with the next row; false (with `error`) when the file is
  // broken or has no more rows.
  bool next(Uint8* into);

  // Width and height from a PNG's header, without decoding; false when the file is no PNG.
  static bool size_of(const std::string& path, int& w, int& h);

 private:
  struct Reader;
  std::unique_ptr<Reader> reader_;
  int width_ = 0, height_ = 0, rows_read_ = 0;
  std::string error_;
};

}  // namespace lk::sdl
