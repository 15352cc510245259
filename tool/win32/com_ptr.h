// A COM interface pointer owned by scope: released when the owner goes, so
// that no exit path needs a Release of its own.
#pragma once

#include <unknwn.h>

#include <utility>

namespace zelvo {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ~ComPtr() { Reset(); }

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // Where a call that hands out a reference puts it; what was held first
  // is let go of.
  Interface** Receive() {
    Reset();
    return &pointer_;
  }
  void** ReceiveAny() { return reinterpret_cast<void**>(Receive()); }

  void Reset() {
    if (pointer_ != nullptr) pointer_->Release();
    pointer_ = nullptr;
  }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace zelvo
