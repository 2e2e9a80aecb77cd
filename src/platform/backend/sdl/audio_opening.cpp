// The sound device opened beside the first frames, on an SDL thread (SDL frees what it keeps per
// thread, such as its error text, only for its own threads).
#include <atomic>

#include "platform/backend/sdl/sdl_common.h"
#include "platform/video.h"

namespace lk {
namespace {

class SdlAudioOpening final : public AudioOpening {
 public:
  explicit SdlAudioOpening(Log& log) : log_(log) {
    thread_ = SDL_CreateThread(run, "lk-audio-open", this);
    if (!thread_) {  // no thread: open it here, late but still
      output_ = AudioOutput::open(log_);
      done_ = true;
    }
  }
  ~SdlAudioOpening() override {
    if (thread_) SDL_WaitThread(thread_, nullptr);
  }

  bool finished() const override { return done_; }
  std::unique_ptr<AudioOutput> take() override {
    if (thread_) {
      SDL_WaitThread(thread_, nullptr);
      thread_ = nullptr;
    }
    return std::move(output_);
  }

 private:
  static int run(void* self) {
    auto* o = static_cast<SdlAudioOpening*>(self);
    o->output_ = AudioOutput::open(o->log_);
    o->done_ = true;
    return 0;
  }

  Log& log_;
  SDL_Thread* thread_ = nullptr;
  std::unique_ptr<AudioOutput> output_;
  std::atomic<bool> done_{false};
};

}  // namespace

std::unique_ptr<AudioOpening> AudioOpening::start(Log& log) {
  return std::make_unique<SdlAudioOpening>(log);
}

}  // namespace lk
