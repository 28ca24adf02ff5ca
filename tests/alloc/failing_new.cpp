// The test program's own operator new, in reach of the platform's fault
// injection: vxp::testing::fail_call("operator new", n) makes the nth
// allocation from now throw std::bad_alloc, as a full heap would.
//
// Only this program replaces the allocator, so the main test program keeps
// the sanitizer's own checks of new against delete.
#include <cstdlib>
#include <new>

#include "trace/trace.h"

namespace {

thread_local bool t_asking = false;  // the fault injection's own allocations pass

void *allocate(std::size_t n) {
    if (vxp::trace::g_failures_armed && !t_asking) {
        t_asking = true;
        const bool fail = vxp::trace::should_fail("operator new");
        t_asking = false;
        if (fail) throw std::bad_alloc();
    }
    if (void *p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void *allocate_or_null(std::size_t n) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void *operator new(std::size_t n) { return allocate(n); }
void *operator new[](std::size_t n) { return allocate(n); }
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return allocate_or_null(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return allocate_or_null(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
