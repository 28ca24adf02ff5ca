// The sixteen binary mix modes (R2_BLACK 1 to R2_WHITE 16) on native pixel
// values: the pen's or brush's value P with the destination D.
#pragma once

#include <cstdint>

#include "vxp/gdi.h"

namespace vxp::raster {

inline uint32_t mix(int rop2, uint32_t p, uint32_t d) {
    switch (rop2) {
        case R2_BLACK: return 0;
        case R2_NOTMERGEPEN: return ~(p | d);
        case R2_MASKNOTPEN: return ~p & d;
        case R2_NOTCOPYPEN: return ~p;
        case R2_MASKPENNOT: return p & ~d;
        case R2_NOT: return ~d;
        case R2_XORPEN: return p ^ d;
        case R2_NOTMASKPEN: return ~(p & d);
        case R2_MASKPEN: return p & d;
        case R2_NOTXORPEN: return ~(p ^ d);
        case R2_NOP: return d;
        case R2_MERGENOTPEN: return ~p | d;
        case R2_COPYPEN: return p;
        case R2_MERGEPENNOT: return p | ~d;
        case R2_MERGEPEN: return p | d;
        default: return ~uint32_t(0);  // R2_WHITE
    }
}

}  // namespace vxp::raster
