// ANSI string calls. Bytes compare as unsigned; the case-blind comparison
// folds ASCII letters only.
#include <cstring>

#include "vxp/kernel.h"

int lstrlenA(LPCSTR s) { return s ? int(std::strlen(s)) : 0; }

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    std::strcpy(dst, src ? src : "");
    return dst;
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max_count) {
    if (!dst || max_count <= 0) return dst;
    int i = 0;
    if (src)
        for (; i < max_count - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

namespace {
int fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

int compare(LPCSTR a, LPCSTR b, bool blind) {
    const auto *p = reinterpret_cast<const unsigned char *>(a ? a : "");
    const auto *q = reinterpret_cast<const unsigned char *>(b ? b : "");
    for (;; ++p, ++q) {
        int x = blind ? fold(*p) : *p, y = blind ? fold(*q) : *q;
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}
}  // namespace

int lstrcmpA(LPCSTR a, LPCSTR b) { return compare(a, b, false); }
int lstrcmpiA(LPCSTR a, LPCSTR b) { return compare(a, b, true); }
