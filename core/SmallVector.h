/*
 * Elements sit in a buffer inside the object until more than N are needed, then in one malloc
 * block; element access goes through the same pointer either way. Calls that outgrow the room end
 * in Grow, which replaces the buffer and so invalidates iterators and references. Lowering the
 * size keeps the capacity. Indexing and removal check no bounds.
 */
#pragma once
// A vector with room for N elements inside the object, for trivially copyable element types.
// The digit groups of a big number live here, so everyday amounts never touch the heap.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>

template <class T, size_t N>
class SmallVector {
  // Elements are relocated with memcpy and memmove and dropped without destructor calls, which
  // only trivially copyable types allow.
  static_assert(std::is_trivially_copyable_v<T>, "SmallVector holds plain values only");
  static_assert(N > 0);

 public:
  using value_type = T;
  using size_type = size_t;
  using iterator = T*;
  using const_iterator = const T*;
  static constexpr size_t InlineCapacity = N;

  SmallVector() noexcept : data_(inline_), size_(0), cap_(N) {}
  SmallVector(size_t count, const T& value) : SmallVector() { assign(count, value); }
  SmallVector(std::initializer_list<T> init) : SmallVector() {
    reserve(init.size());
    std::copy(init.begin(), init.end(), data_);
    size_ = static_cast<uint32_t>(init.size());
  }
  SmallVector(const SmallVector& o) : SmallVector() { CopyFrom(o); }
  SmallVector(SmallVector&& o) noexcept : SmallVector() { MoveFrom(o); }
  SmallVector& operator=(const SmallVector& o) {
    if (this != &o) {
      // With the size at 0, a Grow inside CopyFrom does not copy old elements that are about to be
      // overwritten.
      size_ = 0;
      CopyFrom(o);
    }
    return *this;
  }
  SmallVector& operator=(SmallVector&& o) noexcept {
    if (this != &o) {
      // MoveFrom replaces data_ or fills inline_ without looking at the old block, so that block
      // must be freed and data_ reset first.
      ReleaseHeap();
      MoveFrom(o);
    }
    return *this;
  }
  SmallVector& operator=(std::initializer_list<T> init) {
    size_ = 0;
    reserve(init.size());
    std::copy(init.begin(), init.end(), data_);
    size_ = static_cast<uint32_t>(init.size());
    return *this;
  }
  ~SmallVector() { ReleaseHeap(); }

  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_t capacity() const noexcept { return cap_; }
  bool IsInline() const noexcept { return data_ == inline_; }

  T* data() noexcept { return data_; }
  const T* data() const noexcept { return data_; }
  T& operator[](size_t i) noexcept { return data_[i]; }
  const T& operator[](size_t i) const noexcept { return data_[i]; }
  T& front() noexcept { return data_[0]; }
  const T& front() const noexcept { return data_[0]; }
  T& back() noexcept { return data_[size_ - 1]; }
  const T& back() const noexcept { return data_[size_ - 1]; }
  iterator begin() noexcept { return data_; }
  iterator end() noexcept { return data_ + size_; }
  const_iterator begin() const noexcept { return data_; }
  const_iterator end() const noexcept { return data_ + size_; }

  void reserve(size_t n) {
    if (n > cap_) Grow(n);
  }
  void push_back(const T& v) {
    if (size_ == cap_) {
      T copy = v;  // v may live inside the buffer that is about to move
      Grow(size_t(cap_) * 2);
      data_[size_++] = copy;
      return;
    }
    data_[size_++] = v;
  }
  void pop_back() noexcept { --size_; }
  void clear() noexcept { size_ = 0; }
  void resize(size_t n) { resize(n, T{}); }
  void resize(size_t n, const T& v) {
    // Growth at least doubles: at capacity 16, resize(17) allocates 32 slots. A smaller n skips
    // both this and the fill.
    if (n > cap_) Grow(std::max(n, size_t(cap_) * 2));
    for (size_t i = size_; i < n; ++i) data_[i] = v;
    size_ = static_cast<uint32_t>(n);
  }
  // Sets the size without writing the elements; the caller fills every one of them.
  void resize_for_overwrite(size_t n) {
    // When n fits, slots already written past the old size keep their values; Ulimf sums store a
    // carry there before raising the size. Grow would carry over only the first size_ elements.
    if (n > cap_) Grow(std::max(n, size_t(cap_) * 2));
    size_ = static_cast<uint32_t>(n);
  }
  void assign(size_t n, const T& v) {
    size_ = 0;
    resize(n, v);
  }
  iterator insert(const_iterator pos, const T& v) {
    // Kept as an index because Grow would leave pos pointing into the old buffer.
    size_t at = static_cast<size_t>(pos - data_);
    T copy = v;
    if (size_ == cap_) Grow(size_t(cap_) * 2);
    // The ranges overlap, hence memmove: inserting at index 1 of 3 elements shifts 2 of them up.
    std::memmove(data_ + at + 1, data_ + at, (size_ - at) * sizeof(T));
    data_[at] = copy;
    ++size_;
    return data_ + at;
  }
  iterator erase(const_iterator pos) {
    size_t at = static_cast<size_t>(pos - data_);
    // pos must name an existing element; at end() the unsigned count would wrap.
    std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(T));
    --size_;
    return data_ + at;
  }

  friend bool operator==(const SmallVector& a, const SmallVector& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }

 private:
  [[gnu::noinline, gnu::cold]] void Grow(size_t n) {
    n = std::max(n, N * 2);
    T* p = static_cast<T*>(std::malloc(n * sizeof(T)));
    // Thrown before any member changes, so a failed allocation leaves the vector as it was.
    if (!p) throw std::bad_alloc();
    if (size_) std::memcpy(p, data_, size_ * sizeof(T));
    ReleaseHeap();
    data_ = p;
    cap_ = static_cast<uint32_t>(n);
  }
  void ReleaseHeap() noexcept {
    // Comparing with inline_ is the sole test for heap ownership; no separate flag exists.
    if (data_ != inline_) std::free(data_);
    data_ = inline_;
    cap_ = N;
  }
  void CopyFrom(const SmallVector& o) {
    reserve(o.size_);
    if (o.size_) std::memcpy(data_, o.data_, o.size_ * sizeof(T));
    size_ = o.size_;
  }
  void MoveFrom(SmallVector& o) noexcept {
    if (o.data_ != o.inline_) {
      data_ = o.data_;
      cap_ = o.cap_;
      size_ = o.size_;
      o.data_ = o.inline_;
      o.cap_ = N;
    } else {
      // Inline elements cannot change owner by pointer, so they are copied; they fit because both
      // objects have the same N.
      std::memcpy(inline_, o.inline_, o.size_ * sizeof(T));
      size_ = o.size_;
    }
    o.size_ = 0;
  }

  // Points at this object's own inline_ or at a block it owns, so a memberwise copy would be
  // wrong.
  T* data_;
  uint32_t size_;
  uint32_t cap_;
  T inline_[N];
};
