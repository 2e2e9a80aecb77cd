// A surface made without zeroing is, but for its pixels' first values, the one SDL makes: the
// same pitch and flags, drawn from and blitted alike, its pixels freed with it, also once
// run-length encoded.
#include <gtest/gtest.h>

#include "platform/backend/sdl/unfilled_surface.h"
#include "sdl_heap.h"

namespace lk::sdl {
namespace {

struct Shape {
  int w, h;
  Uint32 format;
};

constexpr Shape kShapes[] = {{1, 1, SDL_PIXELFORMAT_RGB24},       {45, 7, SDL_PIXELFORMAT_RGB24},
                             {1280, 720, SDL_PIXELFORMAT_RGB24},  {96, 96, SDL_PIXELFORMAT_RGBA32},
                             {1472, 828, SDL_PIXELFORMAT_RGB888}, {3, 5, SDL_PIXELFORMAT_ARGB8888},
                             {17, 2, SDL_PIXELFORMAT_ARGB8888}};

TEST(UnfilledSurface, LaidOutAndOwnedAsSdlsOwn) {
  for (const Shape& s : kShapes) {
    SDL_Surface* ours = unfilled_surface(s.w, s.h, s.format);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 0, s.format);
    ASSERT_NE(ours, nullptr) << SDL_GetError();
    ASSERT_NE(sdls, nullptr) << SDL_GetError();
    EXPECT_EQ(ours->pitch, sdls->pitch) << s.w << "x" << s.h;
    EXPECT_EQ(ours->flags, sdls->flags) << s.w << "x" << s.h;
    EXPECT_EQ(ours->format->format, s.format);
    EXPECT_EQ(ours->clip_rect.w, s.w);
    EXPECT_EQ(ours->clip_rect.h, s.h);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
  }
}

TEST(UnfilledSurface, ItsPixelsGoWithItAlsoOnceEncoded) {
  SdlHeap heap;
  const long long before = heap.live();
  for (bool encoded : {false, true}) {
    SDL_Surface* s = unfilled_surface(64, 64, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0);  // transparent: runs to encode
    SDL_Rect half{0, 0, 32, 64};
    SDL_FillRect(s, &half, 0xFF336699u);
    if (encoded) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      ASSERT_EQ(SDL_SetSurfaceRLE(s, 1), 0);
      SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 0, SDL_PIXELFORMAT_RGB888);
      ASSERT_EQ(SDL_BlitSurface(s, nullptr, target, nullptr), 0);  // encodes the runs
      EXPECT_TRUE(s->flags & SDL_RLEACCEL);
      SDL_LockSurface(target);
      EXPECT_EQ(static_cast<Uint32*>(target->pixels)[0] & 0xFFFFFFu, 0x336699u);
      EXPECT_EQ(static_cast<Uint32*>(target->pixels)[40] & 0xFFFFFFu, 0u);
      SDL_UnlockSurface(target);
      SDL_FreeSurface(target);
    }
    SDL_FreeSurface(s);
    EXPECT_EQ(heap.live(), before) << (encoded ? "encoded" : "plain");
  }
}

}  // namespace
}  // namespace lk::sdl
