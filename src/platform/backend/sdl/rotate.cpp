/*
 * Draws a picture turned about its centre by walking the target's pixels and looking up where each
 * one falls in the source, which leaves no holes. blend_turned bounds the turned picture, narrow
 * trims each row to the part it crosses, sample mixes the four nearest source pixels and over lays
 * the result on the target. Positions are 16.16 fixed point, so a step along a row is two
 * additions. Pixels are 32 bits with alpha in the top byte and colours premultiplied; without
 * that, the transparent surroundings would tint the edges.
 */
#include "platform/backend/sdl/rotate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lk::sdl {
namespace {

constexpr Uint32 kPairs = 0x00FF00FFu;

// Two channels at a time: (red, blue) and (alpha, green) sit 16 bits apart.
[[maybe_unused]] inline Uint32 lerp(Uint32 p, Uint32 q, Uint32 t) {
  Uint32 rb = ((p & kPairs) * (256 - t) + (q & kPairs) * t) >> 8 & kPairs;
  Uint32 ag = (((p >> 8) & kPairs) * (256 - t) + ((q >> 8) & kPairs) * t) & ~kPairs;
  return rb | ag;
}

// Premultiplied `c` over the opaque `under`.
[[maybe_unused]] inline Uint32 over_scalar(Uint32 under, Uint32 c) {
  Uint32 a = c >> 24;
  // Adding a >> 7 makes alpha 255 keep exactly 0 and alpha 0 keep 256. At alpha 128 it keeps 127,
  // so 200 under a premultiplied 100 becomes 99 + 100 = 199.
  Uint32 keep = 256 - (a + (a >> 7));  // 255 - a, scaled to 256
  Uint32 rb = ((under & kPairs) * keep >> 8 & kPairs) + (c & kPairs);
  Uint32 g = ((under & 0xFF00u) * keep >> 8 & 0xFF00u) + (c & 0xFF00u);
  // A sum can need nine bits, so the masks let the ninth through and the cap brings it back to
  // 255.
  rb = std::min(rb & 0x1FF0000u, 0xFF0000u) | std::min(rb & 0x1FFu, 0xFFu);
  return (under & 0xFF000000u) | rb | std::min(g, 0xFF00u);
}

// The steps k >= 0 for which lo < start + k * step < hi, widened by one at each end, within
// [first, last).
inline void narrow(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi,
                   int& first, int& last) {
  // The position does not change along this row, so the row is wholly in or wholly out.
  if (step == 0) {
    if (start <= lo || start >= hi) last = first;
    return;
  }
  double a = double(lo - start) / double(step), b = double(hi - start) / double(step);
  if (a > b) std::swap(a, b);
  // Start -131072, step 65536 and bounds -65536 and 262144 give a = 1 and b = 6, so steps 1 to 6
  // remain although only 2 to 5 are strictly inside. The caller tests each pixel again for that
  // reason.
  first = std::max(first, static_cast<int>(std::floor(a)));
  last = std::min(last, static_cast<int>(std::ceil(b)) + 1);
}

#if defined(__SSE2__)
// The same two steps four channels at a time (16-bit lanes): on x86 this is most of the cost
// of a turning sprite, and a third of the scalar code's.
inline Uint32 sample(Uint32 p00, Uint32 p01, Uint32 p10, Uint32 p11, Uint32 fu, Uint32 fv) {
  const __m128i zero = _mm_setzero_si128();
  // The arguments run from the highest lane down: the right pixel, in the upper four lanes, gets
  // fu and the left one 256 - fu.
  const __m128i across = _mm_set_epi16(short(fu), short(fu), short(fu), short(fu), short(256 - fu),
                                       short(256 - fu), short(256 - fu), short(256 - fu));
  __m128i top = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p00)), zero);
  top = _mm_unpacklo_epi64(top, _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p01)), zero));
  __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p10)), zero);
  bottom = _mm_unpacklo_epi64(bottom, _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p11)), zero));
  top = _mm_mullo_epi16(top, across);
  bottom = _mm_mullo_epi16(bottom, across);
  top = _mm_add_epi16(top, _mm_srli_si128(top, 8));  // 256 x the row's sample
  bottom = _mm_add_epi16(bottom, _mm_srli_si128(bottom, 8));
  // At fv = 0 the weight would be 65536, one more than a 16-bit lane holds, hence the cap.
  const Uint32 up = std::min<Uint32>((256 - fv) << 8, 65535), down = fv << 8;
  __m128i mixed = _mm_add_epi16(_mm_mulhi_epu16(top, _mm_set1_epi16(short(up))),
                                _mm_mulhi_epu16(bottom, _mm_set1_epi16(short(down))));
  mixed = _mm_srli_epi16(mixed, 8);
  return Uint32(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
}

inline Uint32 over(Uint32 under, Uint32 c) {
  const __m128i zero = _mm_setzero_si128();
  Uint32 a = c >> 24;
  __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(under)), zero);
  d = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(short(256 - (a + (a >> 7))))), 8);
  d = _mm_add_epi16(d, _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c)), zero));
  // Packing saturates at 255, which does the work of the caps in over_scalar.
  Uint32 out = Uint32(_mm_cvtsi128_si32(_mm_packus_epi16(d, zero)));
  return (under & 0xFF000000u) | (out & 0x00FFFFFFu);
}
#else
inline Uint32 sample(Uint32 p00, Uint32 p01, Uint32 p10, Uint32 p11, Uint32 fu, Uint32 fv) {
  return lerp(lerp(p00, p01, fu), lerp(p10, p11, fu), fv);
}

inline Uint32 over(Uint32 under, Uint32 c) {
  return over_scalar(under, c);
}
#endif

struct Source {
  const Uint8* pixels;
  int pitch, w, h;
  const Uint32* row(int y) const { return reinterpret_cast<const Uint32*>(pixels + y * pitch); }
  // Transparent outside the picture, so that its edges fade like any sampled edge.
  Uint32 at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0u : row(y)[x]; }
};

}  // namespace

// Positive degrees turn clockwise on screen, as y points down. `onto_empty` stores the samples
// with their alpha instead of blending, so whatever lay under them is replaced.
void blend_turned(const SDL_Surface* source, SDL_Surface* target, float cx, float cy, int degrees,
                  bool onto_empty) {
  const double radians = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  const Source in{static_cast<const Uint8*>(source->pixels), source->pitch, source->w, source->h};
  // Half the turned picture's extent, plus one pixel for the faded edge: 100 x 50 at 90 degrees
  // gives hx = 26 and hy = 51.
  const double hx = (in.w * std::fabs(c) + in.h * std::fabs(s)) / 2 + 1;
  const double hy = (in.w * std::fabs(s) + in.h * std::fabs(c)) / 2 + 1;
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - hx)));
  const int x1 = std::min(target->w, static_cast<int>(std::ceil(cx + hx)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - hy)));
  const int y1 = std::min(target->h, static_cast<int>(std::ceil(cy + hy)));
  // Source position (16.16) of each target pixel's centre, stepped along the row.
  const std::int64_t step_u = std::llround(c * 65536), step_v = std::llround(-s * 65536);
  const std::int64_t limit_u = std::int64_t(in.w) << 16, limit_v = std::int64_t(in.h) << 16;
  // Below these bounds the right and lower neighbours exist too: at width 4 the largest iu is 2,
  // and iu + 1 = 3 is the last column.
  const std::int64_t inner_u = std::int64_t(in.w - 1) << 16, inner_v = std::int64_t(in.h - 1) << 16;
  for (int y = y0; y < y1; ++y) {
    const double dy = y + 0.5 - cy, dx = x0 + 0.5 - cx;
    // The halves align pixel centres: an unturned picture 4 wide at cx = 2 gives -1.5 + 2 - 0.5 =
    // 0 for x = 0. Starting each row afresh keeps the steps' rounding from building up down the
    // picture.
    std::int64_t u = std::llround((c * dx + s * dy + in.w / 2.0 - 0.5) * 65536);
    std::int64_t v = std::llround((-s * dx + c * dy + in.h / 2.0 - 0.5) * 65536);
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
    // Only the stretch of the row that the turned picture crosses.
    int first = 0, last = x1 - x0;
    narrow(u, step_u, -65536, limit_u, first, last);
    narrow(v, step_v, -65536, limit_v, first, last);
    if (first >= last) continue;
    u += step_u * first;
    v += step_v * first;
    for (int x = x0 + first; x < x0 + last; ++x, u += step_u, v += step_v) {
      // Positions down to one pixel before the edge count, since their right or lower neighbour is
      // still inside.
      if (u <= -65536 || v <= -65536 || u >= limit_u || v >= limit_v) continue;
      // The shift rounds down, also below zero: u = -32768 gives iu = -1 and fu = 128, halfway
      // into column 0.
      const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);
      const Uint32 fu = static_cast<Uint32>(u >> 8) & 255, fv = static_cast<Uint32>(v >> 8) & 255;
      Uint32 p00, p01, p10, p11;
      if (u >= 0 && v >= 0 && u < inner_u && v < inner_v) {
        const Uint32* top = in.row(iv) + iu;
        const Uint32* bottom = in.row(iv + 1) + iu;
        p00 = top[0], p01 = top[1], p10 = bottom[0], p11 = bottom[1];
      } else {
        p00 = in.at(iu, iv), p01 = in.at(iu + 1, iv);
        p10 = in.at(iu, iv + 1), p11 = in.at(iu + 1, iv + 1);
      }
      Uint32 p = sample(p00, p01, p10, p11, fu, fv);
      if (p >> 24 == 0) continue;
      row[x] = onto_empty || p >> 24 == 255 ? p : over(row[x], p);
    }
  }
}

}  // namespace lk::sdl
