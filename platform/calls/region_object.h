// A region behind an HRGN handle.
#pragma once

#include "gdi/object_table.h"
#include "region/region.h"

namespace vxp::calls {

struct RegionObject : gdi::Object {
    static constexpr gdi::Kind kKind = gdi::Kind::Region;
    explicit RegionObject(region::Region r) : Object(kKind), region(std::move(r)) {}
    region::Region region;
};

}  // namespace vxp::calls
