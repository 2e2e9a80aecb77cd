#pragma once
// Pictures decoded ahead on a scene loader's worker, handed to the painter on the main thread:
// a big background then costs the first frame of its scene no decoding. The worker waits for
// the painter to let go of what the coming scene hides first, so that both never coexist; a
// big picture shown before is made straight into the part of it that was shown then.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/backend/sdl/image_cache.h"
#include "platform/backend/sdl/variant_cache.h"

namespace lk::sdl {

class PreparedPictures {
 public:
  // A big picture's copy in `shape`, made from its file (see VariantCache::bake_from_file).
  struct Cut {
    std::string path;
    int w = 0, h = 0;  // the picture's own size
    Shape shape;
    Image image;
  };

  PreparedPictures() = default;
  ~PreparedPictures();
  PreparedPictures(const PreparedPictures&) = delete;
  PreparedPictures& operator=(const PreparedPictures&) = delete;

  // A scene is coming: the next prepare waits for clear_to_go (or for kMaxWait). Any thread.
  void ask();
  // The painter has let go of what the coming scenes hide (or will not). Any thread.
  void clear_to_go();
  // Decodes those of `files` big enough to stall a frame, and with `all` the others too (a
  // software painter's layout); any thread.
  void prepare(const std::vector<std::string>& files, bool all = false);
  // The same a frame's share at a time, for builds without threads: once the painter has let
  // go (or kMaxWait after ask), takes files from `first` up to and including one big picture
  // and decodes that one; returns how many it took, 0 while it waits.
  std::size_t prepare_some(const std::vector<std::string>& files, std::size_t first);
  // Decodes the big ones of `files` at once, without waiting for the painter; any thread.
  void prepare_now(const std::vector<std::string>& files);
  // Takes what another instance decoded, for take.
  void adopt(std::vector<std::pair<std::string, ImageCache::Decoded>> decoded);
  // What prepare decodes is kept back from take until bake_ahead: its copies are made from it.
  // Any thread.
  void hold_decoded();
  // The copies a coming scene's first frame will most likely draw its big pictures as (by
  // path), made on a thread of this class's own (here without threads) from what prepare
  // decoded, else from their files, so that neither decoding nor scaling falls on that frame;
  // then take hands over the rest. On the painter's thread.
  void bake_ahead(std::vector<std::pair<std::string, Shape>> looks);
  // Frees what was decoded for a coming scene whose path its first frame does not draw, before
  // bake_ahead adds the copies: the painter lets go of such pictures as that frame starts (see
  // Painter::let_go_before), so holding them until then only raised the highest use.
  void let_go_of_undrawn(const std::unordered_set<std::string_view>& drawn);
  // Waits for bake_ahead's copies; on the painter's thread, before take_cuts.
  void wait_baked();
  // How a big picture was last drawn; on the painter's thread.
  void remember(const std::string& path, const Shape& shape);
  // What is decoded so far, by path; the caller owns the surfaces.
  std::vector<std::pair<std::string, ImageCache::Decoded>> take();
  std::vector<Cut> take_cuts();

  static constexpr std::chrono::milliseconds kMaxWait{500};

 private:
  static bool is_big(const std::string& file, int& w, int& h);
  void prepare_big(const std::string& file, int w, int h);
  bool made_by_worker(const std::string& file, const Shape& look);
  void bake_looks(const std::vector<std::pair<std::string, Shape>>& looks);
  Image bake_one(const std::string& file, int w, int h, const Shape& look);

  std::mutex mutex_;
  std::condition_variable cleared_cv_;
  std::uint64_t asked_ = 0, cleared_ = 0;
  std::chrono::steady_clock::time_point asked_at_;
  std::map<std::string, Shape> shown_;
  std::vector<std::pair<std::string, ImageCache::Decoded>> ready_;
  std::vector<Cut> cuts_;
  bool holding_ = false;
  std::thread baker_;
};

}  // namespace lk::sdl
