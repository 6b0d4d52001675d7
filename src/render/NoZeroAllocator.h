#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tk {

// A std::allocator whose resize() leaves new elements default-initialised rather than zeroed: the
// draw list's Append hands them to a caller that writes every one, and zeroing a frame's worth of
// vertices and indices first would be wasted work.
template <class T>
struct NoZeroAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U>
    struct rebind {
        using other = NoZeroAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace tk
