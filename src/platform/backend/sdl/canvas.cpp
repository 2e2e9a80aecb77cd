// Offscreen drawing and PNG screenshots. No SDL subsystem needs initialising: the software
// renderer draws into a plain surface.
#include <optional>
#include <string>

#include "platform/backend/sdl/png_file.h"
#include "platform/backend/sdl/software_canvas.h"
#include "platform/file_write.h"
#include "platform/log.h"

namespace lk {
namespace sdl {

// The old canvas goes first, so a failure leaves none at all: draw() then paints nothing,
// save_png() refuses and pixel() answers transparent black.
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
  // release() left renderer_ null, so this one test catches a failed surface as well as a failed
  // renderer.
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
  // A list of the canvas's own size keeps the surface and painter; going from 800x600 to 1024x768
  // replaces both, and the earlier pixels are lost.
  if ((!surface_ || list.width != surface_->w || list.height != surface_->h) &&
      !resize(list.width, list.height))
    return;
  painter_->paint(list);
}

bool SdlSoftwareCanvas::save_png(const std::string& path) {
  if (!surface_) {
    log_.error("screenshot '" + path + "' not written: nothing was drawn");
    return false;
  }
  // Gathered first, so that the file's write is ours to check (a full disk).
  std::string png, error;
  if (!encode_png(surface_, png, error)) {
    log_.error("screenshot '" + path + "' not written: " + error);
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
  // pitch counts bytes and may exceed w * 4, so the row is found in bytes and only then indexed in
  // pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint8 r, g, b, a;
  SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &r, &g, &b, &a);
  // The surface has no alpha channel, so SDL reports 255 and a pixel inside has alpha 1; alpha 0
  // means outside, or no canvas.
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void SdlSoftwareCanvas::release() {
  // Users go before what they use: the painter was given the renderer and the surface, and the
  // renderer draws into the surface.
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
  // The canvas already has the list's size, so no resize can fail here.
  canvas->draw(list);
  return canvas->save_png(path);
}

}  // namespace lk
