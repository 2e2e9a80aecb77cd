#include "platform/backend/sdl/scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/threads.h"

#if defined(__SSE2__) && SDL_BYTEORDER == SDL_LIL_ENDIAN
#include <emmintrin.h>
#define LK_SCALE_SSE2 1
#endif

namespace lk::sdl {
namespace {

Uint32* row_of(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
}

inline Uint32 channel(Uint32 p, int shift, Uint32 factor) {
  return (((p >> shift) & 255u) * factor + 127u) / 255u << shift;
}

inline Uint32 modulate(Uint32 p, SDL_Color t) {
  return channel(p, 24, t.a) | channel(p, 16, t.r) | channel(p, 8, t.g) | channel(p, 0, t.b);
}

// Mirrors, makes opaque and tints `out` in place, as `job` asks.
void finish(SDL_Surface* out, const ScaleJob& job) {
  if (job.flip_y)
    for (int top = 0, bottom = out->h - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(row_of(out, top), row_of(out, top) + out->w, row_of(out, bottom));
  const bool alpha_out = SDL_ISPIXELFORMAT_ALPHA(out->format->format);
  const Uint32 force = job.opaque_source && alpha_out ? 0xFF000000u : 0;
  const SDL_Color t = job.tint;
  const bool tinted = t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255;
  for (int y = 0; y < out->h; ++y) {
    Uint32* row = row_of(out, y);
    if (job.flip_x) std::reverse(row, row + out->w);
    if (force)
      for (int x = 0; x < out->w; ++x) row[x] |= force;
    if (tinted)
      for (int x = 0; x < out->w; ++x) row[x] = modulate(row[x], t);
  }
}

// Where output pixel i of `out_n` samples a line of `in_n`: the pixel centres line up.
struct Tap {
  int first, second;
  Uint32 weight;  // of `second`, 0..256
};

std::vector<Tap> taps(int in_n, int out_n, int from, int count) {
  std::vector<Tap> result(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::int64_t at =
        ((2 * std::int64_t(from + i) + 1) * in_n << 16) / (2 * std::int64_t(out_n)) - (1 << 15);
    at = std::clamp<std::int64_t>(at, 0, std::int64_t(in_n - 1) << 16);
    int first = static_cast<int>(at >> 16);
    result[i] = {first, std::min(first + 1, in_n - 1), static_cast<Uint32>((at >> 8) & 255)};
  }
  return result;
}

// Byte offsets of red, green, blue and alpha (-1: none) in a source pixel.
struct Layout {
  int bytes, r, g, b, a;
};

Layout layout_of(const SDL_PixelFormat* f) {
  auto byte = [](Uint32 mask) {
    for (int i = 0; i < 4; ++i)
      if (mask == 0xFFu << (8 * i)) return i;
    return -1;
  };
  return {f->BytesPerPixel, byte(f->Rmask), byte(f->Gmask), byte(f->Bmask), byte(f->Amask)};
}

// Where each channel of a 32-bit output pixel (alpha << 24 | red << 16 | green << 8 | blue)
// sits in memory.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
constexpr int kOutB = 0, kOutG = 1, kOutR = 2, kOutA = 3;
#else
constexpr int kOutA = 0, kOutR = 1, kOutG = 2, kOutB = 3;
#endif

// Output rows of a cut, each mixed down from two source rows that were first mixed across,
// once each, into output pixels' bytes. The same sums as mixing four source pixels per output
// pixel, with each source row's share worked out once instead of twice, and the mixing down a
// plain run over bytes.
class RowMixer {
 public:
  RowMixer(const Layout& in, bool alpha, const std::vector<Tap>& across, int source_w)
      : in_(in), alpha_(alpha), across_(across) {
    for (Slot& s : slots_) s.mixed.resize(across.size() * 4);
    // A pixel read as four bytes must not pass its row's end: of 24-bit pixels, not the last.
    const int last_whole = in.bytes == 4 ? source_w - 1 : source_w - 2;
    while (whole_reads_ < across.size() && across[whole_reads_].second <= last_whole)
      ++whole_reads_;
  }

  // `source(r)` gives row r of the picture; it is asked for only the rows `ty` mixes.
  template <class Source>
  void row(const Tap& ty, Source&& source, Uint32* out) {
    const Uint8* top = mixed(ty.first, -1, source);
    auto* to = reinterpret_cast<Uint8*>(out);
    const std::size_t n = across_.size() * 4;
    if (ty.weight == 0) {  // the top row's values exactly
      std::memcpy(to, top, n);
      return;
    }
    const Uint8* bottom = mixed(ty.second, ty.first, source);
    mix_down(top, bottom, ty.weight, to, n);
  }

 private:
  struct Slot {
    int row = -1;
    std::vector<Uint8> mixed;
  };

  // Eight bytes at a time, as four 16-bit lanes of even bytes and four of odd ones: a byte
  // times at most 256 plus another's share stays under 65536, so no lane spills into the next.
  static void mix_down(const Uint8* top, const Uint8* bottom, Uint32 w, Uint8* to, std::size_t n) {
    constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFull;
    const std::uint64_t v = 256 - w;
    std::size_t i = 0;
#ifdef LK_SCALE_SSE2
    // Sixteen bytes at a time, each in a 16-bit lane.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tv = _mm_set1_epi16(static_cast<short>(v)),
                  bw = _mm_set1_epi16(static_cast<short>(w));
    auto half = [&](__m128i t, __m128i b) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, tv), _mm_mullo_epi16(b, bw)), 8);
    };
    for (; i + 16 <= n; i += 16) {
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
      const __m128i low = half(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
      const __m128i high = half(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i + 8 <= n; i += 8) {
      std::uint64_t t, b;
      std::memcpy(&t, top + i, 8);
      std::memcpy(&b, bottom + i, 8);
      std::uint64_t even = (((t & kLow) * v + (b & kLow) * w) >> 8) & kLow;
      std::uint64_t odd = (((t >> 8) & kLow) * v + ((b >> 8) & kLow) * w) & ~kLow;
      std::uint64_t mixed = even | odd;
      std::memcpy(to + i, &mixed, 8);
    }
    for (; i < n; ++i) to[i] = static_cast<Uint8>((top[i] * v + bottom[i] * w) >> 8);
  }

  // Row r mixed across, from the two kept: rows only go down, so the other one goes.
  template <class Source>
  const Uint8* mixed(int r, int keep, Source& source) {
    for (Slot& s : slots_)
      if (s.row == r) return s.mixed.data();
    Slot& s = slots_[0].row == keep           ? slots_[1]
              : slots_[1].row == keep         ? slots_[0]
              : slots_[0].row < slots_[1].row ? slots_[0]
                                              : slots_[1];
    s.row = r;
    if (alpha_)
      mix_across<true>(source(r), s.mixed.data());
    else
      mix_across<false>(source(r), s.mixed.data());
    return s.mixed.data();
  }

  // Pictures as decoded (red, green, blue and alpha in that order): each pixel's two source
  // pixels read as four bytes each and mixed two channels at a time, 16 bits apart (a byte
  // times at most 256 plus another's share stays under 65536). The same sums as channel by
  // channel, with a third of the reads and half the products. The pixels done this way.
  template <bool kAlpha>
  std::size_t mix_across_whole(const Uint8* __restrict source, Uint8* __restrict to) const {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    if (in_.r != 0 || in_.g != 1 || in_.b != 2 || (kAlpha && in_.a != 3)) return 0;
    const Tap* taps = across_.data();
    const int bytes = in_.bytes;
    std::size_t x = 0;
#ifdef LK_SCALE_SSE2
    for (; x + 4 <= whole_reads_; x += 4, to += 16) mix_four<kAlpha>(source, taps + x, to);
#endif
    constexpr Uint32 kLanes = 0x00FF00FFu;
    for (; x < whole_reads_; ++x, to += 4) {
      const Tap t = taps[x];
      Uint32 p0, p1;
      std::memcpy(&p0, source + t.first * bytes, 4);
      std::memcpy(&p1, source + t.second * bytes, 4);
      const Uint32 w = t.weight, v = 256 - w;
      const Uint32 red_blue = (p0 & kLanes) * v + (p1 & kLanes) * w;
      const Uint32 green_alpha = ((p0 >> 8) & kLanes) * v + ((p1 >> 8) & kLanes) * w;
      // alpha << 24 | red << 16 | green << 8 | blue, each sum's high byte.
      const Uint32 pixel = (kAlpha ? green_alpha & 0xFF000000u : 0xFF000000u) |
                           ((red_blue << 8) & 0x00FF0000u) | (green_alpha & 0x0000FF00u) |
                           red_blue >> 24;
      std::memcpy(to, &pixel, 4);
    }
    return whole_reads_;
#else
    (void)source;
    (void)to;
    return 0;
#endif
  }

#ifdef LK_SCALE_SSE2
  // Four pixels at once, each channel in a 16-bit lane: the same sums again.
  template <bool kAlpha>
  void mix_four(const Uint8* __restrict source, const Tap* taps, Uint8* __restrict to) const {
    const int bytes = in_.bytes;
    auto read = [&](int at) {
      Uint32 p;
      std::memcpy(&p, source + at * bytes, 4);
      return static_cast<int>(p);
    };
    const __m128i zero = _mm_setzero_si128();
    auto two = [&](const Tap& a, const Tap& b) {
      const __m128i first =
          _mm_unpacklo_epi8(_mm_set_epi32(0, 0, read(b.first), read(a.first)), zero);
      const __m128i second =
          _mm_unpacklo_epi8(_mm_set_epi32(0, 0, read(b.second), read(a.second)), zero);
      const auto wa = static_cast<short>(a.weight), wb = static_cast<short>(b.weight);
      const auto va = static_cast<short>(256 - a.weight), vb = static_cast<short>(256 - b.weight);
      const __m128i v = _mm_set_epi16(vb, vb, vb, vb, va, va, va, va);
      const __m128i w = _mm_set_epi16(wb, wb, wb, wb, wa, wa, wa, wa);
      const __m128i mixed =
          _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(first, v), _mm_mullo_epi16(second, w)), 8);
      // Red, green, blue, alpha to the output's blue, green, red, alpha.
      return _mm_shufflehi_epi16(_mm_shufflelo_epi16(mixed, _MM_SHUFFLE(3, 0, 1, 2)),
                                 _MM_SHUFFLE(3, 0, 1, 2));
    };
    __m128i out = _mm_packus_epi16(two(taps[0], taps[1]), two(taps[2], taps[3]));
    if (!kAlpha) out = _mm_or_si128(out, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), out);
  }
#endif

  template <bool kAlpha>
  void mix_across(const Uint8* __restrict source, Uint8* __restrict to) const {
    const Tap* taps = across_.data();
    const std::size_t n = across_.size();
    const int bytes = in_.bytes, r = in_.r, g = in_.g, b = in_.b, a = in_.a;
    const std::size_t done = mix_across_whole<kAlpha>(source, to);
    to += done * 4;
    for (std::size_t x = done; x < n; ++x, to += 4) {
      const Tap t = taps[x];
      const Uint8* p0 = source + t.first * bytes;
      const Uint8* p1 = source + t.second * bytes;
      const Uint32 w = t.weight, v = 256 - w;
      to[kOutR] = static_cast<Uint8>((p0[r] * v + p1[r] * w) >> 8);
      to[kOutG] = static_cast<Uint8>((p0[g] * v + p1[g] * w) >> 8);
      to[kOutB] = static_cast<Uint8>((p0[b] * v + p1[b] * w) >> 8);
      to[kOutA] = kAlpha ? static_cast<Uint8>((p0[a] * v + p1[a] * w) >> 8) : 255;
    }
  }

  Layout in_;
  bool alpha_;
  const std::vector<Tap>& across_;
  std::size_t whole_reads_ = 0;  // the leading taps whose pixels read whole, as four bytes
  Slot slots_[2];
};

constexpr int kSharedFromPixels = 256 * 1024;

}  // namespace

bool scale_linear(SDL_Surface* source, SDL_Surface* out, const ScaleJob& job) {
  // SDL stretches only between surfaces of one format; a view of `out` in the source's format
  // takes the pixels, whose layout is the same.
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, out->w, out->h, 32,
                                                         out->pitch, source->format->format);
  if (!view) return false;
  bool scaled = true;
  if (source->w == out->w && source->h == out->h) {
    for (int y = 0; y < out->h; ++y)
      std::memcpy(row_of(out, y), row_of(source, y), static_cast<std::size_t>(out->w) * 4);
  } else {
    scaled = SDL_SoftStretchLinear(source, nullptr, view, nullptr) == 0;
  }
  SDL_FreeSurface(view);
  if (!scaled) return false;
  finish(out, job);
  return true;
}

bool scale_part(SDL_Surface* source, int full_w, int full_h, int x0, int y0, SDL_Surface* out,
                const ScaleJob& job) {
  Layout in = layout_of(source->format);
  if ((in.bytes != 3 && in.bytes != 4) || in.r < 0 || in.g < 0 || in.b < 0) return false;
  // The part of the unmirrored picture that ends up in `out` once mirrored.
  int ux = job.flip_x ? full_w - x0 - out->w : x0;
  int uy = job.flip_y ? full_h - y0 - out->h : y0;
  std::vector<Tap> across = taps(source->w, full_w, ux, out->w);
  std::vector<Tap> down = taps(source->h, full_h, uy, out->h);
  const bool alpha = in.a >= 0;
  auto rows = [&](int from, int to) {
    const Uint8* pixels = static_cast<const Uint8*>(source->pixels);
    RowMixer mixer(in, alpha, across, source->w);
    auto source_row = [&](int r) { return pixels + r * source->pitch; };
    for (int y = from; y < to; ++y) mixer.row(down[y], source_row, row_of(out, y));
  };
  // A full-screen cut is several milliseconds of work on one core: shared out by bands, where
  // there are threads.
  const int bands = kThreads && out->w * out->h >= kSharedFromPixels
                        ? std::clamp(int(std::thread::hardware_concurrency()), 1, 4)
                        : 1;
  std::vector<std::thread> helpers;
  for (int b = 1; b < bands; ++b)
    helpers.emplace_back(rows, out->h * b / bands, out->h * (b + 1) / bands);
  rows(0, out->h / bands);
  for (std::thread& t : helpers) t.join();
  finish(out, job);
  return true;
}

bool scale_part_rows(int source_w, int source_h, const std::function<bool(Uint8*)>& next_row,
                     int full_w, int full_h, int x0, int y0, SDL_Surface* out,
                     const ScaleJob& job) {
  const Layout in{3, 0, 1, 2, -1};
  int ux = job.flip_x ? full_w - x0 - out->w : x0;
  int uy = job.flip_y ? full_h - y0 - out->h : y0;
  std::vector<Tap> across = taps(source_w, full_w, ux, out->w);
  std::vector<Tap> down = taps(source_h, full_h, uy, out->h);
  // The two latest source rows read; the taps go down the picture, one row apart at most.
  const std::size_t row_bytes = static_cast<std::size_t>(source_w) * 3;
  std::vector<Uint8> rows(2 * row_bytes);
  int read = 0;  // rows read so far; row r sits in slot r % 2
  auto slot = [&](int r) { return rows.data() + (r % 2) * row_bytes; };
  RowMixer mixer(in, false, across, source_w);
  for (int y = 0; y < out->h; ++y) {
    const Tap& ty = down[y];
    while (read <= ty.second) {
      if (!next_row(slot(read))) return false;
      ++read;
    }
    mixer.row(ty, slot, row_of(out, y));
  }
  finish(out, job);
  return true;
}

}  // namespace lk::sdl
