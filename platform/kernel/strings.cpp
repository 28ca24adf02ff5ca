// ANSI string calls. lstrcmpiA compares bytes as unsigned, folding ASCII
// letters only. lstrcmpA is the locale-aware comparison of the original
// platform's word sort, for the characters of ASCII: first by letters
// regardless of case, with hyphens and apostrophes left out, punctuation
// and spaces before digits and digits before letters; then, where that
// finds no difference, a lower-case letter before its capital; then fewer
// hyphens and apostrophes before more; last the plain bytes. Bytes above 0x7F come
// after the letters, by value.
#include <cstring>

#include "trace/trace.h"
#include "vxp/kernel.h"

int lstrlenA(LPCSTR s) noexcept {
    return vxp::trace::enter("lstrlenA", 0, [&] { return s ? int(std::strlen(s)) : 0; });
}

static LPSTR lstrcpyA_body(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    std::strcpy(dst, src ? src : "");
    return dst;
}

LPSTR lstrcpyA(LPSTR dst, LPCSTR src) noexcept {
    return vxp::trace::enter("lstrcpyA", LPSTR(nullptr), [&] { return lstrcpyA_body(dst, src); }, dst, src);
}

static LPSTR lstrcpynA_body(LPSTR dst, LPCSTR src, int max_count) {
    if (!dst || max_count <= 0) return dst;
    int i = 0;
    if (src)
        for (; i < max_count - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max_count) noexcept {
    return vxp::trace::enter("lstrcpynA", LPSTR(nullptr),
        [&] { return lstrcpynA_body(dst, src, max_count); }, dst, src, max_count);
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

namespace {
bool ignored(unsigned char c) { return c == '-' || c == '\''; }
// Primary weight: class, then the value within the class.
int primary(unsigned char c) {
    if (c >= 'a' && c <= 'z') return 0x300 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 0x300 + (c - 'A');
    if (c >= '0' && c <= '9') return 0x200 + c;
    if (c >= 0x80) return 0x400 + c;
    return 0x100 + c;
}
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

int word_sort(const unsigned char *p, const unsigned char *q) {
    // Primary: the characters that are not ignored.
    const unsigned char *x = p, *y = q;
    for (;;) {
        while (*x && ignored(*x)) ++x;
        while (*y && ignored(*y)) ++y;
        if (!*x || !*y) {
            if (*x || *y) return *x ? 1 : -1;
            break;
        }
        if (int d = primary(*x) - primary(*y)) return sign(d);
        ++x, ++y;
    }
    // Case: lower before upper at the first letter that differs in case.
    x = p, y = q;
    for (;;) {
        while (*x && ignored(*x)) ++x;
        while (*y && ignored(*y)) ++y;
        if (!*x || !*y) break;
        bool lx = *x >= 'a' && *x <= 'z', ly = *y >= 'a' && *y <= 'z';
        if (*x != *y && lx != ly) return lx ? -1 : 1;
        ++x, ++y;
    }
    // Then the string with fewer hyphens and apostrophes, then the bytes.
    int np = 0, nq = 0;
    for (x = p; *x; ++x) np += ignored(*x);
    for (y = q; *y; ++y) nq += ignored(*y);
    if (np != nq) return np < nq ? -1 : 1;
    for (;; ++p, ++q) {
        if (*p != *q) return *p < *q ? -1 : 1;
        if (!*p) return 0;
    }
}
}  // namespace

static int lstrcmpA_body(LPCSTR a, LPCSTR b) {
    const auto *p = reinterpret_cast<const unsigned char *>(a ? a : "");
    const auto *q = reinterpret_cast<const unsigned char *>(b ? b : "");
    // A common start weighs the same at every level, so only the rest counts.
    while (*p && *p == *q) ++p, ++q;
    if (!*p && !*q) return 0;
    return word_sort(p, q);
}

int lstrcmpA(LPCSTR a, LPCSTR b) noexcept {
    return vxp::trace::enter("lstrcmpA", int(0), [&] { return lstrcmpA_body(a, b); }, a, b);
}
int lstrcmpiA(LPCSTR a, LPCSTR b) noexcept {
    return vxp::trace::enter("lstrcmpiA", 0, [&] { return compare(a, b, true); });
}
