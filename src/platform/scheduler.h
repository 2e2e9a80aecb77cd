#pragma once
// Delayed and repeating invocations keyed by (owner, operation), and the timed routines.
// Entries added while the scheduler runs wait for the next pass; cancelled ones are marked and
// swept afterwards, so nothing changes a container while it is iterated.
#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"

namespace lk {

class Behaviour;
struct OpInfo;

class Scheduler {
 public:
  void add(Behaviour& owner, const OpInfo& op, double due, float period, bool repeat);
  void cancel(Behaviour& owner);
  void cancel_all() {
    entries_.clear();
    swept_ = 0;
  }
  // Calls every entry due at `now` (by due time, then scheduling order), each at most once.
  void run_due(double now);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    HandleId owner;
    const OpInfo* op;
    double due;
    float period;
    bool repeat;
    bool cancelled;
    uint64_t seq;
    uint32_t cancels;  // the owner's cancel count when it was added
  };
  // Cancelled on its own, or by a cancel of its owner since it was added.
  bool live(const Entry& e) const { return !e.cancelled && e.cancels == cancels_[e.owner.index]; }
  // Drops the cancelled entries; those cancelled by their owner's count only now and then.
  void sweep();
  static constexpr std::size_t kLeastSwept = 64;

  std::vector<Entry> entries_;
  // Per owner slot, how often its invocations were cancelled: a cancel is one step, not a walk
  // over every entry.
  std::vector<uint32_t> cancels_;
  std::vector<std::size_t> due_;
  std::size_t swept_ = 0;  // entries left by the last look at every owner's count
  uint64_t seq_ = 0;
  bool running_ = false;
  std::vector<Entry> added_;
};

class RoutineRunner {
 public:
  ~RoutineRunner();
  // Takes a routine that has just suspended; `now` and `frame` are its engine's clock.
  void add(Behaviour& owner, Routine::Handle h, double now, uint64_t frame);
  void stop(const Behaviour& owner);
  void stop_all();
  void run_due(double now, uint64_t frame);
  std::size_t size() const { return items_.size(); }

 private:
  struct Item {
    HandleId owner;
    Routine::Handle handle;
    bool cancelled;
    uint32_t stops;  // the owner's stop count when it was added
  };
  // Stopped by a stop of its owner since it was added: its frame still waits to be destroyed.
  bool stale(const Item& it) const { return it.stops != stops_[it.owner.index]; }
  // Destroys the frame of a stale item and marks it cancelled.
  void drop_stale(Item& it);

  std::vector<Item> items_;
  std::vector<uint32_t> stops_;  // per owner slot, as the scheduler's cancels
  std::vector<Item> added_;
  bool running_ = false;
  Routine::Handle current_;
};

}  // namespace lk
