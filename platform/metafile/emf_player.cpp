// The frame, the record loop, objects, state and clipping of enhanced
// metafile playback. Drawing, text and bitmap records are in emf_draw.cpp.
#include "metafile/emf_player.h"

#include "calls/region_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "metafile/emf_records.h"
#include "metafile/metafile_objects.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/gdi_path.h"
#include "vxp/gdi_shapes.h"
#include "vxp/gdi_text.h"
#include "vxp/metafile.h"

namespace vxp::metafile {

// Keeps references, so the context and the bytes must outlive the player. `dc` and `d` have to
// name the same context: the record handlers call GDI through `dc_` but also read and write `d_`
// directly, for the clip, the transform and the saved states.
EmfPlayer::EmfPlayer(HDC dc, gdi::DeviceContext &d, const std::vector<uint8_t> &bytes)
    : dc_(dc), d_(d), bytes_(bytes) {}

// Deletes no GDI objects; play has emptied table_ and orphans_ by the time it returns.
EmfPlayer::~EmfPlayer() = default;

namespace {

// Zero and negative sizes both take the fallback, which keeps the millimetre sizes usable as
// divisors in play.
double positive_or(double v, double fallback) { return v > 0 ? v : fallback; }

// Text and font records whose counts or structures do not fit inside them
// are passed over and playing goes on after them, as the reference pictures
// of damaged files show (a font record cut to its handle, a text record
// whose character count has its top bit set); other malformed records end
// the picture.
bool skipped_when_malformed(uint32_t type) {
    return type == emr::EXTTEXTOUTA || type == emr::EXTTEXTOUTW || type == emr::EXTCREATEFONTINDIRECTW;
}

}  // namespace

// Sets up the mapping, walks the records until one ends the picture, then undoes everything but
// the pixels. There is no return between a successful SaveDC and the RestoreDC at the end, and
// none should be added: it would leave the context changed and the picture's objects alive.
void EmfPlayer::play(const RECT &box) {
    Bytes head(bytes_.data(), bytes_.size());
    const RECT frame{head.i32(24), head.i32(28), head.i32(32), head.i32(36)};
    const uint32_t handles = head.u16(56);  // nHandles; 52 holds nRecords
    // Reference device size in pixels, then in millimetres. With the fallbacks a frame edge at
    // 27100 (271 mm) lands on 27100 * 1024 / (271 * 100) = pixel 1024.
    const double dev_w = positive_or(head.i32(72), 1024), dev_h = positive_or(head.i32(76), 768);
    const double mm_w = positive_or(head.i32(80), 271), mm_h = positive_or(head.i32(84), 203);

    // The level is kept for two uses: the final RestoreDC, and the floor below which a RESTOREDC
    // record may not go.
    level_ = SaveDC(dc_);
    if (level_ == 0) return;
    // A copy, because the records change d_.clip itself. It stays null when the context had no
    // clip, and after_clip_change then has nothing to enforce.
    if (d_.clip) base_clip_ = std::make_unique<region::Region>(*d_.clip);

    // The frame in reference pixels, mapped onto the box.
    const double fx0 = frame.left * dev_w / (mm_w * 100), fx1 = frame.right * dev_w / (mm_w * 100);
    const double fy0 = frame.top * dev_h / (mm_h * 100), fy1 = frame.bottom * dev_h / (mm_h * 100);
    gdi::Matrix base;
    // A frame 1024 pixels wide on a box 512 wide gives a scale of 0.5. A frame without width gives
    // 0 rather than a division by zero, and every x then falls on box.left; the height works the
    // same way.
    base.m11 = fx1 != fx0 ? (double(box.right) - box.left) / (fx1 - fx0) : 0;
    base.m22 = fy1 != fy0 ? (double(box.bottom) - box.top) / (fy1 - fy0) : 0;
    base.dx = box.left - fx0 * base.m11;
    base.dy = box.top - fy0 * base.m22;
    gdi::Transform &xf = d_.xf;
    // The caller's own mapping is dropped first, so that only the base matrix and what the records
    // set take part. Advanced mode is what lets the world transform records take effect.
    xf = gdi::Transform{};
    xf.base = base;
    xf.graphics_mode = GM_ADVANCED;
    xf.update();
    d_.position = POINT{0, 0};
    // At least one slot even for a count of 0, since slot 0 is reserved. Slots start empty, so
    // selecting one that was never filled does nothing.
    table_.assign(std::max<uint32_t>(handles, 1), 0);

    size_t off = 0;
    try {
        // Eight bytes are the least a record can have: its type and its size.
        while (off + 8 <= bytes_.size()) {
            Bytes at(bytes_.data() + off, bytes_.size() - off);
            const uint32_t type = at.u32(0), size = at.u32(4);
            // A size below 8 could leave `off` standing still and loop for ever. The subtraction
            // cannot wrap, as the loop condition keeps `off` within the bytes.
            if (size < 8 || size % 4 != 0 || size > bytes_.size() - off) break;
            if (type == emr::EOF_) break;
            // The reader covers this record alone, so the offsets in the handlers count from the
            // record's start (8 is the first field after type and size) and cannot reach into the
            // next record.
            Bytes r(bytes_.data() + off, size);
            // r.bad() is tested even after a handler returned true, because many handlers read and
            // act without checking the reader themselves.
            if ((!record(type, r) || r.bad()) && !skipped_when_malformed(type)) break;
            off += size;
        }
    } catch (const std::bad_alloc &) {
        // Out of memory the picture ends here, as at a record that cannot
        // be read, and the context and the objects are put right below.
    }

    // Back to the state before playing, then the picture's objects go: none
    // of them is selected any longer.
    RestoreDC(dc_, level_);
    // No handle is in both lists: one that could not be deleted moves to orphans_ as its slot is
    // overwritten or cleared. Each is therefore deleted once here.
    for (HGDIOBJ h : table_)
        if (h) DeleteObject(h);
    for (HGDIOBJ h : orphans_) DeleteObject(h);
    table_.clear();
    orphans_.clear();
}

// Every handler returns true for a type that is not its own, so a record passes along the chain
// until its handler takes it, and the first false stops both the chain and playback. A SETROP2
// record, for example, falls through object_record, acts in state_record and passes the rest
// untouched.
bool EmfPlayer::record(uint32_t type, Bytes &r) {
    switch (type) {
        case emr::HEADER:
        case emr::GDICOMMENT:
            return true;
        default: break;
    }
    return object_record(type, r) && state_record(type, r) && clip_record(type, r) &&
           draw_record(type, r) && text_record(type, r) && bitmap_record(type, r) && blit_record(type, r) &&
           gradient_record(type, r) && region_record(type, r) && palette_record(type, r) &&
           poly_text_record(type, r);
}

// Takes ownership of `object` in every case: it is stored, or deleted at once when the index
// cannot hold it. A null object just empties the slot.
void EmfPlayer::put(uint32_t index, HGDIOBJ object) {
    // Slot 0 is the metafile itself.
    if (index == 0 || index >= table_.size()) {
        if (object) DeleteObject(object);
        return;
    }
    // DeleteObject fails for an object still selected in a context. Such a handle waits in
    // orphans_ until play has restored the context.
    if (table_[index] && !DeleteObject(table_[index])) orphans_.push_back(table_[index]);
    table_[index] = object;
}

// The top bit marks a stock object: 0x80000005 gives GetStockObject(5). Other indices look in the
// table, and 0 comes back for an empty slot, one out of range, or slot 0, which put never fills.
HGDIOBJ EmfPlayer::object_at(uint32_t index) const {
    if (index & 0x80000000u) return GetStockObject(int(index & 0x7FFFFFFFu));
    return index < table_.size() ? table_[index] : 0;
}

namespace {

void copy_face(Bytes &r, size_t off, char *face) {
    // UTF-16 to this platform's ANSI (UTF-8), cut at the face name's size.
    size_t n = 0;
    for (int i = 0; i < 32; ++i) {
        uint32_t c = r.u16(off + size_t(i) * 2);
        if (c == 0) break;
        char buf[4];
        size_t len;
        // One to three bytes a unit: 0xE9 takes the second branch and becomes C3 A9.
        if (c < 0x80) buf[0] = char(c), len = 1;
        else if (c < 0x800) buf[0] = char(0xC0 | (c >> 6)), buf[1] = char(0x80 | (c & 0x3F)), len = 2;
        else buf[0] = char(0xE0 | (c >> 12)), buf[1] = char(0x80 | ((c >> 6) & 0x3F)), buf[2] = char(0x80 | (c & 0x3F)), len = 3;
        // Stops before a character that would not fit whole, so no sequence is cut in half, and
        // `>=` keeps a byte for the closing zero. With a size of 32, ten three-byte characters
        // fill 30 bytes and an eleventh ends the name.
        if (n + len >= size_t(LF_FACESIZE)) break;
        std::memcpy(face + n, buf, len);
        n += len;
    }
    face[n] = 0;
}

}  // namespace

bool EmfPlayer::object_record(uint32_t type, Bytes &r) {
    switch (type) {
        case emr::CREATEPEN: {
            uint32_t ih = r.u32(8);
            int style = r.i32(12), width = r.i32(16);
            COLORREF color = r.u32(24);
            if (r.bad()) return false;
            // The record's width is a point, of which only x is used; the y at offset 20 is passed
            // over. A negative width becomes 0, which CreatePen draws one pixel wide.
            put(ih, CreatePen(style & 0xFF, std::max(width, 0), resolve_color(color)));
            return true;
        }
        case emr::EXTCREATEPEN: {
            // The pen ExtCreatePen makes of the record's LOGPEN_EX: its
            // style, width, brush and user style lengths, and for a
            // pattern pen the DIB the record carries.
            const uint32_t ih = r.u32(8), off_bmi = r.u32(12), cb_bmi = r.u32(16), off_bits = r.u32(20),
                           cb_bits = r.u32(24), style = r.u32(28), width = r.u32(32), brush_style = r.u32(36),
                           color = r.u32(40), hatch = r.u32(44), entries = r.u32(48);
            if (r.bad() || !r.need(52, size_t(std::min<uint32_t>(entries, 1u << 20)) * 4)) return false;
            std::vector<DWORD> lengths(std::min<uint32_t>(entries, 16));
            for (size_t i = 0; i < lengths.size(); ++i) lengths[i] = r.u32(52 + i * 4);
            LOGBRUSH lb{brush_style, resolve_color(color), hatch};
            HBITMAP pattern = 0;
            if (brush_style == BS_DIBPATTERN || brush_style == BS_DIBPATTERNPT || brush_style == BS_PATTERN) {
                // For the DIB pattern styles the colour field is no colour but says how the DIB's
                // colour table is to be read, so it goes on unresolved. BS_PATTERN uses 0 instead.
                pattern = dib_bitmap(r, off_bmi, cb_bmi, off_bits, cb_bits, brush_style == BS_PATTERN ? 0 : color);
                lb = LOGBRUSH{BS_PATTERN, 0, uintptr_t(pattern)};
            }
            put(ih, ExtCreatePen(style, width, &lb, entries, lengths.data()));
            // The bitmap never enters table_, so nothing else would free it.
            if (pattern) DeleteObject(pattern);
            return true;
        }
        case emr::CREATEBRUSHINDIRECT: {
            uint32_t ih = r.u32(8), style = r.u32(12), color = r.u32(16), hatch = r.u32(20);
            if (r.bad()) return false;
            const LOGBRUSH lb{style, resolve_color(color), hatch};
            HBRUSH b = CreateBrushIndirect(&lb);
            if (!b) b = CreateSolidBrush(lb.lbColor);  // pattern styles without their bitmap
            put(ih, b);
            return true;
        }
        case emr::EXTCREATEFONTINDIRECTW: {
            uint32_t ih = r.u32(8);
            // A LOGFONTW is 92 bytes: 28 of numbers and flags, then 32 UTF-16 units of face name.
            // When it does not fit, the slot keeps what it held and playing goes on.
            if (!r.need(12, 92)) return false;
            LOGFONTA lf{};
            lf.lfHeight = r.i32(12);
            lf.lfWidth = r.i32(16);
            lf.lfEscapement = r.i32(20);
            lf.lfOrientation = r.i32(24);
            lf.lfWeight = r.i32(28);
            lf.lfItalic = r.u8(32);
            lf.lfUnderline = r.u8(33);
            lf.lfStrikeOut = r.u8(34);
            lf.lfCharSet = r.u8(35);
            // Offsets 36 to 38, the precisions and the quality, are not read; they stay 0, the
            // defaults, from the initialiser.
            lf.lfPitchAndFamily = r.u8(39);
            copy_face(r, 40, lf.lfFaceName);
            put(ih, CreateFontIndirectA(&lf));
            return true;
        }
        case emr::CREATEMONOBRUSH:
        case emr::CREATEDIBPATTERNBRUSHPT: {
            const uint32_t ih = r.u32(8), usage = r.u32(12), off_bmi = r.u32(16), cb_bmi = r.u32(20),
                           off_bits = r.u32(24), cb_bits = r.u32(28);
            if (r.bad()) return false;
            HBRUSH b = pattern_brush(r, off_bmi, cb_bmi, off_bits, cb_bits, type == emr::CREATEMONOBRUSH ? 0 : usage);
            // Tells two failures apart: reading outside the record ends the picture, while a DIB
            // that merely does not decode goes on to the null brush below.
            if (r.bad()) return false;
            if (!b) {
                // A DIB that does not decode leaves a brush that paints nothing.
                const LOGBRUSH none{BS_NULL, 0, 0};
                b = CreateBrushIndirect(&none);
            }
            put(ih, b);
            return true;
        }
        case emr::SELECTOBJECT: {
            HGDIOBJ h = object_at(r.u32(8));
            if (r.bad()) return false;
            if (h) SelectObject(dc_, h);
            return true;
        }
        case emr::DELETEOBJECT: {
            uint32_t ih = r.u32(8);
            if (r.bad()) return false;
            // Stock objects and slot 0 are ignored. A stock index has its top bit set and so lies
            // far beyond the table.
            if (ih != 0 && ih < table_.size() && table_[ih]) {
                if (!DeleteObject(table_[ih])) orphans_.push_back(table_[ih]);
                table_[ih] = 0;
            }
            return true;
        }
        default: return true;
    }
}

// Most cases pass what they read straight to the setter and leave a short record to the r.bad()
// test in play. The transforms and RESTOREDC check first, so a truncated record does not alter the
// mapping or the saved states.
bool EmfPlayer::state_record(uint32_t type, Bytes &r) {
    switch (type) {
        case emr::SETMAPMODE: SetMapMode(dc_, r.i32(8)); return true;
        case emr::SETWINDOWEXTEX: SetWindowExtEx(dc_, r.i32(8), r.i32(12), nullptr); return true;
        case emr::SETWINDOWORGEX: SetWindowOrgEx(dc_, r.i32(8), r.i32(12), nullptr); return true;
        case emr::SETVIEWPORTEXTEX: SetViewportExtEx(dc_, r.i32(8), r.i32(12), nullptr); return true;
        case emr::SETVIEWPORTORGEX: SetViewportOrgEx(dc_, r.i32(8), r.i32(12), nullptr); return true;
        case emr::SCALEVIEWPORTEXTEX:
            ScaleViewportExtEx(dc_, r.i32(8), r.i32(12), r.i32(16), r.i32(20), nullptr);
            return true;
        case emr::SCALEWINDOWEXTEX:
            ScaleWindowExtEx(dc_, r.i32(8), r.i32(12), r.i32(16), r.i32(20), nullptr);
            return true;
        case emr::SETWORLDTRANSFORM:
        case emr::MODIFYWORLDTRANSFORM: {
            XFORM x{r.f32(8), r.f32(12), r.f32(16), r.f32(20), r.f32(24), r.f32(28)};
            if (r.bad()) return false;
            if (type == emr::SETWORLDTRANSFORM) SetWorldTransform(dc_, &x);
            else ModifyWorldTransform(dc_, &x, r.u32(32));
            return true;
        }
        case emr::SETBKMODE: SetBkMode(dc_, r.i32(8)); return true;
        case emr::SETBKCOLOR: SetBkColor(dc_, resolve_color(r.u32(8))); return true;
        case emr::SETTEXTCOLOR: SetTextColor(dc_, resolve_color(r.u32(8))); return true;
        case emr::SETTEXTALIGN: SetTextAlign(dc_, r.u32(8)); return true;
        case emr::SETROP2: SetROP2(dc_, r.i32(8)); return true;
        case emr::SETPOLYFILLMODE: SetPolyFillMode(dc_, r.i32(8)); return true;
        case emr::SETARCDIRECTION: SetArcDirection(dc_, r.i32(8)); return true;
        case emr::SETSTRETCHBLTMODE: d_.stretch_mode = r.i32(8); return true;
        // Stored in the record as a whole number, not as float bits: 10 becomes 10.0f.
        case emr::SETMITERLIMIT: d_.miter_limit = float(r.u32(8)); return true;
        case emr::SAVEDC: SaveDC(dc_); return true;
        case emr::RESTOREDC: {
            int n = r.i32(8);
            if (r.bad()) return false;
            // Never back past the state playing began from.
            const int64_t depth = int64_t(d_.saved.size());
            // Relative counts run from the top of the stack, positive ones from the picture's own
            // first save. With level_ 1 and two saves by the picture, depth is 3: -1 gives 3, 1
            // gives 2, while 0 and -3 give 1 and are refused. The 64-bit sums keep extreme values
            // of n from overflowing.
            const int64_t target = n < 0 ? depth + n + 1 : int64_t(n) + level_;
            if (target > level_ && target <= depth) RestoreDC(dc_, int(target));
            return true;
        }
        default: return true;
    }
}

// Applies the base matrix alone, without window, viewport or world transform, because region data
// is already in reference pixels.
POINT EmfPlayer::base_point(LONG x, LONG y) const {
    const gdi::Matrix &b = d_.xf.base;
    return POINT{gdi::round_to_long(x * b.m11 + y * b.m21 + b.dx), gdi::round_to_long(x * b.m12 + y * b.m22 + b.dy)};
}

bool EmfPlayer::region_data(Bytes &r, size_t off, uint32_t size, region::Region &out) {
    // RGNDATAHEADER (32 bytes) and its rectangles, in reference pixels.
    if (size < 32 || !r.need(off, size)) return false;
    uint32_t count = r.u32(off + 8);
    // Counted in 64 bits so that a large count cannot wrap. A size of 64 has room for two
    // rectangles (32 bytes); a count of 3 needs 48 and fails.
    if (uint64_t(count) * 16 > size - 32) return false;
    region::Region acc;
    for (uint32_t i = 0; i < count; ++i) {
        size_t p = off + 32 + size_t(i) * 16;
        POINT a = base_point(r.i32(p), r.i32(p + 4)), b = base_point(r.i32(p + 8), r.i32(p + 12));
        // The corners are sorted again after mapping, since a box with right below left, or bottom
        // below top, mirrors the picture.
        region::Region one(RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
        acc = region::region_op(acc, one, region::Op::Or);
    }
    out = std::move(acc);
    return !r.bad();
}

// Must follow each clip operation a record performs, because those can widen the clip or remove it
// altogether.
void EmfPlayer::after_clip_change() {
    // The picture draws only where the context could draw before it.
    if (!base_clip_) return;
    if (!d_.clip) d_.clip = std::make_unique<region::Region>(*base_clip_);
    else *d_.clip = region::region_op(*d_.clip, *base_clip_, region::Op::And);
}

bool EmfPlayer::clip_record(uint32_t type, Bytes &r) {
    switch (type) {
        case emr::INTERSECTCLIPRECT:
        case emr::EXCLUDECLIPRECT: {
            int l = r.i32(8), t = r.i32(12), rr = r.i32(16), b = r.i32(20);
            if (r.bad()) return false;
            if (type == emr::INTERSECTCLIPRECT) IntersectClipRect(dc_, l, t, rr, b);
            else ExcludeClipRect(dc_, l, t, rr, b);
            after_clip_change();
            return true;
        }
        case emr::OFFSETCLIPRGN:
            OffsetClipRgn(dc_, r.i32(8), r.i32(12));
            after_clip_change();
            return true;
        case emr::SELECTCLIPPATH:
            SelectClipPath(dc_, r.i32(8));
            after_clip_change();
            return true;
        case emr::EXTSELECTCLIPRGN: {
            uint32_t size = r.u32(8);
            int mode = r.i32(12);
            if (r.bad()) return false;
            // Fewer than 32 bytes cannot hold the region header. Only RGN_COPY may come without a
            // region; any other mode then fails in region_data and ends the picture.
            if (mode == RGN_COPY && size < 32) {
                // No region: back to the clip playing began with.
                d_.clip = base_clip_ ? std::make_unique<region::Region>(*base_clip_) : nullptr;
                return true;
            }
            region::Region area;
            if (!region_data(r, 16, size, area)) return false;
            // ExtSelectClipRgn wants a handle, so the region becomes a temporary object, deleted
            // right after the call. It takes device coordinates, which region_data has already
            // produced.
            HRGN h = gdi::add(std::make_unique<calls::RegionObject>(std::move(area)));
            if (!h) return true;
            ExtSelectClipRgn(dc_, h, mode);
            DeleteObject(h);
            after_clip_change();
            return true;
        }
        default: return true;
    }
}

}  // namespace vxp::metafile

using namespace vxp;

// FALSE means a handle or the box was missing. A picture that stops early at a malformed record
// still returns TRUE, with whatever was drawn up to there.
static BOOL PlayEnhMetaFile_body(HDC dc, HENHMETAFILE metafile, const RECT *box) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    metafile::EnhMetafile *m = gdi::get<metafile::EnhMetafile>(metafile);
    if (!d || !m || !box) return FALSE;
    // The player reads the metafile's bytes in place, so the metafile has to stay alive until play
    // returns.
    metafile::EmfPlayer player(dc, *d, m->bytes);
    player.play(*box);
    return TRUE;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT *box) noexcept {
    return vxp::trace::enter("PlayEnhMetaFile", BOOL(FALSE),
        [&] { return PlayEnhMetaFile_body(dc, metafile, box); }, dc, metafile);
}
