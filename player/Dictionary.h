#pragma once
// The record's maps. Lookups by key, enumeration in the order the stored record keeps: the order
// entries were added, except that after a Remove the next Add takes the freed place (most recently
// freed first). Players see that order (the daily quests on the mission board), and a record read
// and written back must keep it.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

template <class K, class V>
class Dictionary {
 public:
  using value_type = std::pair<K, V>;

  Dictionary() = default;
  Dictionary(std::initializer_list<value_type> init) {
    for (const auto& kv : init) Add(kv.first, kv.second);
  }

  size_t Count() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }

  // Adds a new key; returns false (and changes nothing) when the key is already there.
  bool Add(const K& key, V value) {
    if (IndexOf(key) >= 0) return false;
    if (!free_.empty()) {
      size_t slot = free_.back();
      free_.pop_back();
      slots_[slot].emplace(key, std::move(value));
    } else {
      slots_.emplace_back(std::in_place, key, std::move(value));
    }
    ++count_;
    ++version_;
    return true;
  }
  bool Remove(const K& key) {
    std::ptrdiff_t i = IndexOf(key);
    if (i < 0) return false;
    slots_[static_cast<size_t>(i)].reset();
    free_.push_back(static_cast<size_t>(i));
    --count_;
    ++version_;
    return true;
  }
  void Clear() {
    if (count_ > 0) ++version_;
    slots_.clear();
    free_.clear();
    count_ = 0;
  }

  // Existing entry, or a new value-initialised one (added at the end or in a freed place).
  V& operator[](const K& key) {
    std::ptrdiff_t i = IndexOf(key);
    if (i < 0) {
      Add(key, V{});
      i = IndexOf(key);
    }
    return slots_[static_cast<size_t>(i)]->second;
  }
  V* Find(const K& key) {
    std::ptrdiff_t i = IndexOf(key);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)]->second;
  }
  const V* Find(const K& key) const {
    std::ptrdiff_t i = IndexOf(key);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)]->second;
  }
  bool TryGetValue(const K& key, V& out) const {
    const V* v = Find(key);
    if (v) out = *v;
    return v != nullptr;
  }

  // Number of Add/Remove/Clear changes, as the stored record counts them.
  int32_t Version() const { return version_; }
  void SetVersion(int32_t v) { version_ = v; }

  // Enumeration in the stored order, skipping freed places.
  template <class Slots, class Pair>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Pair;
    using difference_type = std::ptrdiff_t;
    using pointer = Pair*;
    using reference = Pair&;
    Iter(Slots* s, size_t i) : s_(s), i_(i) { Skip(); }
    reference operator*() const { return *(*s_)[i_]; }
    pointer operator->() const { return &*(*s_)[i_]; }
    Iter& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const Iter& o) const { return i_ == o.i_; }

   private:
    void Skip() {
      while (i_ < s_->size() && !(*s_)[i_]) ++i_;
    }
    Slots* s_;
    size_t i_;
  };
  using Slots = std::vector<std::optional<value_type>>;
  using iterator = Iter<Slots, value_type>;
  using const_iterator = Iter<const Slots, const value_type>;
  iterator begin() { return iterator(&slots_, 0); }
  iterator end() { return iterator(&slots_, slots_.size()); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

  // Same entries in the same order (the change counter does not take part).
  bool operator==(const Dictionary& o) const {
    if (count_ != o.count_) return false;
    auto a = begin();
    auto b = o.begin();
    for (; a != end(); ++a, ++b) {
      if (!(a->first == b->first) || !(a->second == b->second)) return false;
    }
    return true;
  }

 private:
  std::ptrdiff_t IndexOf(const K& key) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i] && slots_[i]->first == key) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }

  Slots slots_;
  std::vector<size_t> free_;
  size_t count_ = 0;
  int32_t version_ = 0;
};
