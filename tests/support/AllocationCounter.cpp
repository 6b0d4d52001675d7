#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
bool countingAllocations = false;
long allocations = 0;
}  // namespace

// Weak, so that any other replacement in the test binary wins; AllocationsWhile then notices that
// nothing is counted.
__attribute__((weak)) void* operator new(std::size_t size) {
    if (countingAllocations) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow forms too (std::stable_sort's buffer uses them), so every pair matches.
__attribute__((weak)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (countingAllocations) ++allocations;
    return std::malloc(size ? size : 1);
}
__attribute__((weak)) void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace tk::testing {

long AllocationsWhile(const std::function<void()>& work) {
    int* volatile probe = nullptr;
    allocations = 0;
    countingAllocations = true;
    probe = new int(1);
    countingAllocations = false;
    delete probe;
    if (allocations == 0) return -1;

    allocations = 0;
    countingAllocations = true;
    work();
    countingAllocations = false;
    return allocations;
}

}  // namespace tk::testing
