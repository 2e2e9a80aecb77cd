#pragma once
// A body's shapes, in the order they were added. Nearly every body has one: it is kept in the
// body's own record, so that moving a body reads no second place in memory; more go to a list of
// their own.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace lk {

class ShapeList {
 public:
  using Id = uint32_t;

  const Id* begin() const { return many_ ? many_->data() : &one_; }
  const Id* end() const { return begin() + count_; }
  std::reverse_iterator<const Id*> rbegin() const { return std::reverse_iterator(end()); }
  std::reverse_iterator<const Id*> rend() const { return std::reverse_iterator(begin()); }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }

  void push_back(Id id) {
    if (!many_ && count_ == 0) {
      one_ = id;
      count_ = 1;
      return;
    }
    if (!many_) many_ = std::make_unique<std::vector<Id>>(1, one_);
    many_->push_back(id);
    ++count_;
  }

  // Removes the first entry equal to `id`, if any, keeping the order of the rest.
  void erase(Id id) {
    Id* first = many_ ? many_->data() : &one_;
    Id* last = first + count_;
    Id* it = std::find(first, last, id);
    if (it == last) return;
    std::move(it + 1, last, it);
    --count_;
    if (many_) many_->pop_back();
  }

 private:
  Id one_ = 0;
  uint32_t count_ = 0;
  std::unique_ptr<std::vector<Id>> many_;  // every entry, once a second one came
};

}  // namespace lk
