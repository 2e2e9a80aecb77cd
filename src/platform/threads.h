#pragma once
// Whether this build can start threads. The browser build has none: what would go to a thread
// (a scene load's worker, the bands of a big picture's scaling) runs on the main thread instead.

namespace lk {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

}  // namespace lk
