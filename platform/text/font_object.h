// The logical font a device context draws text with.
#pragma once

#include "gdi/objects.h"
#include "vxp/gdi_text.h"

namespace vxp::text {

using gdi::Font;

// The logical font selected into a device context (the stock system font
// when none is).
const LOGFONTA &selected_logfont(const gdi::DeviceContext &dc);

}  // namespace vxp::text
