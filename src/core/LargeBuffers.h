#pragma once
// Buffers of tens of megabytes that are written whole right after they are made (the world
// generator's noise, world image and contour flags). Faulting such a buffer in a small page at
// a time costs more than everything written into it afterwards, so these buffers are advised
// onto large pages, and growing one leaves its new elements unwritten: the owner writes every
// element itself, split among the threads that will use the memory.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

// A hint that [data, data + bytes) may be backed by large pages; buffers too small to hold one
// are left alone. The contents are untouched, and a kernel that declines changes nothing.
void adviseLargePages(void* data, size_t bytes);

template <class T>
struct UntouchedAllocator {
    using value_type = T;
    UntouchedAllocator() = default;
    template <class U>
    UntouchedAllocator(const UntouchedAllocator<U>&) noexcept {}

    // A buffer of a large page or more starts on a large-page boundary, so that every whole
    // large page of it can be one.
    static constexpr size_t kLargePage = size_t(2) << 20;

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kLargePage) return std::allocator<T>{}.allocate(n);
        T* data = static_cast<T*>(::operator new(bytes, std::align_val_t{kLargePage}));
        adviseLargePages(data, bytes);
        return data;
    }
    void deallocate(T* data, size_t n) noexcept {
        if (n * sizeof(T) < kLargePage)
            std::allocator<T>{}.deallocate(data, n);
        else
            ::operator delete(data, std::align_val_t{kLargePage});
    }

    // Without a value a plain-data element keeps whatever the memory holds: resize(n) then
    // touches no page. With a value it is constructed as usual.
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        if constexpr (sizeof...(Args) == 0 && std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>)
            return;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const UntouchedAllocator<U>&) const noexcept { return true; }
};

template <class T>
using LargeBuffer = std::vector<T, UntouchedAllocator<T>>;

} // namespace game
