// Local and global memory: fixed blocks from the C heap. A block of 0 bytes
// is still a valid block of its own.
//
// Global blocks are what large pixel buffers are made of, and a fresh block of
// many megabytes costs a page fault per page on first use. So the last large
// global block freed is kept and handed out again for a request it can hold,
// much as the real platform's heap keeps committed memory.
#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "trace/trace.h"
#include "vxp/kernel.h"

namespace {

void *allocate(UINT flags, SIZE_T bytes) {
    if (bytes == 0) bytes = 1;
    return (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes) : std::malloc(bytes);
}

}  // namespace

static HLOCAL LocalAlloc_body(UINT flags, SIZE_T bytes) {
    return allocate(flags, bytes);
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) noexcept {
    return vxp::trace::enter("LocalAlloc", HLOCAL(nullptr),
        [&] { return LocalAlloc_body(flags, bytes); }, flags, (long long)bytes);
}

static HLOCAL LocalFree_body(HLOCAL block) {
    std::free(block);
    return nullptr;
}

HLOCAL LocalFree(HLOCAL block) noexcept {
    return vxp::trace::enter("LocalFree", HLOCAL(block), [&] { return LocalFree_body(block); });
}

namespace {

constexpr SIZE_T kLargeBlock = SIZE_T(1) << 20;

struct KeptBlock {
    void *block = nullptr;
    SIZE_T capacity = 0;
    ~KeptBlock() { std::free(block); }
};
KeptBlock g_kept;

}  // namespace

static HGLOBAL GlobalAlloc_body(UINT flags, SIZE_T bytes) {
    if (g_kept.block && bytes <= g_kept.capacity && bytes >= g_kept.capacity / 2) {
        void *b = g_kept.block;
        g_kept.block = nullptr;
        if (flags & GMEM_ZEROINIT) std::memset(b, 0, bytes);
        return b;
    }
    return allocate(flags, bytes);
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) noexcept {
    return vxp::trace::enter("GlobalAlloc", HGLOBAL(nullptr),
        [&] { return GlobalAlloc_body(flags, bytes); }, flags, (long long)bytes);
}

static HGLOBAL GlobalFree_body(HGLOBAL block) {
    if (!block) return nullptr;
    SIZE_T capacity = malloc_usable_size(block);
    if (capacity >= kLargeBlock) {
        std::free(g_kept.block);
        g_kept.block = block;
        g_kept.capacity = capacity;
        return nullptr;
    }
    std::free(block);
    return nullptr;
}

HGLOBAL GlobalFree(HGLOBAL block) noexcept {
    return vxp::trace::enter("GlobalFree", HGLOBAL(block), [&] { return GlobalFree_body(block); });
}
