// SPDX-License-Identifier: MIT
#pragma once
// std::atomic_ref and std::bit_cast for a standard library that lacks them (the browser
// build's); everywhere else the standard ones are used unchanged.
#include <atomic>
#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_atomic_ref)
namespace std {
// Only what the game uses, over the compiler's atomic builtins.
template <class T>
class atomic_ref {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit atomic_ref(T& object) : p_(&object) {}
  T load(memory_order order = memory_order_seq_cst) const {
    return __atomic_load_n(p_, static_cast<int>(order));
  }
  void store(T value, memory_order order = memory_order_seq_cst) const {
    __atomic_store_n(p_, value, static_cast<int>(order));
  }
  T exchange(T value, memory_order order = memory_order_seq_cst) const {
    return __atomic_exchange_n(p_, value, static_cast<int>(order));
  }
  T fetch_or(T value, memory_order order = memory_order_seq_cst) const {
    return __atomic_fetch_or(p_, value, static_cast<int>(order));
  }
  T fetch_and(T value, memory_order order = memory_order_seq_cst) const {
    return __atomic_fetch_and(p_, value, static_cast<int>(order));
  }
  bool compare_exchange_weak(T& expected, T desired,
                             memory_order order = memory_order_seq_cst) const {
    return __atomic_compare_exchange_n(p_, &expected, desired, true, static_cast<int>(order),
                                       FailureOrder(order));
  }
  bool compare_exchange_strong(T& expected, T desired,
                               memory_order order = memory_order_seq_cst) const {
    return __atomic_compare_exchange_n(p_, &expected, desired, false, static_cast<int>(order),
                                       FailureOrder(order));
  }

 private:
  // A failed exchange only loads, so it may not release.
  static int FailureOrder(memory_order order) {
    if (order == memory_order_acq_rel) return static_cast<int>(memory_order_acquire);
    if (order == memory_order_release) return static_cast<int>(memory_order_relaxed);
    return static_cast<int>(order);
  }
  T* p_;
};
}  // namespace std
#endif

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
