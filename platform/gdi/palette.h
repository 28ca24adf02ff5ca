// The logical palette behind an HPALETTE.
#pragma once

#include <vector>

#include "gdi/object_table.h"
#include "vxp/gdi_palette.h"

namespace vxp::gdi {

struct Palette : Object {
    static constexpr Kind kKind = Kind::Palette;
    explicit Palette(std::vector<PALETTEENTRY> e) : Object(kKind), entries(std::move(e)) {}
    std::vector<PALETTEENTRY> entries;
};

// The largest palette CreatePalette and ResizePalette make.
constexpr UINT kMaxPaletteEntries = 1024;

// The palette selected into a context: the stock default one when none is,
// or when the one selected has been deleted.
const Palette &selected_palette(HPALETTE selected);

}  // namespace vxp::gdi
