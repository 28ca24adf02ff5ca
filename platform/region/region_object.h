// A region behind an HRGN handle.
#pragma once

#include "gdi/object_table.h"
#include "region/region.h"

namespace vxp::region {

struct RegionObject : gdi::Object {
    static constexpr gdi::Kind kKind = gdi::Kind::Region;
    explicit RegionObject(Region r) : Object(kKind), region(std::move(r)) {}
    Region region;
};

}  // namespace vxp::region
