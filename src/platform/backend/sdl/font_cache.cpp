#include "platform/backend/sdl/font_cache.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "platform/backend/sdl/buffered_file.h"
#include "platform/backend/sdl/mapped_file.h"
#include "platform/backend/sdl/sdl_common.h"
#include "platform/log.h"

namespace lk::sdl {

namespace {

// The process's opened fonts. Font files are parsed once per size whoever draws or measures;
// the fonts close when the last cache goes. A file that cannot be opened is warned about once.
// A session meets dozens of sizes (every label size times each canvas scale) but a scene needs
// fewer, so the least recently used closes once there are more than kMax; opening one again
// costs about half a millisecond, and only when a label is rasterised or measured anew. With 8
// open, a campaign session opens a font again about once every two seconds (with 20, every two
// and a half) and holds about 2 MB less.
// Every size of a file opens from one mapping of it where files can be mapped: the font engine
// reads its tables anew for each size, which through a buffer came to more than a megabyte of
// reads per size. The mapping goes with the last open size of its file.
struct OpenFonts {
  static constexpr std::size_t kMax = 8;
  struct Opened {
    TTF_Font* font = nullptr;
    std::uint64_t used = 0;
    std::shared_ptr<const MappedFile> file;  // what `font` reads, if mapped; outlives it
  };
  std::mutex lock;
  int caches = 0;
  std::uint64_t uses = 0;
  std::map<std::pair<std::string, int>, Opened> fonts;
  std::map<std::string, std::weak_ptr<const MappedFile>> mapped;
  std::set<std::string> missing;

  // The mapping the file's open sizes share, or a new one; nullptr when it cannot be mapped.
  std::shared_ptr<const MappedFile> mapping(const std::string& path) {
    std::weak_ptr<const MappedFile>& held = mapped[path];
    if (auto file = held.lock()) return file;
    auto file = MappedFile::open(path);
    held = file;
    return file;
  }

  void close_least_used() {
    auto oldest = std::min_element(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
      return a.second.used < b.second.used;
    });
    if (oldest == fonts.end()) return;
    if (oldest->second.font) TTF_CloseFont(oldest->second.font);
    fonts.erase(oldest);
    std::erase_if(mapped, [](const auto& m) { return m.second.expired(); });
  }
};

OpenFonts& open_fonts() {
  static OpenFonts* all = new OpenFonts;  // never destroyed: caches may outlive static teardown
  return *all;
}

}  // namespace

FontCache::FontCache(Log& log) : log_(log) {
  ready_ = TTF_Init() == 0;
  if (!ready_) log_.error("text rendering unavailable: " + error_text());
  std::lock_guard hold(open_fonts().lock);
  ++open_fonts().caches;
}

FontCache::~FontCache() {
  OpenFonts& all = open_fonts();
  {
    std::lock_guard hold(all.lock);
    if (--all.caches == 0) {
      for (auto& [key, f] : all.fonts)
        if (f.font) TTF_CloseFont(f.font);
      all.fonts.clear();
      all.mapped.clear();
    }
  }
  if (ready_) TTF_Quit();
}

// Callers hold the lock: a font is not safe to use from two threads at once.
TTF_Font* FontCache::font(const std::string& requested, int pixel_size) {
  OpenFonts& all = open_fonts();
  const std::string& path =
      requested.empty() || all.missing.contains(requested) ? std::string(kDefaultFont) : requested;
  auto key = std::make_pair(path, pixel_size);
  auto it = all.fonts.find(key);
  if (it != all.fonts.end()) {
    it->second.used = ++all.uses;
    return it->second.font;
  }
  // SDL_ttf sizes are points at 72 dpi, where a point is a pixel.
  // Where the file is not mapped, it is read through a buffer, which tells why it cannot be.
  std::shared_ptr<const MappedFile> mapped = all.mapping(path);
  SDL_RWops* file = mapped ? mapped->reader() : open_buffered_file(path);
  TTF_Font* opened = file ? TTF_OpenFontRW(file, 1, pixel_size) : nullptr;
  if (!opened) mapped.reset();
  if (!opened && path != kDefaultFont) {
    log_.warning("font '" + path + "' could not be opened (" + error_text() +
                 "); using the default font");
    all.missing.insert(path);
    return font(kDefaultFont, pixel_size);
  }
  if (!opened) log_.warning("default font could not be opened: " + error_text());
  // The font handed out last stays open: the caller uses it before asking for another.
  while (all.fonts.size() >= OpenFonts::kMax) all.close_least_used();
  all.fonts.emplace(std::move(key), OpenFonts::Opened{opened, ++all.uses, std::move(mapped)});
  return opened;
}

SDL_Surface* FontCache::render(const std::string& font_path, int pixel_size, TextAlign align,
                               const std::string& text) {
  if (!ready_ || text.empty() || pixel_size <= 0) return nullptr;
  std::lock_guard hold(open_fonts().lock);
  TTF_Font* f = font(font_path, pixel_size);
  if (!f) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (text.find('\n') == std::string::npos) {
    surface = TTF_RenderUTF8_Blended(f, text.c_str(), white);
  } else {
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
  }
  if (!surface) log_.warning("text '" + text + "' could not be rendered: " + error_text());
  return surface;
}

namespace {

// The next code point of UTF-8 text; malformed bytes count as one replacement character.
Uint32 next_code_point(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i++);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (b >= 0x80 && extra == 0) return 0xFFFD;
  Uint32 cp = extra ? b & (0x3F >> extra) : b;
  for (; extra > 0; --extra, ++i) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  return cp;
}

}  // namespace

bool FontCache::measure(const std::string& font_path, int pixel_size, const std::string& text,
                        TextExtent& out) {
  out = {};
  if (!ready_ || text.empty() || pixel_size <= 0) return false;
  std::lock_guard hold(open_fonts().lock);
  TTF_Font* f = font(font_path, pixel_size);
  if (!f) return false;
  // Wrapped labels stack their lines a line skip apart, each with its baseline an ascent below
  // the line's top; glyph heights are measured from the baseline, upwards.
  const int ascent = TTF_FontAscent(f), skip = TTF_FontLineSkip(f);
  int width = 0, lines = 0;
  float top = 0, bottom = 0;
  bool inked = false;
  for (std::size_t from = 0; from <= text.size(); ++lines) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    int lw = 0, lh = 0;
    TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
    width = std::max(width, lw);
    const float baseline = static_cast<float>(lines * skip + ascent);
    for (std::size_t i = 0; i < line.size();) {
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      if (TTF_GlyphMetrics32(f, next_code_point(line, i), &minx, &maxx, &miny, &maxy, &advance) !=
              0 ||
          maxy <= miny)
        continue;  // blank glyphs (spaces) draw nothing
      top = inked ? std::min(top, baseline - maxy) : baseline - maxy;
      bottom = inked ? std::max(bottom, baseline - miny) : baseline - miny;
      inked = true;
    }
    from = end + 1;
  }
  const int height = lines == 1 ? TTF_FontHeight(f) : skip * (lines - 1) + TTF_FontHeight(f);
  out.size = {static_cast<float>(width), static_cast<float>(height)};
  out.ink_top = top;
  out.ink_bottom = bottom;
  return true;
}

}  // namespace lk::sdl
