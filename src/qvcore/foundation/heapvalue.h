#pragma once
// A value kept on the heap behind one pointer and copied with its owner: for fields most
// objects leave at their default, so that those objects pay a pointer instead of the value.

#include <memory>

namespace qv {

template <typename T>
class HeapValue {
 public:
  HeapValue() = default;
  HeapValue(const HeapValue& other) : value_(Copy(other)) {}
  HeapValue& operator=(const HeapValue& other) {
    if (this != &other) value_ = Copy(other);
    return *this;
  }
  HeapValue(HeapValue&&) noexcept = default;
  HeapValue& operator=(HeapValue&&) noexcept = default;
  ~HeapValue() = default;

  // The value; a default one while none is held.
  [[nodiscard]] const T& Get() const { return value_ ? *value_ : Default(); }
  // The value to change, made from the default on first use.
  [[nodiscard]] T& Edit() {
    if (!value_) value_ = std::make_unique<T>();
    return *value_;
  }
  // Gives the memory back when the value is the default again.
  template <typename IsDefault>
  void ReleaseIf(IsDefault isDefault) {
    if (value_ && isDefault(*value_)) value_.reset();
  }
  [[nodiscard]] bool IsHeld() const { return value_ != nullptr; }

 private:
  static std::unique_ptr<T> Copy(const HeapValue& other) {
    return other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
  }
  static const T& Default() {
    static const T value{};
    return value;
  }

  std::unique_ptr<T> value_;
};

}  // namespace qv
