// Offscreen drawing and PNG screenshots. No SDL subsystem needs initialising: the software
// renderer draws into a plain surface.
#include <SDL_image.h>

#include <optional>
#include <string>

#include "platform/backend/sdl/software_canvas.h"
#include "platform/file_write.h"
#include "platform/log.h"

namespace lk {
namespace sdl {

bool SdlSoftwareCanvas::resize(int w, int h) {
  release();
  if (w <= 0 || h <= 0) {
    log_.error("offscreen canvas size " + std::to_string(w) + "x" + std::to_string(h) +
               " is not positive");
    return false;
  }
  // No alpha channel: a frame is opaque, and SDL's RLE blits are fastest onto XRGB.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    log_.error("offscreen canvas " + std::to_string(w) + "x" + std::to_string(h) +
               " could not be created: " + error_text());
    release();
    return false;
  }
  painter_ = std::make_unique<Painter>(renderer_, surface_, log_);
  return true;
}

void SdlSoftwareCanvas::draw(const DrawList& list) {
  if ((!surface_ || list.width != surface_->w || list.height != surface_->h) &&
      !resize(list.width, list.height))
    return;
  painter_->paint(list);
}

namespace {

// SDL_image writes a PNG through an SDL_RWops and does not check the writes; this one gathers
// the bytes, so that the file's write is ours to check (a full disk).
size_t append_bytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)
      ->append(static_cast<const char*>(data), size * count);
  return count;
}

Sint64 gathered_size(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}

// Only the end can be asked for: the bytes are appended, never rewritten.
Sint64 seek_end_only(SDL_RWops* rw, Sint64 offset, int whence) {
  if (offset != 0 || whence == RW_SEEK_SET) return SDL_SetError("a PNG being gathered cannot seek");
  return gathered_size(rw);
}

size_t read_nothing(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

int free_rw(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// The PNG bytes of a surface; false with SDL's error set when it cannot be encoded.
bool encode_png(SDL_Surface* surface, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = gathered_size;
  rw->seek = seek_end_only;
  rw->read = read_nothing;
  rw->write = append_bytes;
  rw->close = free_rw;
  return IMG_SavePNG_RW(surface, rw, 1) == 0;
}

}  // namespace

bool SdlSoftwareCanvas::save_png(const std::string& path) {
  if (!surface_) {
    log_.error("screenshot '" + path + "' not written: nothing was drawn");
    return false;
  }
  std::string png;
  if (!encode_png(surface_, png)) {
    log_.error("screenshot '" + path + "' not written: " + error_text());
    return false;
  }
  if (std::optional<std::string> failed = write_whole_file(path, png)) {
    log_.error("screenshot '" + path + "' not written: " + *failed);
    return false;
  }
  return true;
}

Color SdlSoftwareCanvas::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint8 r, g, b, a;
  SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void SdlSoftwareCanvas::release() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

}  // namespace sdl

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::create(int width, int height, Log& log) {
  auto canvas = std::make_unique<sdl::SdlSoftwareCanvas>(log);
  if (!canvas->resize(width, height)) return nullptr;
  return canvas;
}

bool render_png(const DrawList& list, const std::string& path, Log& log) {
  auto canvas = SoftwareCanvas::create(list.width, list.height, log);
  if (!canvas) return false;
  canvas->draw(list);
  return canvas->save_png(path);
}

}  // namespace lk
