// The desktop (and phone) window: a logical size that follows the window's, vsync, pointer, finger
// and key input, and the window's own changes (focus, visibility, size).
#include <algorithm>
#include <atomic>
#include <memory>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/backend/sdl/page_frame.h"
#include "platform/backend/sdl/painter.h"
#include "platform/backend/sdl/prepared_pictures.h"
#include "platform/backend/sdl/renderer_choice.h"
#include "platform/backend/sdl/software_canvas.h"
#include "platform/input_events.h"
#include "platform/log.h"
#include "platform/threads.h"
#include "platform/video.h"

namespace lk {
namespace {

std::string key_name(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "Escape";
    case SDLK_KP_ENTER:
      return "Return";
    default:
      break;
  }
  // SDL's names already read "Space", "Return", "F11", "A", "7", "Left"...
  const char* name = SDL_GetKeyName(key);
  return name ? name : "";
}

// The first frame's big pictures, decoded on a thread of their own while the window opens
// (where there are threads).
class EarlyPictures {
 public:
  explicit EarlyPictures(const std::vector<std::string>& files) {
    if (!files.empty() && kThreads)
      thread_ = std::thread([this, files] { pictures_.prepare_now(files); });
  }
  ~EarlyPictures() { wait(); }
  EarlyPictures(const EarlyPictures&) = delete;
  EarlyPictures& operator=(const EarlyPictures&) = delete;
  std::vector<std::pair<std::string, sdl::ImageCache::Decoded>> take() {
    wait();
    return pictures_.take();
  }

 private:
  void wait() {
    if (thread_.joinable()) thread_.join();
  }
  sdl::PreparedPictures pictures_;
  std::thread thread_;
};

class SdlWindow final : public Window {
 public:
  // A GPU renderer gets drawn on directly; a software one paints straight into the window's
  // pixels when they have the logical size, else shows a frame drawn offscreen, exactly as
  // screenshots are.
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool software, int w, int h, Log& log)
      : window_(window),
        renderer_(renderer),
        id_(SDL_GetWindowID(window)),
        logical_w_(w),
        logical_h_(h),
        size_w_(w),
        size_h_(h),
        log_(log),
        software_(software) {
    if (!software) painter_ = std::make_unique<sdl::Painter>(renderer, nullptr, log);
  }

  ~SdlWindow() override {
    prepared_.clear_to_go();
    painter_.reset();
    offscreen_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void poll(InputFrame& out) override {
    out.keys_down.clear();
    out.pointer_pressed = out.pointer_released = out.quit_requested = false;
    out.events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, out);
    out.pointer_held = held_;
    out.pointer = pointer_;
  }

  void present(const DrawList& list) override {
    if (list.width > 0 && list.height > 0 &&
        (list.width != logical_w_ || list.height != logical_h_)) {
      logical_w_ = list.width;
      logical_h_ = list.height;
      SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
    }
    if (software_) {
      if (paint_software(list)) return;
    } else {
      hand_over_prepared();
      painter_->paint(list);
      after_paint();
    }
    SDL_RenderPresent(renderer_);
  }

  void prepare(const std::vector<std::string>& picture_files) override {
    prepared_.ask();
    scene_coming_ = true;
    if (software_) prepared_.hold_decoded();  // until prepare_first_frame
    prepared_.prepare(picture_files, software_);
  }

  std::size_t prepare_some(const std::vector<std::string>& picture_files,
                           std::size_t first) override {
    if (!slicing_) {  // a new load: the painter lets go of what the coming scene hides first
      prepared_.ask();
      scene_coming_ = true;
      if (software_) prepared_.hold_decoded();
      slicing_ = true;
      return 0;
    }
    std::size_t taken = prepared_.prepare_some(picture_files, first);
    if (first + taken >= picture_files.size()) slicing_ = false;
    return taken;
  }

  // Pictures decoded while the window opened, for its first frame.
  void adopt_early(std::vector<std::pair<std::string, sdl::ImageCache::Decoded>> decoded) {
    prepared_.adopt(std::move(decoded));
  }

  // Only the software painter draws big pictures from copies cut to the view.
  void prepare_first_frame(const DrawList& list) override {
    if (!software_) return;
    std::vector<std::pair<std::string, sdl::Shape>> looks;
    std::unordered_set<std::string_view> drawn;
    for (const DrawCommand& c : list.commands) {
      if (c.kind == DrawCommand::Kind::Sprite) drawn.insert(c.asset);
      sdl::Shape look;
      if (sdl::Painter::big_look(c, list.width, list.height, look))
        looks.emplace_back(c.asset, look);
    }
    prepared_.let_go_of_undrawn(drawn);
    prepared_.bake_ahead(std::move(looks));
  }

  double refresh_hz() const override {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
      return mode.refresh_rate;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) return mode.refresh_rate;
    return 0;
  }

 private:
  void handle(const SDL_Event& e, InputFrame& out) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit_requested = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.windowID == id_) window_event(e.window, out);
        break;
      // A phone's app going to the background, or coming back.
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        set_shown(false, out);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        set_shown(true, out);
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) toggle_fullscreen();
        std::string name = key_name(e.key.keysym.sym);
        if (!name.empty()) out.keys_down.push_back(std::move(name));
        break;
      }
      // SDL has already turned mouse coordinates into logical ones (letterbox included).
      // Touches may still arrive as synthetic mouse events; the finger events below count instead.
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) pointer_ = {float(e.motion.x), float(e.motion.y)};
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer_ = {float(e.button.x), float(e.button.y)};
        set_pointer(e.type == SDL_MOUSEBUTTONDOWN, out);
        break;
      // Finger positions come normalised over the logical area once a logical size is set.
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) finger_event(e, out);
        break;
      default:
        break;
    }
  }

  void set_pointer(bool down, InputFrame& out) {
    (down ? out.pointer_pressed : out.pointer_released) = true;
    held_ = down;
  }

  Vec2 finger_point(const SDL_TouchFingerEvent& f) const {
    return {f.x * logical_w_, f.y * logical_h_};
  }

  void finger_event(const SDL_Event& e, InputFrame& out) {
    ScriptEvent t;
    t.kind = ScriptEvent::Kind::Touch;
    t.touch = e.type == SDL_FINGERDOWN ? TouchPhase::Down
              : e.type == SDL_FINGERUP ? TouchPhase::Up
                                       : TouchPhase::Move;
    t.point = finger_point(e.tfinger);
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const auto& f) { return f.first == e.tfinger.fingerId; });
    if (t.touch == TouchPhase::Down && it == fingers_.end())
      it = fingers_.insert(fingers_.end(), {e.tfinger.fingerId, free_finger_number()});
    if (it == fingers_.end()) return;  // a finger that went down before the window saw it
    t.finger = it->second;
    if (t.touch == TouchPhase::Up) fingers_.erase(it);
    out.events.push_back(t);
  }

  // Fingers are numbered from 1 while they are down, so recordings read 1, 2, ... whatever ids
  // the device gives them.
  int32_t free_finger_number() const {
    for (int32_t n = 1;; ++n)
      if (std::none_of(fingers_.begin(), fingers_.end(),
                       [n](const auto& f) { return f.second == n; }))
        return n;
  }

  void window_event(const SDL_WindowEvent& w, InputFrame& out) {
    switch (w.event) {
      case SDL_WINDOWEVENT_CLOSE:
        out.quit_requested = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        set_focused(w.event == SDL_WINDOWEVENT_FOCUS_GAINED, out);
        break;
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED:
        set_shown(false, out);
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
        set_shown(true, out);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        set_size(w.data1, w.data2, out);
        break;
      default:
        break;
    }
  }

  // Each change is told once: SDL may say the same thing twice (minimised, then hidden).
  void set_focused(bool focused, InputFrame& out) {
    if (focused == focused_) return;
    focused_ = focused;
    tell(focused ? WindowChange::FocusGained : WindowChange::FocusLost, out);
  }

  void set_shown(bool shown, InputFrame& out) {
    if (shown == shown_) return;
    shown_ = shown;
    tell(shown ? WindowChange::Shown : WindowChange::Hidden, out);
  }

  // The picture takes the window's new shape one to one, so later pointer events of this poll
  // already map onto it.
  void set_size(int w, int h, InputFrame& out) {
    if (w <= 0 || h <= 0) return;  // minimised
    w = std::clamp(w, kMinScreenSide, kMaxScreenSide);
    h = std::clamp(h, kMinScreenSide, kMaxScreenSide);
    if (w == size_w_ && h == size_h_) return;
    size_w_ = logical_w_ = w;
    size_h_ = logical_h_ = h;
    SDL_RenderSetLogicalSize(renderer_, w, h);
    tell(WindowChange::Resized, out);
    out.events.back().width = w;
    out.events.back().height = h;
  }

  static void tell(WindowChange change, InputFrame& out) {
    ScriptEvent e;
    e.kind = ScriptEvent::Kind::Window;
    e.window = change;
    out.events.push_back(e);
  }

  // One set of caches at a time: switching between the two ways starts them afresh. True when
  // the frame is on the screen already (the page's).
  bool paint_software(const DrawList& list) {
    SDL_Surface* pixels = SDL_GetWindowSurface(window_);
    if (pixels && pixels->w == list.width && pixels->h == list.height) {
#ifdef __EMSCRIPTEN__
      return paint_page_frame(list);
#endif
      offscreen_.reset();
      if (frame_) SDL_DestroyTexture(frame_);
      frame_ = nullptr;
      if (!painter_) painter_ = std::make_unique<sdl::Painter>(renderer_, pixels, log_);
      painter_->retarget(pixels);  // a resized window gets new pixels
      hand_over_prepared();
      painter_->paint(list);
      after_paint();
      return false;
    }
    painter_.reset();
    hand_over_prepared();
    if (!offscreen_) offscreen_ = std::make_unique<sdl::SdlSoftwareCanvas>(log_);
    offscreen_->draw(list);
    show_offscreen();
    return false;
  }

  // The page paints into a frame of its own, in the pictures' order, and shows it itself (see
  // page_frame.h).
  bool paint_page_frame(const DrawList& list) {
    offscreen_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (!page_frame_.fits(list.width, list.height)) {
      painter_.reset();  // it drew with the old frame's renderer
      if (!page_frame_.fit(list.width, list.height)) {
        log_.error("the page's frame could not be made: " + sdl::error_text());
        return false;
      }
    }
    if (!painter_)
      painter_ =
          std::make_unique<sdl::Painter>(page_frame_.renderer(), page_frame_.surface(), log_);
    hand_over_prepared();
    painter_->paint(list);
    after_paint();
    page_frame_.show();
    return true;
  }

  // Pictures decoded ahead go to the painter in use; the offscreen canvas decodes its own.
  void hand_over_prepared() {
    prepared_.wait_baked();
    if (scene_coming_.exchange(false)) {
      if (painter_) painter_->expect_new_scene();
      frames_to_clear_ = painter_ ? kFramesToClear : 0;
      if (!painter_) prepared_.clear_to_go();
    }
    for (auto& [path, decoded] : prepared_.take()) {
      if (painter_)
        painter_->adopt_decoded(path, std::move(decoded));
      else if (decoded.surface)
        SDL_FreeSurface(decoded.surface);
    }
    for (sdl::PreparedPictures::Cut& cut : prepared_.take_cuts()) {
      if (painter_)
        painter_->adopt_cut(cut.path, cut.w, cut.h, cut.shape, cut.image);
      else
        sdl::destroy(cut.image);
    }
  }

  // The loader's worker decodes a coming scene's big pictures once the painter has let go of
  // what the loading screen hides, or after a few frames without such a screen.
  void after_paint() {
    for (auto& [path, shape] : painter_->take_cuts()) prepared_.remember(path, shape);
    if (frames_to_clear_ > 0 && (!painter_->letting_go() || --frames_to_clear_ == 0)) {
      frames_to_clear_ = 0;
      prepared_.clear_to_go();
    }
  }

  void show_offscreen() {
    SDL_Surface* pixels = offscreen_->surface();
    if (!pixels) return;
    if (!frame_ || frame_w_ != pixels->w || frame_h_ != pixels->h) {
      if (frame_) SDL_DestroyTexture(frame_);
      frame_ = SDL_CreateTexture(renderer_, pixels->format->format, SDL_TEXTUREACCESS_STREAMING,
                                 pixels->w, pixels->h);
      frame_w_ = pixels->w;
      frame_h_ = pixels->h;
    }
    if (!frame_) return;
    SDL_UpdateTexture(frame_, nullptr, pixels->pixels, pixels->pitch);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }

  void toggle_fullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Uint32 id_;
  int logical_w_, logical_h_;
  int size_w_, size_h_;  // the window's size as last told
  Log& log_;
  bool software_;
  std::unique_ptr<sdl::Painter> painter_;
  std::unique_ptr<sdl::SdlSoftwareCanvas> offscreen_;
  sdl::PageFrame page_frame_;  // the page's only
  sdl::PreparedPictures prepared_;
  std::atomic<bool> scene_coming_{false};  // set by a loader's worker
  bool slicing_ = false;                   // a load without a worker is preparing pictures
  static constexpr int kFramesToClear = 3;
  int frames_to_clear_ = 0;
  SDL_Texture* frame_ = nullptr;
  int frame_w_ = 0, frame_h_ = 0;
  Vec2 pointer_;
  bool held_ = false;
  std::vector<std::pair<SDL_FingerID, int32_t>> fingers_;  // down now, with their numbers
  bool focused_ = true;
  bool shown_ = true;
};

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int logical_width,
                                     int logical_height, Log& log,
                                     const std::vector<std::string>& pictures) {
  if (logical_width <= 0 || logical_height <= 0) {
    log.error("window size " + std::to_string(logical_width) + "x" +
              std::to_string(logical_height) + " is not positive");
    return nullptr;
  }
  // Deliver the Android back button as a key instead of letting it close the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Fingers are pointers of their own: no mouse made from a touch, and no touch from the mouse,
  // so a tap never presses twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A software renderer draws into the window surface; on X11 SDL would otherwise back that
  // surface with a hidden OpenGL renderer, loading a GL driver just to show a finished frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  DisplayFacts facts = sdl::display_facts();
  if (std::string why = no_display_reason(facts); !why.empty()) {
    log.warning("no display (" + why + ")");
    return nullptr;
  }
  EarlyPictures early(pictures);
  if (std::string drivers = video_drivers_to_try(facts); !drivers.empty())
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log.warning("no display (" + sdl::error_text() + ")");
    return nullptr;
  }
  // A driver picked by SDL that shows nothing would run the game where nobody sees it; one the
  // user named is taken as asked.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (facts.forced_driver.empty() && (!driver || !shows_windows(driver))) {
    log.warning(std::string("no display (only SDL's ") + (driver ? driver : "?") +
                " video driver)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, logical_width,
                       logical_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    log.error("window could not be opened: " + sdl::error_text());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  bool software = true;
  SDL_Renderer* renderer = sdl::create_renderer(window, log, software);
  if (!renderer) {
    log.error("no renderer for the window: " + sdl::error_text());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RenderSetLogicalSize(renderer, logical_width, logical_height);
  auto made =
      std::make_unique<SdlWindow>(window, renderer, software, logical_width, logical_height, log);
  made->adopt_early(early.take());
  return made;
}

}  // namespace lk
