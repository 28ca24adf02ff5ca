// The Windows metafile converter's parts: the writer of enhanced records,
// the bounds the drawing covers, and the converter, whose record families
// are spread over wmf_convert.cpp, wmf_bitmaps.cpp and wmf_regions.cpp.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "gdi/transform.h"
#include "codecs/byte_reader.h"
#include "region/region.h"
#include "vxp/gdi.h"
#include "vxp/gdi_text.h"

namespace vxp::metafile::wmf {

constexpr LONG kDevW = 1024, kDevH = 768, kMmW = 271, kMmH = 203;

class Writer {
public:
    std::vector<uint8_t> out;
    void begin(uint32_t type) {
        start_ = out.size();
        u32(type);
        u32(0);
    }
    void end() {
        while ((out.size() - start_) % 4) out.push_back(0);
        uint32_t size = uint32_t(out.size() - start_);
        std::memcpy(out.data() + start_ + 4, &size, 4);
        ++records;
    }
    void u32(uint32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u16(uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    void u8(uint8_t v) { out.push_back(v); }
    void simple(uint32_t type, std::initializer_list<int32_t> values) {
        begin(type);
        for (int32_t v : values) i32(v);
        end();
    }
    uint32_t records = 0;

private:
    size_t start_ = 0;
};

struct Bounds {
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    void add(double x0, double y0, double x1, double y1) {
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        if (!any) {
            l = x0, t = y0, r = x1, b = y1, any = true;
            return;
        }
        l = std::min(l, x0), t = std::min(t, y0), r = std::max(r, x1), b = std::max(b, y1);
    }
};

class Converter {
public:
    Converter(const uint8_t *data, size_t size) : in_(data, size) {
        xf_.device_px = SIZE{kDevW, kDevH};
        xf_.device_mm = SIZE{kMmW, kMmH};
        xf_.set_map_mode(MM_ANISOTROPIC);
        xf_.viewport_ext = SIZE{kDevW, kDevH};
        xf_.update();
    }
    std::vector<uint8_t> run();

private:
    using Handler = bool (Converter::*)(uint16_t fn, codecs::ByteReader &r, size_t words);
    struct RecordKind {
        uint16_t fn;
        uint16_t min_params;
        Handler handler;
    };
    static const RecordKind *kind_of(uint16_t fn);
    bool record(uint16_t fn, codecs::ByteReader &r, size_t words);
    bool core_record(uint16_t fn, codecs::ByteReader &r, size_t words);
    // The bitmap records (wmf_bitmaps.cpp) and the region, palette and
    // flood-fill records (wmf_regions.cpp); false for a malformed record.
    bool bitmap_record(uint16_t fn, codecs::ByteReader &r, size_t words);
    bool region_record(uint16_t fn, codecs::ByteReader &r, size_t words);
    // An EMR_STRETCHDIBITS of the packed DIB in [dib, dib + size) of `r`.
    void stretch_dib(codecs::ByteReader &r, size_t dib, size_t size, uint16_t usage, uint32_t rop, int x, int y, int cx, int cy,
                     int xs, int ys, int cxs, int cys);
    void region_out(const region::Region &area);
    int new_slot();
    void free_slot(uint32_t slot);
    int32_t p(codecs::ByteReader &r, size_t i) { return r.i16_at(6 + i * 2); }  // i-th parameter word
    void cover(double x0, double y0, double x1, double y1, bool box);
    void cover_points(const std::vector<POINT> &pts);

    codecs::ByteReader in_;
    Writer w_;
    gdi::Transform xf_;
    std::vector<gdi::Transform> saved_;
    Bounds bounds_;
    std::vector<bool> slots_;
    // The pixels a line of text covers: its cell, measured with the font the
    // line will be drawn in.
    void cover_text(int x, int y, const uint8_t *text, int count, const int16_t *dx);
    // The selected font (the default one until a font is selected) and each
    // slot's; lfFaceName[0] == 1 marks a slot that holds no font.
    LOGFONTA font_{};
    std::vector<LOGFONTA> fonts_;
    // Which slots hold pens, which of those are null pens, and whether the
    // selected pen is one.
    std::vector<bool> pens_, null_pens_;
    bool null_pen_ = false;
    UINT text_align_ = 0;
    UINT max_slot_ = 0;
    // Each slot's region, in reference pixels: the enhanced records carry
    // the region itself, not a handle. Null where a slot holds none.
    std::vector<std::unique_ptr<region::Region>> regions_;
    int selected_palette_ = -1;  // the slot, -1 for the default palette
};

// Where a packed DIB's colour table ends, from its header: 0 when the
// header is not one the bitmap reader knows or lies past the record.
uint32_t dib_colors_end(codecs::ByteReader &r, size_t dib, uint16_t usage);

}  // namespace vxp::metafile::wmf
