#pragma once
// The engine context: scene objects and their behaviours, scenes, the frame loop, time, random
// numbers, invocations and routines, and the services behaviours call. Several may live at once
// (tests, the simulator); each runs its own objects, routines and clock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/object_store.h"
#include "platform/registry.h"
#include "platform/scheduler.h"
#include "platform/threads.h"

namespace lk {

class PrefStore;
class Input;
class Physics2D;
class AudioSystem;
class UiSystem;
class TweenSystem;
class AdsService;
class Content;
class Camera;
class CrowdGrid;
struct SceneData;
struct DrawList;

struct EngineConfig {
  std::string assets_root;    // content root (build.json, scenes, prefabs, anim, sprites...)
  std::string fallback_root;  // the game's own root, for files the first one lacks
  int screen_width = 1280;
  int screen_height = 720;
  uint64_t seed = 1;
  bool headless = true;
  std::string prefs_path = ":memory:";
  // Called after every save of the preference store that reached its file (the browser build
  // copies the store's folder to the browser's storage then).
  std::function<void()> prefs_saved;
  std::string ads_outcome = "finished";
  bool log_echo = true;
  // Called on an asynchronous load's worker with the picture files the scene shows by itself,
  // before the load reports ready: a renderer may decode them there.
  std::function<void(const std::vector<std::string>&)> prepare_pictures;
  // Whether an asynchronous load gets a worker thread; without, it runs in slices across
  // frames on the main thread (the browser build has no threads).
  bool threads = kThreads;
  // A sliced load's form of prepare_pictures, called once a frame with the files and the first
  // one not yet prepared; returns how many it took from there (0 while the renderer is not
  // ready for them).
  std::function<std::size_t(const std::vector<std::string>&, std::size_t first)>
      prepare_some_pictures;
  // Called once a load's scene is built, at the end of the frame before it swaps in, with the
  // world sprites it will show first: a renderer may make their copies ahead.
  std::function<void(const DrawList&)> prepare_first_frame;
  // The test advert counts down seconds with a skip control; unset: in a window only.
  std::optional<bool> advert_countdown;
  bool log_info = false;  // echo information lines too, not only warnings and errors
  // The screen is a phone's (the browser build knows): held upright, it shows a hint to turn it.
  bool phone_screen = false;
};

// An asynchronous scene load: progress 0..0.9 while preparing, done once swapped in.
struct AsyncLoad {
  int index = -1;
  float progress = 0;
  bool done = false;
  bool failed = false;
};

template <class T>
class FindRange;

class Engine {
 public:
  Engine(const Registry& registry, EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The newest engine of this process still alive. Only the game's scene-wide managers
  // (Singleton<T>::Instance) look it up; everything else reaches its engine through its object.
  static Engine* current_or_null();

  const EngineConfig& config() const { return config_; }
  // The screen changed size (a window resized or turned, or a scripted resize): config() reports
  // the new size, and the camera, the canvases, hit tests and draw lists follow it at once.
  // Nothing else changes. Sizes below one pixel count as one.
  void set_screen_size(int width, int height);
  // Distinct for every engine made in this process.
  uint64_t epoch() const { return epoch_; }
  const Registry& registry() const { return registry_; }
  Log& log() { return log_; }
  PrefStore& prefs() { return *prefs_; }
  Input& input() { return *input_; }
  Physics2D& physics() { return *physics_; }
  AudioSystem& audio() { return *audio_; }
  UiSystem& ui() { return *ui_; }
  TweenSystem& tweens() { return *tweens_; }
  AdsService& ads() { return *ads_; }
  Content& content() { return *content_; }
  void set_ads(std::unique_ptr<AdsService> ads);
  void set_prefs(std::unique_ptr<PrefStore> prefs);

  // Time. dt is the scaled frame time; game time stands still at time scale 0.
  double time() const { return time_; }
  // Real frame time summed (each frame's capped like dt), whatever the time scale.
  double unscaled_time() const { return unscaled_time_; }
  // The game speed of this frame (Registry::speed_reader, asked at its start; 1 without one).
  int32_t game_speed() const { return game_speed_; }
  // Each frame's unscaled time divided by its game speed, summed: the time a player sees pass,
  // the same at every speed (the click guard, the test advert's countdown).
  double real_time() const { return real_time_; }
  float delta_time() const { return delta_time_; }
  float fixed_delta_time() const { return kFixedStep; }
  uint64_t frame() const { return frame_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
  static constexpr float kFixedStep = 0.02f;

  // Random: random_int draws lo..hi-1 (lo when hi <= lo); random_float includes both ends.
  int random_int(int lo, int hi);
  float random_float(float lo, float hi);

  // Scenes. start() loads the first scene now and throws ContentError when it is broken; later
  // loads happen at the start of the next frame and keep the current scene on failure.
  void start(int index);
  void start(std::string_view name);
  void load_scene(int index);
  void load_scene(std::string_view name);
  std::shared_ptr<AsyncLoad> load_scene_async(int index);
  int scene_index() const { return scene_index_; }
  const std::string& scene_name() const { return scene_name_; }
  int scene_count() const;
  // A scene load asked for and not yet swapped in (it happens at the start of a later frame).
  bool scene_change_pending() const { return !pending_loads_.empty(); }

  // One frame (docs/architecture.md §2, "The frame"). `render` runs at step 7 when set.
  void run_frame(float real_dt);
  std::function<void()> render;
  void quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }
  // The frames on which each asynchronous load so far was found ready (a window's depend on the
  // worker thread). A replay pins them: load n then waits until frame pinned[n].
  const std::vector<uint64_t>& load_ready_frames() const { return load_ready_frames_; }
  void pin_load_frames(std::vector<uint64_t> pinned) { pinned_load_frames_ = std::move(pinned); }

  // Objects.
  GameObject* create_object(std::string name, GameObject* parent = nullptr);
  // Clones a template or a live object at a world position and rotation; runs on_create and
  // on_enable inside the call when the clone is active.
  GameObject* clone(const GameObject& original, Vec3 position, Quat rotation,
                    GameObject* parent = nullptr);
  GameObject* clone(const Prefab& prefab, Vec3 position, Quat rotation,
                    GameObject* parent = nullptr);
  void destroy(GameObject* object, float delay = 0);
  void destroy(Behaviour* behaviour);
  template <class T>
  T* add_component(GameObject& object);

  // Scene searches: exact class, behaviours on objects active in the hierarchy, creation order.
  template <class T>
  T* find_first();
  template <class T>
  FindRange<T> find_all();
  Behaviour* find_first(const TypeInfo& type);
  GameObject* find_object(std::string_view name);  // active object by exact name
  // find_object for each name, in one walk over the objects: out[i] answers names[i].
  void find_objects(std::span<const std::string_view> names, std::span<GameObject*> out);
  const std::vector<GameObject*>& objects() const { return store_.objects(); }
  const std::vector<Behaviour*>& instances(const TypeInfo& type) const {
    return store_.instances(type);
  }
  // Changes whenever instances(type) changes.
  uint64_t instances_version(const TypeInfo& type) const { return store_.instances_version(type); }
  Camera* main_camera();

  // Closest-instance searches over a class (platform/crowd_grid.h), one grid per class.
  CrowdGrid& crowd_grid(const TypeInfo& type);
  // Counts changes of watched transforms (GameObject::watch).
  uint64_t watched_moves() const { return watched_moves_; }
  uint64_t note_watched_move() { return ++watched_moves_; }
  // A cache the game keeps with this engine: one of each class, made from the engine on first
  // use and gone with it.
  template <class T>
  T& cache();

  // Invocations and routines (Behaviour forwards here).
  void invoke(Behaviour& owner, std::string_view op, float delay, float period, bool repeat);
  void cancel_invokes(Behaviour& owner) { scheduler_.cancel(owner); }
  void start_routine(Behaviour& owner, Routine routine);
  // Calls a registered no-argument operation on every enabled behaviour of the object that has
  // it (animation events).
  void send_message(GameObject& object, std::string_view op);

 private:
  // Objects and behaviours change their state through the engine, which runs the hooks.
  friend class GameObject;
  friend class Behaviour;
  void set_active(GameObject& object, bool active);
  void set_behaviour_enabled(Behaviour& b, bool enabled);
  void activate_tree(GameObject& root);
  void apply_pending_loads();
  void swap_scene(SceneData& data);
  void swap_in(std::vector<GameObject*> roots, const SceneData& data);
  void build_reported_load();
  void start_phase();
  void run_updates(bool fixed);
  void merge_added(std::vector<Behaviour*>& list, std::vector<uint8_t>& idle,
                   const std::vector<Behaviour*>& added, bool fixed);
  void recheck_updates(const Behaviour& b);
  void end_of_frame();
  void mark_destroying(GameObject& object);
  // Keeps the class of a behaviour going at this end of frame, whose list is then swept.
  void note_dying_type(Behaviour& b);
  void sweep_class_lists();
  void run_enable_hooks(std::vector<Behaviour*>& list);
  void collect_preorder(GameObject& o, std::vector<Behaviour*>& out, bool only_active);
  void stop_routines(Behaviour& b);
  void update_hierarchy_flags(GameObject& o, bool parent_active, std::vector<Behaviour*>& on,
                              std::vector<Behaviour*>& off);
  void note_shown(GameObject& o);

  const Registry& registry_;
  EngineConfig config_;
  ObjectStore store_;
  Log log_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<AdsService> ads_;
  std::unique_ptr<Content> content_;
  Scheduler scheduler_;
  RoutineRunner routines_;

  std::mt19937 rng_;
  double time_ = 0;
  double unscaled_time_ = 0;
  double real_time_ = 0;
  int32_t game_speed_ = 1;
  // Objects shown before this frame's updates are done count as shown with their scene.
  uint64_t scene_first_frame_ = 0;
  float delta_time_ = 0;
  double accumulator_ = 0;
  uint64_t frame_ = 0;
  float time_scale_ = 1;
  bool quit_ = false;
  uint64_t epoch_ = 0;

  int scene_index_ = -1;
  std::string scene_name_;

  // Update order (execution order, seq), each of the behaviours whose class has that hook: a
  // frame's walks then skip the many that have neither.
  std::vector<Behaviour*> updating_, fixed_updating_;
  // Beside each entry of those lists: 1 once the loop found it unable to run (not started,
  // disabled, inactive or dying) and nothing since could have made it able, so the loop passes it
  // unread (idle pooled objects are most of a battle's behaviours).
  std::vector<uint8_t> updating_idle_, fixed_idle_;
  std::vector<Behaviour*> hooked_scratch_;
  std::vector<std::size_t> merge_places_;
  std::vector<std::unique_ptr<CrowdGrid>> crowd_grids_;  // per class, made on first use
  uint64_t watched_moves_ = 0;
  struct Cache {
    const std::type_info* type;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  std::vector<Cache> caches_;
  std::vector<Behaviour*> pending_start_;
  std::vector<Behaviour*> start_scratch_;
  std::vector<GameObject*> pending_destroy_;
  std::vector<Behaviour*> pending_behaviour_destroy_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  std::vector<DelayedDestroy> delayed_destroy_;
  std::vector<Behaviour*> dying_;  // behaviours marked dying since the sweep
  // Of those, the ones with each update hook; and scratch for their places in the update lists.
  std::vector<Behaviour*> dying_updating_, dying_fixed_;
  std::vector<std::size_t> dying_places_;
  std::vector<GameObject*> dying_objects_;  // objects marked dying since the sweep
  bool lists_dirty_ = false;

  // Reusable lists for activations, which nest (a hook may activate another object).
  struct ScratchPool {
    std::vector<std::unique_ptr<std::vector<Behaviour*>>> lists;
    std::size_t depth = 0;
    std::vector<Behaviour*>& acquire();
    struct Lease {
      explicit Lease(ScratchPool& p) : pool(p), list(p.acquire()) {}
      ~Lease() { --pool.depth; }
      ScratchPool& pool;
      std::vector<Behaviour*>& list;
    };
  };
  ScratchPool scratch_;

  struct PendingLoad;
  std::vector<std::unique_ptr<PendingLoad>> pending_loads_;
  std::vector<uint64_t> load_ready_frames_;
  std::vector<uint64_t> pinned_load_frames_;
};

template <class T>
class FindRange {
 public:
  FindRange(const std::vector<Behaviour*>* list) : list_(list), size_(list ? list->size() : 0) {}
  class iterator {
   public:
    iterator(const std::vector<Behaviour*>* l, size_t i, size_t n) : l_(l), i_(i), n_(n) { skip(); }
    T* operator*() const { return static_cast<T*>((*l_)[i_]); }
    iterator& operator++() {
      ++i_;
      skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }

   private:
    void skip() {
      while (i_ < n_) {
        Behaviour* b = (*l_)[i_];
        if (b && !b->state().destroying && b->game_object().active_in_hierarchy()) return;
        ++i_;
      }
    }
    const std::vector<Behaviour*>* l_;
    size_t i_, n_;
  };
  iterator begin() const { return iterator(list_, 0, size_); }
  iterator end() const { return iterator(list_, size_, size_); }

 private:
  const std::vector<Behaviour*>* list_;
  size_t size_;  // clones made while iterating are not visited
};

template <class T>
T* Engine::find_first() {
  const TypeInfo* t = type_of<T>();
  return t ? static_cast<T*>(find_first(*t)) : nullptr;
}

template <class T>
FindRange<T> Engine::find_all() {
  const TypeInfo* t = type_of<T>();
  return FindRange<T>(t ? &store_.by_type_[t->id] : nullptr);
}

template <class T>
T& Engine::cache() {
  for (Cache& c : caches_)
    if (*c.type == typeid(T)) return *static_cast<T*>(c.object.get());
  caches_.push_back({&typeid(T), {new T(*this), [](void* p) { delete static_cast<T*>(p); }}});
  return *static_cast<T*>(caches_.back().object.get());
}

// Throws std::logic_error naming the class.
[[noreturn]] void fail_unregistered(const char* mangled_name);

template <class T>
T* Engine::add_component(GameObject& object) {
  const TypeInfo* t = type_of<T>();
  if (!t) fail_unregistered(typeid(T).name());
  auto* b = static_cast<T*>(store_.attach_behaviour(object, *t, t->create(), object.is_template()));
  if (!object.is_template()) {
    if (object.active_in_hierarchy()) {
      std::vector<Behaviour*> one{b};
      run_enable_hooks(one);
    }
  }
  return b;
}

// Behaviour and GameObject templates that need the engine.
inline Engine& Behaviour::engine() const {
  return object_->engine();
}

template <class T>
T* Behaviour::get_component() const {
  return object_->get_component<T>();
}

template <class T>
T* GameObject::get_component() const {
  for (auto& b : behaviours_)
    if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

template <class T>
void GameObject::get_components(std::vector<T*>& out) const {
  for (auto& b : behaviours_)
    if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
}

template <class T>
T* GameObject::get_component_in_children() const {
  if (auto* t = get_component<T>()) return t;
  for (GameObject* c : children_)
    if (c->active_in_hierarchy() || is_template_)
      if (auto* t = c->get_component_in_children<T>()) return t;
  return nullptr;
}

template <class T>
T* GameObject::get_component_in_parent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->get_component<T>()) return t;
  return nullptr;
}

template <class T>
T* GameObject::add_component() {
  return engine_->add_component<T>(*this);
}

}  // namespace lk
