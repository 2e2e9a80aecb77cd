#include "platform/scheduler.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace lk {

namespace {
Behaviour* live_owner(const HandleId& id) {
  auto* b = static_cast<Behaviour*>(id.get());
  if (!b || b->state().destroying || b->game_object().destroying()) return nullptr;
  return b;
}

// Turns the wait a routine has just begun into a wake time on the runner's clock.
void schedule(Routine::Handle h, double now, uint64_t frame) {
  auto& p = h.promise();
  // A wait is converted once; a second call must not push its wake time further out.
  if (p.scheduled) return;
  p.scheduled = true;
  if (p.wait == RoutineWait::Seconds)
    p.wake_time = now + p.seconds;
  else
    p.wake_frame = frame + 1;
}
}  // namespace

void Scheduler::add(Behaviour& owner, const OpInfo& op, double due, float period, bool repeat) {
  const HandleId& id = owner.handle_id();
  if (id.index >= cancels_.size()) cancels_.resize(id.index + 1, 0);
  Entry e{id, &op, due, period, repeat, false, ++seq_, cancels_[id.index]};
  (running_ ? added_ : entries_).push_back(e);
}

void Scheduler::cancel(Behaviour& owner) {
  const HandleId& id = owner.handle_id();
  if (id.index < cancels_.size()) ++cancels_[id.index];
}

void Scheduler::run_due(double now) {
  // The due time first: it lies in the entry, its owner's count far away in memory.
  due_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].due <= now && live(entries_[i])) due_.push_back(i);
  std::sort(due_.begin(), due_.end(), [&](std::size_t a, std::size_t b) {
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
  });
  running_ = true;
  for (std::size_t i : due_) {
    Entry& e = entries_[i];
    if (!live(e)) continue;
    Behaviour* owner = live_owner(e.owner);
    if (!owner) {
      e.cancelled = true;
      continue;
    }
    if (e.repeat)
      e.due = e.period > 0 ? e.due + e.period : now + 1e-9;
    else
      e.cancelled = true;
    OpArg none;
    e.op->call(*owner, none);
  }
  running_ = false;
  sweep();
  for (auto& e : added_)
    if (live(e)) entries_.push_back(e);
  added_.clear();
}

// An entry of a destroyed owner is marked when it comes due. Those cancelled through their
// owner's count are passed over until the list has doubled since the last look at every count.
void Scheduler::sweep() {
  if (entries_.size() < 2 * swept_ + kLeastSwept) {
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
    return;
  }
  std::erase_if(entries_, [this](const Entry& e) { return !live(e); });
  swept_ = entries_.size();
}

RoutineRunner::~RoutineRunner() {
  stop_all();
}

void RoutineRunner::add(Behaviour& owner, Routine::Handle h, double now, uint64_t frame) {
  schedule(h, now, frame);
  const HandleId& id = owner.handle_id();
  if (id.index >= stops_.size()) stops_.resize(id.index + 1, 0);
  Item item{id, h, false, stops_[id.index]};
  (running_ ? added_ : items_).push_back(item);
}

// One step: the stopped routines are found and destroyed by the next run (a routine that stops
// its own object is so destroyed once it has suspended).
void RoutineRunner::stop(const Behaviour& owner) {
  const HandleId& id = owner.handle_id();
  if (id.index < stops_.size()) ++stops_[id.index];
}

void RoutineRunner::drop_stale(Item& it) {
  if (it.cancelled || !stale(it)) return;
  it.cancelled = true;
  it.handle.destroy();
  it.handle = {};
}

void RoutineRunner::stop_all() {
  for (auto* list : {&items_, &added_}) {
    for (auto& it : *list)
      if (it.handle) it.handle.destroy();
    list->clear();
  }
}

void RoutineRunner::run_due(double now, uint64_t frame) {
  running_ = true;
  const std::size_t n = items_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Item& it = items_[i];
    drop_stale(it);
    if (it.cancelled) continue;
    if (!live_owner(it.owner)) {
      it.cancelled = true;
      it.handle.destroy();
      it.handle = {};
      continue;
    }
    auto& p = it.handle.promise();
    bool due = p.wait == RoutineWait::Seconds ? now >= p.wake_time : frame >= p.wake_frame;
    if (!due) continue;
    current_ = it.handle;
    Routine::Handle h = it.handle;
    h.resume();
    current_ = {};
    Item& after = items_[i];
    if (h.done() || after.cancelled || stale(after)) {
      h.destroy();
      after.handle = {};
      after.cancelled = true;
      continue;
    }
    schedule(h, now, frame);
  }
  running_ = false;
  std::erase_if(items_, [](const Item& it) { return it.cancelled; });
  for (auto& it : added_) {
    drop_stale(it);
    if (it.cancelled) continue;
    items_.push_back(it);
  }
  added_.clear();
}

}  // namespace lk
