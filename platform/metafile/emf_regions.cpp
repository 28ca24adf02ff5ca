// Region records beside FILLRGN and PAINTRGN (emf_draw.cpp): framing and
// inverting a region, flood fills, the meta region, and reshaping the path.
// Region data is in the reference device's pixels, as the clip records'.
#include <algorithm>
#include <cmath>

#include "calls/region_paint.h"
#include "metafile/emf_player.h"
#include "metafile/emf_records.h"
#include "vxp/gdi.h"
#include "vxp/gdi_path.h"
#include "vxp/gdi_shapes.h"

namespace vxp::metafile {

bool EmfPlayer::region_record(uint32_t type, codecs::ByteReader &r) {
    switch (type) {
        case emr::FRAMERGN: {
            const uint32_t size = r.u32_at(24);
            HGDIOBJ brush = object_at(r.u32_at(28));
            const int32_t w = r.i32_at(32), h = r.i32_at(36);
            region::Region area;
            if (!r.ok() || !region_data(r, 40, size, area)) return false;
            // The frame's width and height are logical: a pixel at least.
            const double dw = std::fabs(d_.xf.scale_length(double(w))), dh = std::fabs(d_.xf.scale_height(double(h)));
            const int pw = int(std::clamp(std::floor(dw + 0.5), 1.0, 1e6)), ph = int(std::clamp(std::floor(dh + 0.5), 1.0, 1e6));
            if (brush) fill_device_rect(calls::region_frame(area, pw, ph), brush);
            return true;
        }
        case emr::INVERTRGN: {
            const uint32_t size = r.u32_at(24);
            region::Region area;
            if (!r.ok() || !region_data(r, 28, size, area)) return false;
            calls::invert_region(d_, area);
            return true;
        }
        case emr::EXTFLOODFILL: {
            const int32_t x = r.i32_at(8), y = r.i32_at(12);
            const COLORREF color = r.u32_at(16);
            const uint32_t mode = r.u32_at(20);
            if (!r.ok()) return false;
            ExtFloodFill(dc_, x, y, resolve_color(color), mode);
            return true;
        }
        case emr::SETMETARGN:
            // The clip so far becomes the bound of every later clip; the
            // region the picture clips to is the same, so no pixel changes.
            if (d_.clip) base_clip_ = std::make_unique<region::Region>(*d_.clip);
            return true;
        case emr::FLATTENPATH: FlattenPath(dc_); return true;
        case emr::WIDENPATH: WidenPath(dc_); return true;
        default: return true;
    }
}

}  // namespace vxp::metafile
