// The sixteen binary mix modes (R2_BLACK 1 to R2_WHITE 16) on native pixel
// values: the pen's or brush's value P with the destination D.
#pragma once

#include <cstdint>

namespace vxp::raster {

inline uint32_t mix(int rop2, uint32_t p, uint32_t d) {
    switch (rop2) {
        case 1: return 0;
        case 2: return ~(p | d);
        case 3: return ~p & d;
        case 4: return ~p;
        case 5: return p & ~d;
        case 6: return ~d;
        case 7: return p ^ d;
        case 8: return ~(p & d);
        case 9: return p & d;
        case 10: return ~(p ^ d);
        case 11: return d;
        case 12: return ~p | d;
        case 13: return p;
        case 14: return p | ~d;
        case 15: return p | d;
        default: return ~uint32_t(0);
    }
}

}  // namespace vxp::raster
