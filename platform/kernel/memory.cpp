// Local and global memory: fixed blocks from the C heap. A block of 0 bytes
// is still a valid block of its own.
#include <cstdlib>

#include "testing/trace.h"
#include "vxp/kernel.h"

namespace {

void *allocate(UINT flags, SIZE_T bytes) {
    if (bytes == 0) bytes = 1;
    return (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes) : std::malloc(bytes);
}

}  // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    VXP_TRACE("LocalAlloc", flags, (long long)bytes);
    if (vxp::trace::should_fail("LocalAlloc")) return nullptr;
    return allocate(flags, bytes);
}

HLOCAL LocalFree(HLOCAL block) {
    VXP_TRACE("LocalFree");
    std::free(block);
    return nullptr;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    VXP_TRACE("GlobalAlloc", flags, (long long)bytes);
    if (vxp::trace::should_fail("GlobalAlloc")) return nullptr;
    return allocate(flags, bytes);
}

HGLOBAL GlobalFree(HGLOBAL block) {
    VXP_TRACE("GlobalFree");
    std::free(block);
    return nullptr;
}
