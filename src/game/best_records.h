// The best records of a file read in order, ranked by a key: highest first,
// and of equal keys the earlier record. At most twice the number wanted is
// held at once, so a file of any size is ranked in bounded memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace velmorathane {

template <typename Item>
class BestRecords {
 public:
  struct Kept {
    std::size_t number;
    double key;
    Item item;
  };

  // limit: how many to keep, at least one.
  explicit BestRecords(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

  // False when a record of this key, read after every one offered so far,
  // cannot be among the best: the kept ones are full and none is poorer. Such
  // a record need not be made into an item.
  bool Admits(double key) const { return !floor_ || key > *floor_; }

  // Offers a record; numbers must grow from one call to the next.
  void Add(std::size_t number, double key, Item item) {
    if (!Admits(key)) return;
    kept_.push_back({number, key, std::move(item)});
    if (kept_.size() == 2 * limit_) {
      KeepBest();
      floor_ = std::min_element(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) {
                 return a.key < b.key;
               })->key;
    }
  }

  // The best (limit at most), in record order.
  std::vector<Kept> Take() && {
    if (kept_.size() > limit_) KeepBest();
    const auto byNumber = [](const Kept& a, const Kept& b) { return a.number < b.number; };
    if (!std::is_sorted(kept_.begin(), kept_.end(), byNumber)) std::sort(kept_.begin(), kept_.end(), byNumber);
    return std::move(kept_);
  }

 private:
  void KeepBest() {
    std::nth_element(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(limit_ - 1), kept_.end(),
                     [](const Kept& a, const Kept& b) { return a.key != b.key ? a.key > b.key : a.number < b.number; });
    kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(limit_), kept_.end());
  }

  std::size_t limit_;
  std::vector<Kept> kept_;
  std::optional<double> floor_;
};

}  // namespace velmorathane
