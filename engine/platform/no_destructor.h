#ifndef ZELVO_ENGINE_PLATFORM_NO_DESTRUCTOR_H_
#define ZELVO_ENGINE_PLATFORM_NO_DESTRUCTOR_H_

#include <new>
#include <utility>

namespace zelvo {

// Holds a T in static storage and never destroys it, so that it outlives
// every static object that uses it, without taking memory from the heap that
// a library unloaded and loaded again would lose each time.
template <typename T>
class NoDestructor {
 public:
  template <typename... Arguments>
  explicit NoDestructor(Arguments&&... arguments) {
    new (storage_) T(std::forward<Arguments>(arguments)...);
  }
  NoDestructor(const NoDestructor&) = delete;
  NoDestructor& operator=(const NoDestructor&) = delete;

  T* get() { return std::launder(reinterpret_cast<T*>(storage_)); }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace zelvo

#endif  // ZELVO_ENGINE_PLATFORM_NO_DESTRUCTOR_H_
