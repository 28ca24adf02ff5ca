// 32-bit integer arithmetic that wraps as the machine's does, for host
// coordinates at the ends of the range: a sum, difference or product past
// them gives a value far beyond any canvas, never undefined behaviour.
#pragma once

#include <cstdint>

namespace vartelix::wrapping {

inline int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

}  // namespace vartelix::wrapping
