// Nearest-pixel stretching by index tables.
//
// Every stretch picks one source pixel for each destination pixel, by a
// rule of its own along each axis. The rule is worked out once per column
// and kept in a table; a destination row is then the source row gathered
// through that table and converted to the destination's format in one pass,
// with no per-pixel arithmetic beyond the look-up.
#pragma once

#include <cstdint>

#include "raster/pixel_format.h"

namespace vxp::raster {

// out[i] = src[index[i]] for i in [0, n): one row of plain values.
void gather_row(const uint32_t *src, const int32_t *index, int n, uint32_t *out);

// Colours 0x00RRGGBB (the top byte ignored) as native values of `f`,
// exactly as PixelFormat::from_color gives them one by one.
void colors_to_native(const uint32_t *colors, int n, uint32_t *out, const PixelFormat &f);

// The two above in one pass: out[i] is the native value of the colour
// src[index[i]].
void stretch_row(const uint32_t *src, const int32_t *index, int n, uint32_t *out, const PixelFormat &f);

}  // namespace vxp::raster
