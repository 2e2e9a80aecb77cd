/*
 * Decodes a PNG one row at a time: the constructor opens the file, reads its header and accepts
 * only plain 8-bit RGB, and next then pulls rows from the same libpng stream. A width of zero
 * marks the object as unusable, whether the constructor refused the file or a later row broke, so
 * next tests it first. The header and row reads sit in two small helpers that turn a libpng jump
 * into false. The static size check stands apart and looks at the first 24 bytes without libpng.
 */
#include "platform/backend/sdl/png_rows.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <fstream>

#include "platform/backend/sdl/png_message.h"

namespace lk::sdl {

// libpng keeps the address of `message` as its error pointer, so a Reader has to stay where it was
// allocated for as long as `png` lives.
struct PngRows::Reader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngMessage message;

  ~Reader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

namespace {

// The header, checked for a layout read row by row as it is. No C++ object lives in here: a
// jump out of libpng skips destructors.
bool read_header(png_structp png, png_infop info, std::FILE* file, png_uint_32& w, png_uint_32& h,
                 int& depth, int& colour, int& interlace) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_skip_inflated_checksum(png);
  png_read_info(png, info);
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  return true;
}

bool read_row(png_structp png, Uint8* into) {
  // Set anew for every row: the jump target left by read_header belongs to a call that has already
  // returned.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, into, nullptr);
  return true;
}

}  // namespace

PngRows::PngRows(const std::string& path) : reader_(std::make_unique<Reader>()) {
  Reader& r = *reader_;
  r.file = std::fopen(path.c_str(), "rb");
  if (!r.file) {
    error_ = "cannot open " + path;
    return;
  }
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.message, png_message_error,
                                 png_message_warning);
  if (r.png) r.info = png_create_info_struct(r.png);
  if (!r.png || !r.info) {
    error_ = "out of memory";
    return;
  }
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  if (!read_header(r.png, r.info, r.file, w, h, depth, colour, interlace)) {
    error_ = r.message.text;
    return;
  }
  // No conversions are requested from libpng, so only this layout gives rows of exactly width * 3
  // bytes, the size next promises its caller. A tRNS chunk would mean transparency that those
  // bytes do not carry.
  if (depth != 8 || colour != PNG_COLOR_TYPE_RGB || interlace != PNG_INTERLACE_NONE ||
      png_get_valid(r.png, r.info, PNG_INFO_tRNS) || w == 0 || h == 0 || w > 16384 || h > 16384) {
    error_ = "not a plain 8-bit RGB PNG";
    return;
  }
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);
}

// Defined here because Reader is a complete type only in this file.
PngRows::~PngRows() = default;

bool PngRows::next(Uint8* into) {
  if (width_ == 0) return false;
  if (rows_read_ >= height_) {
    error_ = "no more rows";
    return false;
  }
  if (!read_row(reader_->png, into)) {
    error_ = reader_->message.text;
    width_ = 0;  // libpng's state is undefined after an error
    return false;
  }
  ++rows_read_;
  return true;
}

bool PngRows::size_of(const std::string& path, int& w, int& h) {
  unsigned char head[24];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Bytes 8 to 11 hold the chunk's length and are not looked at; the type follows at 12, the width
  // at 16 and the height at 20.
  if (!std::equal(kSignature, kSignature + 8, head) || !std::equal(head + 12, head + 16, "IHDR"))
    return false;
  // Most significant byte first: 00 00 07 80 gives 7 * 256 + 128 = 1920.
  auto big_endian = [&](int at) {
    return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
           std::uint32_t(head[at + 2]) << 8 | head[at + 3];
  };
  std::uint32_t uw = big_endian(16), uh = big_endian(20);
  if (uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

}  // namespace lk::sdl
