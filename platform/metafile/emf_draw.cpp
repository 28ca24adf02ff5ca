// The drawing, text and bitmap records of enhanced metafile playback. Each
// record's points are read inside the record (a count that reaches past it
// makes the record malformed) and handed to the context's own calls.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/shape_paint.h"
#include "metafile/emf_player.h"
#include "metafile/emf_records.h"
#include "vxp/gdi.h"
#include "vxp/gdi_path.h"
#include "vxp/gdi_shapes.h"
#include "vxp/gdi_text.h"

namespace vxp::metafile {
namespace {

// `count` points from `off`, 32-bit or 16-bit pairs.
bool read_points(codecs::ByteReader &r, size_t off, uint64_t count, bool small, std::vector<POINT> &out) {
    const uint64_t step = small ? 4 : 8;
    if (count > r.size() || !r.need(off, size_t(count * step))) return false;
    out.resize(size_t(count));
    for (size_t i = 0; i < out.size(); ++i) {
        size_t p = off + i * size_t(step);
        out[i] = small ? POINT{r.i16_at(p), r.i16_at(p + 2)} : POINT{r.i32_at(p), r.i32_at(p + 4)};
    }
    return true;
}

// Works as a range test because the 16-bit poly records are numbered without gaps from
// POLYBEZIER16 to POLYDRAW16.
bool is_small(uint32_t type) { return type >= emr::POLYBEZIER16 && type <= emr::POLYDRAW16; }

}  // namespace

bool EmfPlayer::draw_record(uint32_t type, codecs::ByteReader &r) {
    static thread_local std::vector<POINT> pts;
    switch (type) {
        case emr::MOVETOEX: MoveToEx(dc_, r.i32_at(8), r.i32_at(12), nullptr); return true;
        case emr::LINETO: LineTo(dc_, r.i32_at(8), r.i32_at(12)); return true;
        case emr::SETPIXELV: SetPixelV(dc_, r.i32_at(8), r.i32_at(12), r.u32_at(16) & 0xFFFFFF); return true;
        case emr::POLYBEZIER: case emr::POLYGON: case emr::POLYLINE: case emr::POLYBEZIERTO:
        case emr::POLYLINETO: case emr::POLYBEZIER16: case emr::POLYGON16: case emr::POLYLINE16:
        case emr::POLYBEZIERTO16: case emr::POLYLINETO16: {
            const uint32_t count = r.u32_at(24);
            if (!read_points(r, 28, count, is_small(type), pts)) return false;
            if (pts.empty()) return true;
            const POINT *p = pts.data();
            switch (type) {
                case emr::POLYBEZIER: case emr::POLYBEZIER16: PolyBezier(dc_, p, count); break;
                case emr::POLYGON: case emr::POLYGON16: Polygon(dc_, p, int(count)); break;
                case emr::POLYLINE: case emr::POLYLINE16: Polyline(dc_, p, int(count)); break;
                case emr::POLYBEZIERTO: case emr::POLYBEZIERTO16: PolyBezierTo(dc_, p, count); break;
                default: PolylineTo(dc_, p, count); break;
            }
            return true;
        }
        case emr::POLYPOLYLINE: case emr::POLYPOLYGON: case emr::POLYPOLYLINE16: case emr::POLYPOLYGON16: {
            const uint32_t figures = r.u32_at(24), total = r.u32_at(28);
            if (!r.ok() || figures > r.size() / 4 || !r.need(32, size_t(figures) * 4)) return false;
            std::vector<DWORD> counts(figures);
            uint64_t sum = 0;
            for (uint32_t i = 0; i < figures; ++i) sum += counts[i] = r.u32_at(32 + size_t(i) * 4);
            if (sum != total) return false;
            if (!read_points(r, 32 + size_t(figures) * 4, total, is_small(type), pts)) return false;
            if (figures == 0) return true;
            if (type == emr::POLYPOLYLINE || type == emr::POLYPOLYLINE16) {
                PolyPolyline(dc_, pts.data(), counts.data(), figures);
            } else {
                std::vector<INT> c(counts.begin(), counts.end());
                PolyPolygon(dc_, pts.data(), c.data(), int(figures));
            }
            return true;
        }
        case emr::POLYDRAW: case emr::POLYDRAW16: {
            const uint32_t count = r.u32_at(24);
            const size_t types_at = 28 + size_t(count) * (type == emr::POLYDRAW16 ? 4 : 8);
            if (!read_points(r, 28, count, type == emr::POLYDRAW16, pts) || !r.need(types_at, count)) return false;
            PolyDraw(dc_, pts.data(), r.bytes_at(types_at, count), int(count));
            return true;
        }
        case emr::RECTANGLE: Rectangle(dc_, r.i32_at(8), r.i32_at(12), r.i32_at(16), r.i32_at(20)); return true;
        case emr::ELLIPSE: Ellipse(dc_, r.i32_at(8), r.i32_at(12), r.i32_at(16), r.i32_at(20)); return true;
        case emr::ROUNDRECT:
            RoundRect(dc_, r.i32_at(8), r.i32_at(12), r.i32_at(16), r.i32_at(20), r.i32_at(24), r.i32_at(28));
            return true;
        case emr::ARC: case emr::CHORD: case emr::PIE: case emr::ARCTO: {
            int v[8];
            for (int i = 0; i < 8; ++i) v[i] = r.i32_at(8 + size_t(i) * 4);
            if (!r.ok()) return false;
            auto call = type == emr::ARC ? Arc : type == emr::CHORD ? Chord : type == emr::PIE ? Pie : ArcTo;
            call(dc_, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            return true;
        }
        case emr::ANGLEARC:
            AngleArc(dc_, r.i32_at(8), r.i32_at(12), r.u32_at(16), r.f32_at(20), r.f32_at(24));
            return true;
        case emr::BEGINPATH: BeginPath(dc_); return true;
        case emr::ENDPATH: EndPath(dc_); return true;
        case emr::CLOSEFIGURE: CloseFigure(dc_); return true;
        case emr::ABORTPATH: AbortPath(dc_); return true;
        case emr::FILLPATH: FillPath(dc_); return true;
        case emr::STROKEPATH: StrokePath(dc_); return true;
        case emr::STROKEANDFILLPATH: StrokeAndFillPath(dc_); return true;
        case emr::FILLRGN: case emr::PAINTRGN: {
            const bool own = type == emr::FILLRGN;
            const uint32_t size = r.u32_at(24);
            HGDIOBJ brush = own ? object_at(r.u32_at(28)) : GetCurrentObject(dc_, OBJ_BRUSH);
            region::Region area;
            if (!r.ok() || !region_data(r, own ? 32 : 28, size, area)) return false;
            if (brush) fill_device_rect(area, brush);
            return true;
        }
        default: return true;
    }
}

// The rectangles come from region_data() already in device units, so the path is built from them
// directly and the current mapping is not applied a second time.
void EmfPlayer::fill_device_rect(const region::Region &area, HBRUSH brush) {
    HGDIOBJ old = SelectObject(dc_, brush);
    // The brush could not be selected. Nothing has been changed yet, so there is nothing to put
    // back.
    if (!old) return;
    path::Path shape;
    shape.begin();
    for (const RECT &rc : area.rects()) {
        POINT a{rc.left, rc.top}, b{rc.right, rc.top}, c{rc.right, rc.bottom}, e{rc.left, rc.bottom};
        shape.move_to(a);
        shape.line_to(a, b);
        shape.line_to(b, c);
        shape.line_to(c, e);
        shape.close_figure();
    }
    shape.end();
    const int mode = d_.fill_mode;
    // All the rectangles are traced in the same direction, so under WINDING they add up and none
    // cancels another. The picture's own fill mode is put back afterwards for its later polygons.
    d_.fill_mode = WINDING;
    draw::fill_and_stroke(d_, shape, true, false);
    d_.fill_mode = mode;
    SelectObject(dc_, old);
}

void EmfPlayer::draw_text(int32_t x, int32_t y, uint32_t options, const RECT *rect,
                          const std::vector<uint16_t> &text, const std::vector<int32_t> &dx) {
    // Glyphs many times the size of the whole surface show as a blot of one
    // glyph's inside, and rendering them costs seconds: such text is left
    // out (its opaque box is not).
    bool huge = false;
    if (gdi::Font *font = gdi::get<gdi::Font>(d_.font); font && d_.surface()) {
        const double cell = std::fabs(d_.xf.scale_height(double(font->lf.lfHeight)));
        const double side = std::max(d_.surface()->width(), d_.surface()->height());
        huge = cell > std::max(1024.0, 4 * side);
    }
    // The background mode applies as to any text: OPAQUE fills the text's
    // cells with the background colour.
    const bool spaced = dx.size() >= text.size();
    ExtTextOutW(dc_, x, y, options & (ETO_OPAQUE | ETO_CLIPPED), rect, text.data(), huge ? 0 : UINT(text.size()),
                spaced ? dx.data() : nullptr);
}

bool EmfPlayer::text_record(uint32_t type, codecs::ByteReader &r) {
    static thread_local std::vector<uint16_t> text;
    static thread_local std::vector<int32_t> dx;
    text.clear();
    dx.clear();
    switch (type) {
        case emr::EXTTEXTOUTA:
        case emr::EXTTEXTOUTW: {
            const int32_t x = r.i32_at(36), y = r.i32_at(40);
            const uint32_t count = r.u32_at(44), off = r.u32_at(48), options = r.u32_at(52), off_dx = r.u32_at(72);
            const RECT rect{r.i32_at(56), r.i32_at(60), r.i32_at(64), r.i32_at(68)};
            if (!r.ok()) return false;
            const bool wide = type == emr::EXTTEXTOUTW;
            if (count > r.size() || !r.need(off, size_t(count) * (wide ? 2 : 1))) return false;
            for (uint32_t i = 0; i < count; ++i) text.push_back(wide ? r.u16_at(off + i * 2) : r.u8_at(off + i));
            if (off_dx != 0) {
                if (!r.need(off_dx, size_t(count) * 4)) return false;
                for (uint32_t i = 0; i < count; ++i) dx.push_back(r.i32_at(off_dx + i * 4));
            }
            // With no characters an opaque record still fills its rectangle
            // with the background colour: programs paint boxes and whole
            // gradients so.
            if (count > 0 || (options & kEtoOpaque)) draw_text(x, y, options, &rect, text, dx);
            return true;
        }
        case emr::SMALLTEXTOUT: {
            const int32_t x = r.i32_at(8), y = r.i32_at(12);
            const uint32_t count = r.u32_at(16), options = r.u32_at(20);
            if (!r.ok()) return false;
            size_t off = 36;
            RECT rect{};
            const bool has_rect = !(options & kEtoNoRect);
            if (has_rect) {
                rect = RECT{r.i32_at(36), r.i32_at(40), r.i32_at(44), r.i32_at(48)};
                off += 16;
            }
            const bool small = options & kEtoSmallChars;
            if (count > r.size() || !r.need(off, size_t(count) * (small ? 1 : 2))) return false;
            for (uint32_t i = 0; i < count; ++i) text.push_back(small ? r.u8_at(off + i) : r.u16_at(off + i * 2));
            // The record's rectangle is its clip: text outside it (all of
            // it, for an empty one) is not drawn, whatever the options say.
            if (count > 0) draw_text(x, y, has_rect ? options | kEtoClipped : options, has_rect ? &rect : nullptr, text, dx);
            return true;
        }
        default: return true;
    }
}

namespace {

// The mix mode that does what a raster operation without a source does to
// the brush and the destination, or 0 when the operation reads a source.
// The operation's index byte has bit P * 4 + S * 2 + D for each input; a
// mix mode's code (mode - 1) has bit P * 2 + D.
int mix_of_operation(uint32_t rop) {
    const uint32_t index = (rop >> 16) & 0xFF;
    int code = 0;
    for (int p = 0; p < 2; ++p)
        for (int dst = 0; dst < 2; ++dst) {
            // For PATCOPY the index is 0xF0: each pair of bits that differ only in the source
            // agrees, the code comes to 12 and the mode to 13, R2_COPYPEN. For SRCCOPY, 0xCC, bit
            // 0 is clear and bit 2 set, so the source matters and the answer is 0.
            const uint32_t without = (index >> (p * 4 + dst)) & 1, with = (index >> (p * 4 + 2 + dst)) & 1;
            if (without != with) return 0;
            code |= int(without) << (p * 2 + dst);
        }
    // Modes run from 1 to 16, which leaves 0 free to mean that a source is needed.
    return code + 1;
}

}  // namespace

bool EmfPlayer::pattern_blt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop) {
    // Without a source bitmap the operation mixes the brush into the
    // destination box as a mix mode would.
    const int mix = mix_of_operation(rop);
    // The operation reads a source. False is returned before the context has been touched.
    if (mix == 0) return false;
    // Operations that ignore the brush (black, white, invert) paint even
    // where the context holds a null brush.
    const int code = mix - 1;
    // The low two bits are the results for a 0 brush bit, the high two for a 1. If they are equal
    // the brush has no say: inverting the destination gives code 5, binary 0101, with both halves
    // 01.
    const bool reads_brush = (code & 3) != ((code >> 2) & 3);
    HGDIOBJ brush = reads_brush ? GetCurrentObject(dc_, OBJ_BRUSH) : GetStockObject(BLACK_BRUSH);
    if (!brush) return true;
    // The far corners are added in 64 bits, since x + cx can overflow a 32-bit signed int.
    const POINT corners[4] = {{x, y}, {LONG(int64_t(x) + cx), y}, {LONG(int64_t(x) + cx), LONG(int64_t(y) + cy)},
                              {x, LONG(int64_t(y) + cy)}};
    HGDIOBJ old_brush = SelectObject(dc_, brush);
    path::Path shape;
    shape.begin();
    // Each corner is mapped on its own, so under a rotation or shear the box becomes the right
    // parallelogram instead of an upright rectangle.
    POINT at = d_.to_device(corners[0]);
    shape.move_to(at);
    for (int i = 1; i < 4; ++i) {
        POINT p = d_.to_device(corners[i]);
        shape.line_to(at, p);
        at = p;
    }
    shape.close_figure();
    shape.end();
    const int rop2 = d_.rop2;
    // The mix mode is lent to the context for this one fill. The picture's own mode must come
    // back, as later records draw with it.
    d_.rop2 = mix;
    draw::fill_and_stroke(d_, shape, true, false);
    d_.rop2 = rop2;
    SelectObject(dc_, old_brush);
    return true;
}

}  // namespace vxp::metafile
