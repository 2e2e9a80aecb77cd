// Text measurement over the same font cache the renderers draw labels with.
#include "platform/text_metrics.h"

#include <map>
#include <string_view>
#include <tuple>

#include "platform/backend/sdl/font_cache.h"

namespace lk {

namespace {

using MeasureKey = std::tuple<std::string, int, std::string>;
using MeasureView = std::tuple<std::string_view, int, std::string_view>;

// Orders stored keys and looked-up views alike. Spelled out because std::less<> over tuples of
// different element types does not compile with every compiler and library pair.
struct MeasureLess {
  using is_transparent = void;
  static MeasureView view(const MeasureKey& k) {
    return {std::get<0>(k), std::get<1>(k), std::get<2>(k)};
  }
  static const MeasureView& view(const MeasureView& v) { return v; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return view(a) < view(b);
  }
};

class SdlTextMetrics final : public TextMetrics {
 public:
  explicit SdlTextMetrics(Log& log) : fonts_(log) {}

  TextExtent measure(const std::string& font, int pixel_size, const std::string& text) override {
    // Asked for every label of every frame drawn: looked up without copying the strings.
    const MeasureView key{font, pixel_size, text};
    if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
    // Labels change (counters, timers): keep the memo small rather than exact.
    if (sizes_.size() >= kMemo) sizes_.clear();
    TextExtent drawn;
    fonts_.measure(font, pixel_size, text, drawn);
    sizes_.emplace(std::make_tuple(font, pixel_size, text), drawn);
    return drawn;
  }

 private:
  // A battle's frame measures a few hundred texts; each remembered one costs about 250 bytes,
  // made during a battle and outliving it, so more of them only scattered the heap.
  static constexpr std::size_t kMemo = 1024;
  sdl::FontCache fonts_;
  std::map<MeasureKey, TextExtent, MeasureLess> sizes_;
};

}  // namespace

std::unique_ptr<TextMetrics> TextMetrics::create(Log& log) {
  return std::make_unique<SdlTextMetrics>(log);
}

}  // namespace lk
