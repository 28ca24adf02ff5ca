// The simulated display: only its pixel format matters to the platform.
#pragma once

namespace vxp::display {

int bits_per_pixel();
bool set_bits_per_pixel(int bits);

}  // namespace vxp::display
