/*
 * Opens the wrapped store at the first call that needs it.
 */
#include "app/waited_prefs.h"

namespace lk {

WaitedPrefStore::WaitedPrefStore(std::shared_future<std::string> path, Log& log,
                                 std::function<void()> saved)
    : path_(std::move(path)), log_(log), saved_(std::move(saved)) {}

PrefStore& WaitedPrefStore::store() const {
  // get() blocks until the path has been set.
  if (!store_) store_ = PrefStore::open(path_.get(), log_, saved_);
  return *store_;
}

}  // namespace lk
