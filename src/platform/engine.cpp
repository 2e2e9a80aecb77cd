/*
 * Runs the scene objects of one engine: creates, clones, activates and destroys them, calls their
 * behaviours' hooks in a fixed order, advances the clocks and swaps scenes. Hooks triggered by a
 * clone or an activation run inside that call, while on_start waits for start_phase, and
 * destruction waits for end_of_frame. Until then dying behaviours are only flagged, so raw
 * pointers in the lists stay usable during the frame. The update lists are kept sorted by
 * by_order, each with an idle byte list that must match it index for index. A scene load waits in
 * pending_loads_ and takes effect at the start of a later run_frame; an asynchronous one is built
 * at the end of the frame before.
 */
#include "platform/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/ad_overlay.h"
#include "platform/ads.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/content.h"
#include "platform/crowd_grid.h"
#include "platform/erase_at_most.h"
#include "platform/erase_found.h"
#include "platform/input.h"
#include "platform/insert_found.h"
#include "platform/object_store.h"
#include "platform/pending_load.h"
#include "platform/physics2d.h"
#include "platform/prefs.h"
#include "platform/random_draw.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace lk {

namespace {
// Live engines, oldest first: when the newest goes, the one before it is current again.
std::vector<Engine*>& live_engines() {
  // Made on the first call, so it exists whenever the first engine is constructed, whatever the
  // order of static initialisation.
  static std::vector<Engine*> engines;
  return engines;
}

std::size_t erase_dying(std::vector<Behaviour*>& list, std::size_t most) {
  return erase_at_most(list, most, [](const Behaviour* b) { return b->state().destroying; });
}

// Lower execution order first, then lower seq. The update lists are searched by bisection with
// this comparison, so neither key may change while a behaviour is listed, and no two listed
// behaviours may share both.
bool by_order(const Behaviour* a, const Behaviour* b) {
  int oa = a->type().execution_order, ob = b->type().execution_order;
  return oa != ob ? oa < ob : a->state().seq < b->state().seq;
}
}  // namespace

Engine* Engine::current_or_null() {
  return live_engines().empty() ? nullptr : live_engines().back();
}

void fail_unregistered(const char* mangled_name) {
  int status = 0;
  // The readable name is a malloc'ed buffer, copied into a string before it is freed. When
  // demangling fails the pointer is null, which free accepts, and the mangled name is reported
  // instead.
  char* readable = abi::__cxa_demangle(mangled_name, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled_name;
  std::free(readable);
  throw std::logic_error("add_component: class " + name +
                         " is not registered (add it to its folder's register_<folder>_types)");
}

// The generator takes only the low 32 bits of the seed: 1 and 4294967297 give the same draws. The
// services below are handed an engine still being built, so a constructor can count only on what
// the lines before it have set up.
Engine::Engine(const Registry& registry, EngineConfig config)
    : registry_(registry),
      config_(std::move(config)),
      store_(*this, registry_.types().size()),
      rng_(static_cast<uint32_t>(config_.seed)) {
  static uint64_t epochs = 0;
  // Counted up before use, so the first engine gets 1 and a stored epoch of 0 matches none.
  epoch_ = ++epochs;
  live_engines().push_back(this);
  log_.echo = config_.log_echo;
  log_.echo_info = config_.log_info;
  registry_.reset_statics();
  // One slot per registered class, indexed by type id; crowd_grid fills a slot on first use.
  crowd_grids_.resize(registry_.types().size());
  prefs_ = PrefStore::open(config_.prefs_path, log_, config_.prefs_saved);
  input_ = std::make_unique<Input>(*this);
  physics_ = std::make_unique<Physics2D>(*this);
  audio_ = std::make_unique<AudioSystem>(*this);
  ui_ = std::make_unique<UiSystem>(*this);
  tweens_ = std::make_unique<TweenSystem>();
  // A name that is not a known outcome counts as Finished rather than stopping the engine.
  auto outcome = ads_outcome_from_name(config_.ads_outcome).value_or(AdsOutcome::Finished);
  auto ads = std::make_unique<LocalAdsService>(outcome);
  ads->set_log(&log_);
  // In a window the test advert counts down real seconds and can be skipped.
  if (config_.advert_countdown.value_or(!config_.headless))
    ads->set_countdown(kTestAdvertSeconds, [this] { return real_time_; });
  ads_ = std::move(ads);
  content_ = std::make_unique<Content>(*this, store_, config_.assets_root, config_.fallback_root);
  physics_->load_layer_matrix();
}

Engine::~Engine() {
  // Pending loads go first, because their workers were handed references to content_ and config_.
  // Routines and invocations go before the objects that own them.
  pending_loads_.clear();
  routines_.stop_all();
  scheduler_.cancel_all();
  // Objects go without hooks: the run is over.
  store_.clear();
  content_.reset();
  // Removed by value, not popped, since engines may be destroyed in any order.
  std::erase(live_engines(), this);
}

void Engine::set_ads(std::unique_ptr<AdsService> ads) {
  ads_ = std::move(ads);
  // Only the log is connected here. The countdown that the constructor gives its own service is
  // not set on a replacement.
  if (auto* local = dynamic_cast<LocalAdsService*>(ads_.get())) local->set_log(&log_);
}

void Engine::set_prefs(std::unique_ptr<PrefStore> prefs) {
  prefs_ = std::move(prefs);
}

void Engine::note_shown(GameObject& o) {
  // Shown with the scene: its load, its creation hooks and its first frame.
  if (frame_ > scene_first_frame_) o.shown_at_ = real_time_;
}

int Engine::random_int(int lo, int hi) {
  // An empty range returns before the generator is touched, so it uses up no draw and leaves later
  // random numbers as they were.
  if (hi <= lo) return lo;
  return draw_between(rng_(), lo, hi - 1);
}

float Engine::random_float(float lo, float hi) {
  // The divisor is the generator's largest value, so u reaches both 0 and 1. With lo 2 and hi 4, a
  // draw of 0 gives 2 and the largest draw gives 4.
  double u = static_cast<double>(rng_()) / 4294967295.0;
  return static_cast<float>(lo + (hi - lo) * u);
}

int Engine::scene_count() const {
  return content_->scene_count();
}

// ---- Objects ------------------------------------------------------------------------------

GameObject* Engine::create_object(std::string name, GameObject* parent) {
  GameObject* o = store_.new_object(std::move(name), false);
  store_.list_object(*o);
  if (parent) store_.set_parent_raw(*o, parent);
  // Set directly, with no hooks to run yet; add_component runs them for a behaviour attached later
  // to an active object.
  o->active_in_hierarchy_ = !parent || parent->active_in_hierarchy();
  return o;
}

namespace {
// Visits the fields whose codec has a remap function, so that references between members of the
// copied tree can lead to the copies instead of the originals.
void remap_tree(GameObject& o, const RemapTable& remap) {
  for (auto& b : o.behaviours()) {
    for (auto& f : b->type().fields)
      if (f.codec->remap) f.codec->remap(f.address(b.get()), remap);
  }
  for (GameObject* c : o.children()) remap_tree(*c, remap);
}
}  // namespace

// The order of steps matters. Remapping waits until the whole tree is copied, because a field may
// refer to an object copied after its owner. The parent is set before the position and rotation,
// which are world values. Activation comes last, so on_create and on_enable see the clone in its
// final place.
GameObject* Engine::clone(const GameObject& original, Vec3 position, Quat rotation,
                          GameObject* parent) {
  RemapTable remap;
  GameObject* root = store_.copy_tree(original, false, remap);
  remap_tree(*root, remap);
  store_.register_tree(*root);
  if (parent) store_.set_parent_raw(*root, parent);
  root->set_position(position);
  root->set_rotation(rotation);
  if (root->active_self_) note_shown(*root);
  activate_tree(*root);
  return root;
}

GameObject* Engine::clone(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
  // Callers get nullptr for an empty reference, with only a log line to tell, so the result needs
  // a check.
  if (!prefab.root) {
    log_.error("clone of an empty template reference");
    return nullptr;
  }
  return clone(*prefab.root, position, rotation, parent);
}

// An object's behaviours come before those of its children. With only_active, an inactive object
// cuts off its whole subtree; end_of_frame passes false, so inactive objects are taken down too.
void Engine::collect_preorder(GameObject& o, std::vector<Behaviour*>& out, bool only_active) {
  if (only_active && !o.active_in_hierarchy_) return;
  for (auto& b : o.behaviours_) out.push_back(b.get());
  for (GameObject* c : o.children_) collect_preorder(*c, out, only_active);
}

void Engine::run_enable_hooks(std::vector<Behaviour*>& list) {
  // A stable insertion sort by execution order: lists are short and this one allocates nothing.
  for (std::size_t i = 1; i < list.size(); ++i) {
    Behaviour* b = list[i];
    std::size_t j = i;
    // The strict comparison keeps equal orders as they came: orders 5, 0, 5, -1 become -1, 0, 5, 5
    // with the first 5 still ahead of the second.
    for (; j > 0 && list[j - 1]->type().execution_order > b->type().execution_order; --j)
      list[j] = list[j - 1];
    list[j] = b;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    GameObject& o = b->game_object();
    // Checked for each entry at its turn, since a hook run earlier in this loop may have destroyed
    // or deactivated an object further down the list.
    if (b->state_.destroying || o.destroying_ || !o.active_in_hierarchy_) continue;
    if (!b->state_.created) {
      // Flags are set before their hooks run, so a nested activation from inside a hook does not
      // call the same hook again.
      b->state_.created = true;
      b->on_create();
    }
    // Tested afresh because on_create may have disabled, deactivated or destroyed its own
    // behaviour. One that is disabled still gets on_create here, but on_enable only once it is
    // enabled.
    if (b->enabled() && !b->state_.enable_called && o.active_in_hierarchy_ &&
        !b->state_.destroying) {
      b->state_.enable_called = true;
      // Only enabled behaviours on active objects wait for a start phase, so pooled clones
      // sitting inactive cost the phase nothing.
      if (!b->state_.started && !b->state_.start_queued) {
        b->state_.start_queued = true;
        pending_start_.push_back(b);
      }
      b->on_enable();
    }
  }
}

std::vector<Behaviour*>& Engine::ScratchPool::acquire() {
  // Lists are held by pointer, so a reference handed to an outer activation stays valid when a
  // nested one makes the outer vector grow. Leases must end in reverse order, as scoped locals do,
  // because only the depth is counted down.
  if (depth == lists.size()) lists.push_back(std::make_unique<std::vector<Behaviour*>>());
  std::vector<Behaviour*>& v = *lists[depth++];
  v.clear();
  return v;
}

void Engine::activate_tree(GameObject& root) {
  bool parent_active = !root.parent_ || root.parent_->active_in_hierarchy_;
  ScratchPool::Lease on(scratch_), off(scratch_);
  update_hierarchy_flags(root, parent_active, on.list, off.list);
  run_enable_hooks(on.list);
}

// Settles the flags of the whole subtree before the caller runs any hook, so hooks see a
// consistent tree. Only real changes are listed: when a parent is switched off, a child with its
// own active_self_ on goes to off, while a child already switched off goes to neither list.
void Engine::update_hierarchy_flags(GameObject& o, bool parent_active, std::vector<Behaviour*>& on,
                                    std::vector<Behaviour*>& off) {
  bool now = parent_active && o.active_self_;
  bool was = o.active_in_hierarchy_;
  o.active_in_hierarchy_ = now;
  if (now && !was)
    for (auto& b : o.behaviours_) {
      on.push_back(b.get());
      // The update loop may have marked this behaviour idle while it was inactive; without this it
      // would be passed over for good.
      recheck_updates(*b);
    }
  if (!now && was)
    for (auto& b : o.behaviours_) off.push_back(b.get());
  for (GameObject* c : o.children_) update_hierarchy_flags(*c, now, on, off);
}

void Engine::set_active(GameObject& object, bool active) {
  if (object.destroying_) return;
  if (object.active_self_ == active && !object.is_template_) {
    return;
  }
  object.active_self_ = active;
  // A template only records the flag, which its clones then start from; no hooks run on the
  // template itself.
  if (object.is_template_) return;
  if (active) note_shown(object);
  bool parent_active = !object.parent_ || object.parent_->active_in_hierarchy_;
  ScratchPool::Lease on(scratch_), off(scratch_);
  update_hierarchy_flags(object, parent_active, on.list, off.list);
  for (Behaviour* b : off.list) {
    // Routines end with deactivation even for a behaviour whose on_enable never ran. Its pending
    // invocations are not cancelled here.
    stop_routines(*b);
    if (b->state_.enable_called) {
      b->state_.enable_called = false;
      b->on_disable();
    }
  }
  run_enable_hooks(on.list);
}

void Engine::set_behaviour_enabled(Behaviour& b, bool enabled) {
  if (b.enabled() == enabled) return;
  b.enabled_ = enabled;
  if (enabled) recheck_updates(b);
  GameObject& o = b.game_object();
  // On an inactive object only the flag changes; run_enable_hooks reads it when the object is next
  // activated.
  if (o.is_template_ || b.state_.destroying || !o.active_in_hierarchy_) return;
  if (enabled) {
    std::vector<Behaviour*> one{&b};
    run_enable_hooks(one);
  } else if (b.state_.enable_called) {
    b.state_.enable_called = false;
    b.on_disable();
  }
}

void Engine::stop_routines(Behaviour& b) {
  routines_.stop(b);
}

void Engine::destroy(GameObject* object, float delay) {
  if (!object || object->is_template_) return;
  if (delay > 0) {
    // Held as a Ref, since the object may be gone before the delay ends. The due time is in scaled
    // game time, so it does not come nearer while the time scale is 0.
    delayed_destroy_.push_back({Ref<GameObject>(object), time_ + delay});
    return;
  }
  if (object->destroying_) return;
  mark_destroying(*object);
  // Queued for end_of_frame, which runs the hooks and frees the memory. The destroying_ test above
  // keeps a second call from queuing the object again.
  pending_destroy_.push_back(object);
}

void Engine::destroy(Behaviour* b) {
  if (!b || b->state_.destroying) return;
  // Flagged at once, so searches and hook runs skip it for the rest of the frame. The flag also
  // makes the object walk in end_of_frame pass it by; its on_disable and on_destroy run from
  // pending_behaviour_destroy_ instead.
  b->state_.destroying = true;
  note_dying_type(*b);
  scheduler_.cancel(*b);
  routines_.stop(*b);
  pending_behaviour_destroy_.push_back(b);
}

Behaviour* Engine::find_first(const TypeInfo& type) {
  for (Behaviour* b : store_.by_type_[type.id])
    if (b && !b->state_.destroying && b->game_object().active_in_hierarchy()) return b;
  return nullptr;
}

GameObject* Engine::find_object(std::string_view name) {
  for (GameObject* o : store_.objects_)
    if (o && o->active_in_hierarchy_ && !o->destroying_ && o->name_ == name) return o;
  return nullptr;
}

void Engine::find_objects(std::span<const std::string_view> names, std::span<GameObject*> out) {
  const std::size_t n = std::min(names.size(), out.size());
  std::fill_n(out.begin(), n, nullptr);
  std::size_t left = n;
  for (GameObject* o : store_.objects_) {
    if (left == 0) return;
    if (!o || !o->active_in_hierarchy_ || o->destroying_) continue;
    for (std::size_t i = 0; i < n; ++i) {
      // Without a break, one object can answer a repeated name. For names A, B, A the first object
      // called A fills out[0] and out[2], and left falls from 3 to 1. Filled slots are skipped, so
      // the earliest object wins.
      if (out[i] || o->name_ != names[i]) continue;
      out[i] = o;
      --left;
    }
  }
}

CrowdGrid& Engine::crowd_grid(const TypeInfo& type) {
  std::unique_ptr<CrowdGrid>& g = crowd_grids_[type.id];
  if (!g) g = std::make_unique<CrowdGrid>(type);
  return *g;
}

void Engine::set_screen_size(int width, int height) {
  config_.screen_width = std::max(width, 1);
  config_.screen_height = std::max(height, 1);
}

Camera* Engine::main_camera() {
  return find_first<Camera>();
}

void Engine::invoke(Behaviour& owner, std::string_view op_name, float delay, float period,
                    bool repeat) {
  const OpInfo* op = owner.type().find_op(op_name);
  if (!op || op->arg != ArgKind::None) {
    log_.error("invoke: " + owner.type().name + " has no operation " + std::string(op_name) +
               " without arguments");
    return;
  }
  // Destruction has already cancelled the owner's invocations, so a new one from a dying owner is
  // dropped without a message.
  if (owner.state_.destroying || owner.game_object().destroying_) return;
  scheduler_.add(owner, *op, time_ + delay, period, repeat);
}

void Engine::start_routine(Behaviour& owner, Routine routine) {
  if (routine.done()) return;
  // Whether the owner is enabled is not asked: a disabled behaviour on an active object may still
  // start a routine.
  if (owner.state_.destroying || owner.game_object().destroying_ ||
      !owner.game_object().active_in_hierarchy_)
    return;  // the routine is dropped with its frame
  routines_.add(owner, routine.release(), time_, frame_);
}

void Engine::send_message(GameObject& object, std::string_view op_name) {
  // Walks by index and reads the size each time, because the operation called may add a component
  // to this same object and move the array.
  for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
    Behaviour* b = object.behaviours_[i].get();
    if (!b->is_active_and_enabled()) continue;
    const OpInfo* op = b->type().find_op(op_name);
    if (!op || op->arg != ArgKind::None) continue;
    OpArg none;
    op->call(*b, none);
  }
}

// ---- Frame --------------------------------------------------------------------------------

void Engine::start_phase() {
  std::vector<Behaviour*>& added_ = store_.added_;
  // New behaviours enter the update lists only here, never during a walk over those lists.
  if (!added_.empty()) {
    std::sort(added_.begin(), added_.end(), by_order);
    merge_added(updating_, updating_idle_, added_, false);
    merge_added(fixed_updating_, fixed_idle_, added_, true);
    added_.clear();
  }
  // An on_start may create objects whose behaviours queue in turn, so the queue is drained in
  // passes. If each start creates one more, eight run in this phase and the ninth waits for the
  // next.
  for (int pass = 0; pass < 8 && !pending_start_.empty(); ++pass) {
    // Swapping leaves pending_start_ empty for the hooks to fill while this batch is walked.
    start_scratch_.swap(pending_start_);
    pending_start_.clear();
    std::sort(start_scratch_.begin(), start_scratch_.end(), by_order);
    for (Behaviour* b : start_scratch_) {
      b->state_.start_queued = false;
      if (b->state_.destroying || b->game_object().destroying_ || b->state_.started) continue;
      // Disabled or deactivated since it was queued: its next on_enable queues it again.
      if (!b->enabled() || !b->game_object().active_in_hierarchy_) continue;
      b->state_.started = true;
      // The update loop may have marked it idle for not having started.
      recheck_updates(*b);
      b->on_start();
    }
    start_scratch_.clear();
  }
}

// `added` is in update order; the scratch lists keep their memory from frame to frame. The new
// entries' places are found by binary search: a merge would read every behaviour in the list.
void Engine::merge_added(std::vector<Behaviour*>& list, std::vector<uint8_t>& idle,
                         const std::vector<Behaviour*>& added, bool fixed) {
  hooked_scratch_.clear();
  for (Behaviour* b : added)
    if (fixed ? b->type().fixed_updates : b->type().updates) hooked_scratch_.push_back(b);
  if (hooked_scratch_.empty()) return;
  merge_places(list, hooked_scratch_, by_order, merge_places_);
  insert_at_places(list, merge_places_, [&](std::size_t j) { return hooked_scratch_[j]; });
  // The same places are used for both lists, so each idle byte stays beside its behaviour; 0 means
  // it is looked at in the next walk.
  insert_at_places(idle, merge_places_, [](std::size_t) { return uint8_t{0}; });
}

// Something that may let `b` run again (a start, an enable, an activation): its entries are
// read at the next loop.
void Engine::recheck_updates(const Behaviour& b) {
  auto recheck = [&](const std::vector<Behaviour*>& list, std::vector<uint8_t>& idle) {
    auto it = std::lower_bound(list.begin(), list.end(), &b, by_order);
    // The equality test matters: a behaviour not yet merged from the added list is not here, and
    // the search then lands on a neighbour or the end.
    if (it != list.end() && *it == &b) idle[static_cast<std::size_t>(it - list.begin())] = 0;
  };
  if (b.type().updates) recheck(updating_, updating_idle_);
  if (b.type().fixed_updates) recheck(fixed_updating_, fixed_idle_);
}

void Engine::run_updates(bool fixed) {
  const std::vector<Behaviour*>& list = fixed ? fixed_updating_ : updating_;
  std::vector<uint8_t>& idle = fixed ? fixed_idle_ : updating_idle_;
  // The list keeps its length during the walk, since entries are added in start_phase and removed
  // in end_of_frame. A clone made by an update hook therefore gets no update in this walk.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (idle[i]) continue;
    Behaviour* b = list[i];
    const GameObject& o = b->game_object();
    if (!b->state_.started || !b->enabled() || b->state_.destroying || !o.active_in_hierarchy_ ||
        o.destroying_) {
      // Stays set until recheck_updates clears it, so whatever makes a behaviour able to run again
      // has to call that.
      idle[i] = 1;
      continue;
    }
    if (fixed)
      b->on_fixed_update();
    else
      b->on_update();
  }
}

void Engine::run_frame(float real_dt) {
  ++frame_;
  // A long stall counts as a third of a second at most: after 2 seconds away, game time moves by
  // 0.333 at time scale 1, which is 16 fixed steps and not 100.
  const float frame_time = std::min(real_dt, 1.0f / 3.0f);
  unscaled_time_ += frame_time;
  const Registry::SpeedReader speed = registry_.speed_reader();
  game_speed_ = std::max(speed ? speed(*this) : 1, 1);
  // At game speed 3 a frame of 0.03 seconds adds 0.01 here.
  real_time_ += static_cast<double>(frame_time) / game_speed_;
  apply_pending_loads();
  input_->begin_frame(frame_);
  if (ads_->showing()) {
    route_test_advert(*this);
    input_->swallow();  // a shown advert takes every press
  }
  ui_->route_input();
  float dt = frame_time * time_scale_;
  delta_time_ = dt;
  // Advanced before the fixed steps, so all the fixed updates of one frame read the same time().
  time_ += dt;

  accumulator_ += dt;
  // Whole steps are taken and the rest is carried over: a dt of 0.05 gives two steps and leaves
  // 0.01, and the next 0.05 then gives three. The small tolerance keeps rounding from putting off
  // a step that is due.
  while (accumulator_ >= kFixedStep - 1e-7) {
    accumulator_ -= kFixedStep;
    start_phase();
    run_updates(true);
    physics_->step(kFixedStep);
  }
  // Runs again after the fixed steps: a frame may have had none, and objects they created should
  // start before the first on_update.
  start_phase();
  run_updates(false);

  scheduler_.run_due(time_);
  routines_.run_due(time_, frame_);
  ads_->tick();

  // At time scale 0 animators and tweens stand still, though on_update above still ran.
  if (dt > 0) {
    for (Animator* a : find_all<Animator>())
      if (a->enabled()) a->advance(dt);
    tweens_->advance(dt);
  }
  // Drawing comes before end_of_frame, so objects destroyed during this frame are still in memory
  // while it runs.
  if (render) render();
  end_of_frame();
  build_reported_load();
}

void Engine::end_of_frame() {
  // The due ones go in the order they were asked for; one pass closes the gaps they leave.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < delayed_destroy_.size(); ++i) {
    if (delayed_destroy_[i].due <= time_) {
      // Called without a delay, so this adds to pending_destroy_ and never to the list being
      // walked.
      if (GameObject* o = delayed_destroy_[i].object.get()) destroy(o);
    } else {
      if (kept != i) delayed_destroy_[kept] = delayed_destroy_[i];
      ++kept;
    }
  }
  delayed_destroy_.erase(delayed_destroy_.begin() + static_cast<long>(kept),
                         delayed_destroy_.end());
  if (pending_destroy_.empty() && pending_behaviour_destroy_.empty() && !lists_dirty_) return;

  // Hooks first, while every object is still whole. A hook may destroy more: the list grows.
  std::vector<GameObject*> doomed;
  std::vector<Behaviour*> list;
  for (std::size_t r = 0; r < pending_destroy_.size(); ++r) {
    GameObject* root = pending_destroy_[r];
    // Children added after destroy() was called (a text cloned onto a dying enemy) go too.
    mark_destroying(*root);
    list.clear();
    collect_preorder(*root, list, false);
    // The whole tree gets on_disable before any of it gets on_destroy. Behaviours already flagged
    // were destroyed on their own and have their hooks run further down.
    for (Behaviour* b : list) {
      if (b->state_.destroying || !b->state_.enable_called) continue;
      b->state_.enable_called = false;
      b->on_disable();
    }
    for (Behaviour* b : list) {
      if (b->state_.destroying) continue;
      b->state_.destroying = true;
      note_dying_type(*b);
      // A behaviour that was never active had no on_create, so it gets no on_destroy either.
      if (b->state_.created) b->on_destroy();
    }
    doomed.push_back(root);
  }
  pending_destroy_.clear();
  for (Behaviour* b : pending_behaviour_destroy_) {
    if (b->state_.enable_called) {
      b->state_.enable_called = false;
      b->on_disable();
    }
    if (b->state_.created) b->on_destroy();
  }

  // Then the lists (each class's dying found by binary search: walking every list touches every
  // behaviour), then the memory.
  auto dead = [](Behaviour* b) { return b->state_.destroying; };
  if (lists_dirty_) {
    for (uint32_t t = 0; t < store_.by_type_.size(); ++t)
      if (erase_dying(store_.by_type_[t], SIZE_MAX) > 0) ++store_.by_type_version_[t];
  } else {
    sweep_class_lists();
  }
  dying_.clear();
  // The update lists are in update order: the dying are found there, not looked for.
  erase_found(updating_, dying_updating_, by_order, dying_places_);
  // dying_places_ holds the places found by the erase_found call just above, so each pair must
  // stay together or the idle bytes slip out of step.
  erase_places(updating_idle_, dying_places_);
  erase_found(fixed_updating_, dying_fixed_, by_order, dying_places_);
  erase_places(fixed_idle_, dying_places_);
  dying_updating_.clear();
  dying_fixed_.clear();
  // A behaviour can die before it is merged or started. Its pointer has to leave these two lists
  // before the memory is released below.
  std::erase_if(store_.added_, dead);
  std::erase_if(pending_start_, dead);
  for (Behaviour* b : pending_behaviour_destroy_) store_.release_behaviour(*b);
  pending_behaviour_destroy_.clear();
  for (GameObject* root : doomed)
    if (root->handle_.index != 0) store_.release_tree(*root);
  store_.sweep_destroyed(dying_objects_);
  dying_objects_.clear();
  lists_dirty_ = false;
}

void Engine::note_dying_type(Behaviour& b) {
  // Called once for each behaviour marked dying: the class lists and the update lists find
  // theirs.
  dying_.push_back(&b);
  if (b.type().updates) dying_updating_.push_back(&b);
  if (b.type().fixed_updates) dying_fixed_.push_back(&b);
}

// The class lists are in creation order: each class's dying are found there, not looked for.
void Engine::sweep_class_lists() {
  // Sorting by class and then seq turns each class's dying into one run in list order. Type ids 2,
  // 5, 2 become 2, 2, 5, which takes two calls to erase_instances.
  std::sort(dying_.begin(), dying_.end(), [](const Behaviour* a, const Behaviour* b) {
    const uint32_t ta = a->type().id, tb = b->type().id;
    return ta != tb ? ta < tb : a->state().seq < b->state().seq;
  });
  for (auto run = dying_.begin(); run != dying_.end();) {
    const uint32_t t = (*run)->type().id;
    auto end =
        std::find_if(run, dying_.end(), [t](const Behaviour* b) { return b->type().id != t; });
    store_.erase_instances(t, {&*run, static_cast<std::size_t>(end - run)});
    run = end;
  }
}

void Engine::mark_destroying(GameObject& object) {
  // Children are visited before the early return, so a second call on a dying object still reaches
  // those added since the first.
  for (GameObject* c : object.children_) mark_destroying(*c);
  if (object.destroying_) return;
  object.destroying_ = true;
  dying_objects_.push_back(&object);
  for (auto& b : object.behaviours_) {
    // Invocations and routines stop at once, but the behaviours' own destroying flags wait for
    // end_of_frame, which needs them unset to run on_disable and on_destroy.
    scheduler_.cancel(*b);
    routines_.stop(*b);
  }
}

// ---- Scenes -------------------------------------------------------------------------------

void Engine::start(int index) {
  auto data = content_->read_scene(index);
  swap_scene(*data);
}

void Engine::start(std::string_view name) {
  int index = content_->scene_index(name);
  if (index < 0) throw ContentError("no scene named \"" + std::string(name) + "\" in build.json");
  start(index);
}

void Engine::load_scene(int index) {
  // Without an op, this load skips the preparing stage in apply_pending_loads; its file is read
  // there, in the same frame as the swap.
  auto p = std::make_unique<PendingLoad>();
  p->index = index;
  pending_loads_.push_back(std::move(p));
}

void Engine::load_scene(std::string_view name) {
  int index = content_->scene_index(name);
  if (index < 0) {
    log_.error("load_scene: no scene named \"" + std::string(name) + "\"");
    return;
  }
  load_scene(index);
}

std::shared_ptr<AsyncLoad> Engine::load_scene_async(int index) {
  auto op = std::make_shared<AsyncLoad>();
  op->index = index;
  auto p = std::make_unique<PendingLoad>();
  p->op = op;
  p->index = index;
  if (config_.threads)
    p->start_worker(*content_, config_);
  else
    p->sliced = true;
  pending_loads_.push_back(std::move(p));
  return op;
}

// Loads are served strictly in order: one that is not ready holds back those behind it. An
// asynchronous load found ready on frame 10 reports progress 0.9 and returns, is built at the end
// of frame 10, and swaps in on frame 11.
void Engine::apply_pending_loads() {
  while (!pending_loads_.empty()) {
    PendingLoad& p = *pending_loads_.front();
    if (p.op) {
      // Headless runs wait for the worker so that progress is the same on every machine.
      if (config_.headless && p.worker.joinable()) p.worker.join();
      // Slices go one a frame; a headless run takes them all at once, as it waits above.
      if (p.sliced) do {
          p.run_slice(*content_, config_);
        } while (config_.headless && !p.ready);
      if (!p.ready) return;
      if (p.worker.joinable()) p.worker.join();
      if (!p.error.empty()) {
        log_.error(p.error);
        p.op->failed = true;
        pending_loads_.erase(pending_loads_.begin());
        // A failed load is dropped and the next one gets its turn in the same frame. It takes no
        // place in load_ready_frames_, so pinned frames count only loads that became ready.
        continue;
      }
      if (!p.reported) {
        const size_t n = load_ready_frames_.size();
        // With a first pin of 30, a first load ready on frame 22 is held until frame 30; one that
        // becomes ready after its pin is reported as soon as it is found.
        if (n < pinned_load_frames_.size() && frame_ < pinned_load_frames_[n]) return;
        load_ready_frames_.push_back(frame_);
        p.reported = true;
        p.op->progress = 0.9f;
        return;
      }
    }
    // Taken out of the queue before the swap, because hooks of the new scene may ask for another
    // load and grow the vector.
    std::unique_ptr<PendingLoad> load = std::move(pending_loads_.front());
    pending_loads_.erase(pending_loads_.begin());
    if (!load->build_error.empty()) {
      log_.error(load->build_error);
      // The op is there to write to: build_error is set only by build_reported_load, which passes
      // over loads without one.
      load->op->failed = true;
      return;
    }
    try {
      std::unique_ptr<SceneData> data =
          load->data ? std::move(load->data) : content_->read_scene(load->index);
      if (load->built)
        swap_in(std::move(load->roots), *data);
      else
        swap_scene(*data);
      if (load->op) {
        load->op->progress = 1;
        load->op->done = true;
      }
    } catch (const std::exception& e) {
      log_.error(e.what());
      if (load->op) load->op->failed = true;
    }
    return;  // one swap per frame
  }
}

// A reported load's scene is built (as templates, no hook run) once its frame is over: nothing
// else makes objects before the next frame swaps it in, so every object is numbered as if it
// were built then, and the frame that first shows the scene does not build it.
void Engine::build_reported_load() {
  if (pending_loads_.empty()) return;
  PendingLoad& p = *pending_loads_.front();
  if (!p.op || !p.reported || p.built || !p.data) return;
  // Set even if the build then fails, so it is not tried again. The error is kept for
  // apply_pending_loads, which logs it on the next frame and leaves the current scene in place.
  p.built = true;
  DrawList first;
  try {
    p.roots = content_->build_scene(*p.data);
  } catch (const std::exception& e) {
    p.build_error = e.what();
  }
  content_->drop_read_ahead();
  if (!config_.prepare_first_frame) return;
  if (p.build_error.empty()) build_scene_draw_list(*this, p.roots, first);
  config_.prepare_first_frame(first);  // an empty list when broken: nothing to make ahead
}

void Engine::swap_scene(SceneData& data) {
  // Built aside first: a broken file leaves the current scene untouched.
  swap_in(content_->build_scene(data), data);
}

void Engine::swap_in(std::vector<GameObject*> roots, const SceneData& data) {
  // A scene started before the first run_frame is first shown on frame 1, so frame 0 counts as 1
  // and note_shown treats both as part of the load.
  scene_first_frame_ = frame_ == 0 ? 1 : frame_;
  for (GameObject* o : store_.objects_)
    if (!o->parent_ && !o->survives_) destroy(o);
  // Every waiting delayed destruction is dropped, including those aimed at objects that survive
  // the change.
  delayed_destroy_.clear();
  // The old scene's on_disable and on_destroy run here, while scene_index() and scene_name() still
  // give the old scene and before the new roots are adopted.
  end_of_frame();
  for (GameObject* root : roots) store_.adopt_tree(*root);
  scene_index_ = data.index;
  scene_name_ = data.name;
  std::vector<Behaviour*> list, off;
  // All roots get their flags before any hook runs, so the first on_create can already find active
  // objects under the other roots.
  for (GameObject* root : roots) update_hierarchy_flags(*root, true, list, off);
  std::stable_sort(list.begin(), list.end(), by_order);
  run_enable_hooks(list);
  audio_->release_unplayed();
}

}  // namespace lk
