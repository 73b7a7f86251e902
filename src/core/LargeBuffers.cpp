#include "core/LargeBuffers.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace game {

void adviseLargePages(void* data, size_t bytes) {
    constexpr size_t kLargePage = size_t(2) << 20;
    if (data == nullptr || bytes < kLargePage) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (uintptr_t(data) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(data) + bytes) / page * page;
    if (end <= begin) return;
    // Only a hint: a kernel without large pages refuses it and the buffer works as before.
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace game
