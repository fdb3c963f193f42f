// SPDX-License-Identifier: MIT
#pragma once
// Owned allocations that report failure as an empty pointer instead of throwing, so that every
// caller keeps the result code the game gives for "no memory".
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// One object, brace-initialised from args (aggregates and constructors alike). A Deleter is
// given for classes whose owners free them through a function of their own.
template <typename T, typename Deleter = std::default_delete<T>, typename... Args>
requires(!std::is_array_v<T>) [[nodiscard]] std::unique_ptr<T, Deleter> MakeOrNull(Args&&... args) {
  return std::unique_ptr<T, Deleter>(new (std::nothrow) T{std::forward<Args>(args)...});
}

// An array of count elements, default-initialised as `new T[count]` leaves them.
template <typename T>
requires std::is_unbounded_array_v<T>
[[nodiscard]] std::unique_ptr<T> MakeOrNull(std::size_t count) {
  return std::unique_ptr<T>(new (std::nothrow) std::remove_extent_t<T>[count]);
}

}  // namespace platform
