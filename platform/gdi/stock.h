// Stock objects: made on first use, shared by every device context, never deleted.
#pragma once

#include "vxp/types.h"

namespace vxp::gdi {

HGDIOBJ stock_object(int index);  // 0 for an index with no stock object
// The one-pixel monochrome bitmap every new memory device context holds.
HBITMAP default_bitmap();

}  // namespace vxp::gdi
