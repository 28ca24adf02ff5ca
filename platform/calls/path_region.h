// A context's finished path as a region: what SelectClipPath and
// PathToRegion use, so a path clips exactly the pixels FillPath would paint.
#pragma once

#include "gdi/objects.h"
#include "region/region.h"

namespace vxp::calls {

// The interior of the context's finished path by its fill mode, cut to the
// context's bitmap.
region::Region path_region(const gdi::DeviceContext &dc);

}  // namespace vxp::calls
