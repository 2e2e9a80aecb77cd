// Text measurement over the same font cache the renderers draw labels with.
#include "platform/text_metrics.h"

#include <functional>
#include <map>
#include <string_view>
#include <tuple>

#include "platform/backend/sdl/font_cache.h"

namespace lk {

namespace {

class SdlTextMetrics final : public TextMetrics {
 public:
  explicit SdlTextMetrics(Log& log) : fonts_(log) {}

  TextExtent measure(const std::string& font, int pixel_size, const std::string& text) override {
    // Asked for every label of every frame drawn: looked up without copying the strings.
    const auto key = std::make_tuple(std::string_view(font), pixel_size, std::string_view(text));
    if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
    // Labels change (counters, timers): keep the memo small rather than exact.
    if (sizes_.size() >= kMemo) sizes_.clear();
    TextExtent drawn;
    fonts_.measure(font, pixel_size, text, drawn);
    sizes_.emplace(std::make_tuple(font, pixel_size, text), drawn);
    return drawn;
  }

 private:
  static constexpr std::size_t kMemo = 4096;
  sdl::FontCache fonts_;
  std::map<std::tuple<std::string, int, std::string>, TextExtent, std::less<>> sizes_;
};

}  // namespace

std::unique_ptr<TextMetrics> TextMetrics::create(Log& log) {
  return std::make_unique<SdlTextMetrics>(log);
}

}  // namespace lk
