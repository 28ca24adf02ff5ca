// Bitmaps made from decoded pictures: what LoadImageA hands out for a BMP
// file, and what any other reader of device-independent bitmaps can use.
#pragma once

#include "codecs/image.h"
#include "vxp/types.h"

namespace vxp::gdi {

// A DIB section holding the picture's colours (the fourth byte dropped), that
// reports the file's depth; 0 when the table is full or memory runs out. The
// section takes the picture's pixels over.
HBITMAP make_dib_section(codecs::Image &&image);

}  // namespace vxp::gdi
