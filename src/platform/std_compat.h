// SPDX-License-Identifier: MIT
#pragma once
// platform::AtomicRef and platform::BitCast: std::atomic_ref and std::bit_cast where the
// standard library has them, and our own versions for one that lacks them (the browser
// build's). The standard's names are never declared here.
#include <atomic>
#include <bit>
#include <type_traits>

namespace platform {

#if defined(__cpp_lib_atomic_ref)
template <class T>
using AtomicRef = std::atomic_ref<T>;
#else
// Only what the game uses, over the compiler's atomic builtins.
template <class T>
class AtomicRef {
  static_assert(std::is_trivially_copyable_v<T>);
  using memory_order = std::memory_order;

 public:
  explicit AtomicRef(T& object) : p_(&object) {}
  T load(memory_order order = std::memory_order_seq_cst) const {
    return __atomic_load_n(p_, static_cast<int>(order));
  }
  void store(T value, memory_order order = std::memory_order_seq_cst) const {
    __atomic_store_n(p_, value, static_cast<int>(order));
  }
  T exchange(T value, memory_order order = std::memory_order_seq_cst) const {
    return __atomic_exchange_n(p_, value, static_cast<int>(order));
  }
  T fetch_or(T value, memory_order order = std::memory_order_seq_cst) const {
    return __atomic_fetch_or(p_, value, static_cast<int>(order));
  }
  T fetch_and(T value, memory_order order = std::memory_order_seq_cst) const {
    return __atomic_fetch_and(p_, value, static_cast<int>(order));
  }
  bool compare_exchange_weak(T& expected, T desired,
                             memory_order order = std::memory_order_seq_cst) const {
    return __atomic_compare_exchange_n(p_, &expected, desired, true, static_cast<int>(order),
                                       FailureOrder(order));
  }
  bool compare_exchange_strong(T& expected, T desired,
                               memory_order order = std::memory_order_seq_cst) const {
    return __atomic_compare_exchange_n(p_, &expected, desired, false, static_cast<int>(order),
                                       FailureOrder(order));
  }

 private:
  // A failed exchange only loads, so it may not release.
  static int FailureOrder(memory_order order) {
    if (order == std::memory_order_acq_rel) return static_cast<int>(std::memory_order_acquire);
    if (order == std::memory_order_release) return static_cast<int>(std::memory_order_relaxed);
    return static_cast<int>(order);
  }
  T* p_;
};
#endif

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace platform
