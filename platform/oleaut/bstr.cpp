// Automation strings: a length prefix, the bytes, and two zero bytes, in one
// block from the C heap. The handle is the address of the data, so the block
// starts four bytes before it.
#include <cstdlib>
#include <cstring>

#include "trace/trace.h"
#include "vxp/oleaut.h"

static BSTR SysAllocStringByteLen_body(LPCSTR bytes, UINT length) {
    // The prefix is 32 bits, and the block must fit the prefix and the terminator.
    if (size_t(length) > size_t(0xFFFFFFFFu) - 6) return nullptr;
    auto *block = static_cast<unsigned char *>(std::malloc(size_t(length) + 6));
    if (!block) return nullptr;
    uint32_t n = length;
    std::memcpy(block, &n, 4);
    if (bytes) std::memcpy(block + 4, bytes, length);
    block[4 + size_t(length)] = 0;
    block[5 + size_t(length)] = 0;
    return reinterpret_cast<BSTR>(block + 4);
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) noexcept {
    return vxp::trace::enter("SysAllocStringByteLen", BSTR(nullptr),
        [&] { return SysAllocStringByteLen_body(bytes, length); }, (long long)length);
}

static void SysFreeString_body(BSTR string) {
    if (string) std::free(reinterpret_cast<unsigned char *>(string) - 4);
}

void SysFreeString(BSTR string) noexcept {
    vxp::trace::enter_void("SysFreeString", [&] { SysFreeString_body(string); });
}

static UINT SysStringByteLen_body(BSTR string) {
    if (!string) return 0;
    uint32_t n;
    std::memcpy(&n, reinterpret_cast<unsigned char *>(string) - 4, 4);
    return n;
}

UINT SysStringByteLen(BSTR string) noexcept {
    return vxp::trace::enter("SysStringByteLen", UINT(0),
        [&] { return SysStringByteLen_body(string); }, string);
}
