// A Windows metafile turned into an enhanced one: each 16-bit record becomes
// the enhanced record that does the same, object slots become handle-table
// indices (slot + 1), and the header's bounds are the reference pixels the
// drawing records cover, worked out here with the same mapping the records
// will play under. Without a METAFILEPICT the picture starts in
// MM_ANISOTROPIC with the viewport on the whole reference device.
//
// Records are read inside the metafile's bytes only; the first record that
// does not fit (or claims fewer than three words) ends the conversion, so a
// cut metafile plays as far as it is whole.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gdi/transform.h"
#include "codecs/byte_reader.h"
#include "metafile/wmf_converter.h"
#include "metafile/wmf_records.h"
#include "metafile/emf_records.h"
#include "metafile/metafile_objects.h"
#include "text/font_cache.h"
#include "vxp/gdi.h"
#include "vxp/gdi_text.h"
#include "vxp/metafile.h"

namespace vxp::metafile::wmf {

// Where a packed DIB's colour table ends, from its header: 0 when the
// header is not one the bitmap reader knows or lies past the record.
uint32_t dib_colors_end(codecs::ByteReader &r, size_t dib, uint16_t usage) {
    const uint32_t header = r.u32_at(dib);
    if (!r.ok()) return 0;
    // Size of one colour table entry: with usage 1 the table holds 16-bit palette indices,
    // otherwise four-byte colours.
    uint32_t bits, compression = 0, used = 0, entry = usage == 1 ? 2 : 4;
    if (header == 12) {
        bits = r.u16_at(dib + 10);
        // The 12-byte core header goes with three-byte colours; palette indices keep their two
        // bytes. A one-bit bitmap with colours thus ends at 12 + 2 * 3 = 18.
        if (entry == 4) entry = 3;
    } else if (header >= 16 && header <= 124) {
        bits = r.u16_at(dib + 14);
        // A header may be shorter than the full 40 bytes, so compression and the colour count are
        // read only when it reaches that far. Otherwise these offsets would already be colour
        // table or pixels.
        if (header >= 20) compression = r.u32_at(dib + 16);
        if (header >= 36) used = r.u32_at(dib + 32);
    } else {
        return 0;
    }
    if (!r.ok() || bits == 0 || bits > 32) return 0;
    // A stated count wins but is held to 256; without one, depths up to 8 bits have a full table
    // and deeper ones none. A 40-byte header with 8 bits and no count ends at 40 + 256 * 4 = 1064.
    const uint64_t colors = used ? std::min<uint64_t>(used, 256) : bits <= 8 ? uint64_t(1) << bits : 0;
    uint64_t end = header + colors * entry;
    // Only the 40-byte header has its masks after it; longer headers hold them among their own
    // fields.
    if (header == 40 && compression == 3) end += 12;  // the three masks of BI_BITFIELDS
    return end <= r.size() - dib ? uint32_t(end) : 0;
}

// Takes the lowest free slot, because the metafile names objects only by the index that this rule
// gave them at recording time. Every record that creates an object must therefore take its slot
// even if the object cannot be converted, or the later indices would point at the wrong objects.
int Converter::new_slot() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]) {
            slots_[i] = true;
            return int(i);
        }
    // Slots stop at 65534 so that, with the reserved entry 0, the handle count still fits the
    // header's 16-bit field. Callers in this file answer -1 by passing over the record and going
    // on.
    if (slots_.size() >= 65534) return -1;
    slots_.push_back(true);
    // The longest the table has ever been, as a length and not an index. It doesn't shrink when
    // slots are freed, since the handle table must hold the peak.
    max_slot_ = std::max<UINT>(max_slot_, UINT(slots_.size()));
    return int(slots_.size() - 1);
}

// Makes the slot available to new_slot again and drops a region kept there. A slot number past
// either table is ignored.
void Converter::free_slot(uint32_t slot) {
    if (slot < slots_.size()) slots_[slot] = false;
    if (slot < regions_.size()) regions_[slot].reset();
}

// The pixels a record touches, as the platform counts them: a point its own
// pixel, a box the pixels inside it (right and bottom excluded). Pens add
// nothing, wide or not.
void Converter::cover(double x0, double y0, double x1, double y1, bool box) {
    double ax, ay, bx, by;
    xf_.to_device_f(x0, y0, ax, ay);
    xf_.to_device_f(x1, y1, bx, by);
    // The mapping may flip an axis, so the corners are sorted after it, not before. Adding 0.5 and
    // flooring rounds to the nearest pixel, halves upward for negative values too.
    double l = std::floor(std::min(ax, bx) + 0.5), r = std::floor(std::max(ax, bx) + 0.5);
    double t = std::floor(std::min(ay, by) + 0.5), b = std::floor(std::max(ay, by) + 0.5);
    if (box) {
        // Turns the excluded edge into an inclusive one: device edges 0 and 10 cover pixels 0 to
        // 9. The max keeps an empty box at one pixel instead of letting it turn inside out.
        r = std::max(l, r - 1);
        b = std::max(t, b - 1);
    }
    bounds_.add(l, t, r, b);
}

void Converter::cover_points(const std::vector<POINT> &pts) {
    for (const POINT &q : pts) cover(q.x, q.y, q.x, q.y, false);
}

namespace {

// Marks a slot that holds no font. An empty face name is valid in a real font, so the mark is a
// first character of 1, which SELECTOBJECT tests for.
LOGFONTA no_font() {
    LOGFONTA lf{};
    lf.lfFaceName[0] = 1;
    return lf;
}

}  // namespace

// The cell is the one the line is drawn with: the font at the height the
// mapping gives it (cut toward zero, 0 the default size), advances at that
// size whatever the font's width, placed by the text alignment; a symbol
// font's characters that the chosen font lacks are its missing glyph.
void Converter::cover_text(int x, int y, const uint8_t *text, int count, const int16_t *dx) {
    LOGFONTA lf = font_;
    const double h = xf_.scale_height(double(lf.lfHeight));
    // The comparison of h with itself is false only for NaN, which then becomes 0. The clamp comes
    // before the cast because a double outside LONG's range has no defined conversion. A scaled
    // height of -15.8 becomes -15.
    lf.lfHeight = LONG(std::clamp(h == h ? std::trunc(h) : 0.0, -1e6, 1e6));
    double rx, ry;
    xf_.to_device_f(x, y, rx, ry);
    text::SizedFont *f = text::realize(lf);
    // With no font to measure by, the text still counts, as the one pixel at its reference point.
    if (!f) {
        bounds_.add(std::floor(rx + 0.5), std::floor(ry + 0.5), std::floor(rx + 0.5), std::floor(ry + 0.5));
        return;
    }
    const bool symbols = lf.lfCharSet == SYMBOL_CHARSET;
    double width = 0;
    for (int i = 0; i < count; ++i) {
        if (dx) {
            // Recorded steps are in logical units and need scaling; the font's advances below are
            // not scaled, as the font was already realized at its mapped height.
            width += xf_.scale_length(dx[i]);
        } else {
            // Symbol fonts keep their characters in the private range from U+F000, so byte 0x41 is
            // looked up as 0xF041.
            const uint32_t cp = symbols ? 0xF000u | text[i] : text[i];
            width += f->advance(f->glyph_index(cp));
        }
    }
    double along = 0, down = f->ascent();
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared whole and tested first; otherwise
    // centred text would be taken for right-aligned.
    if ((text_align_ & TA_CENTER) == TA_CENTER) along = -width / 2;
    else if (text_align_ & TA_RIGHT) along = -width;
    // TA_BASELINE contains the bit of TA_BOTTOM, so the test uses the bit that only the baseline
    // has. The value is the way from the reference point down to the baseline. With ascent 12,
    // descent 3 and the point at 100, top alignment puts the baseline at 112 and covers rows 100
    // to 114.
    if (text_align_ & (TA_BASELINE & ~TA_BOTTOM)) down = 0;
    else if (text_align_ & TA_BOTTOM) down = -f->descent();
    const double l = std::floor(rx + along + 0.5), r = std::floor(rx + along + width + 0.5);
    const double base = ry + down;
    const double t = std::floor(base - f->ascent() + 0.5), b = std::floor(base + f->descent() + 0.5);
    bounds_.add(l, t, std::max(l, r - 1), std::max(t, b - 1));
}

std::vector<uint8_t> Converter::run() {
    // The header comes last, when the bounds are known: room for it first.
    w_.out.resize(108);
    // These two records give the starting state named at the top of the file, and come before the
    // metafile's own records so that those can override it.
    w_.simple(emr::SETMAPMODE, {MM_ANISOTROPIC});
    w_.simple(emr::SETVIEWPORTEXTEX, {kDevW, kDevH});
    const size_t header_words = in_.u16_at(2);
    // The first record follows the header, at byte 18 for the nine words that valid_wmf demands.
    size_t off = header_words * 2;
    // Six bytes are the smallest record: its size in words as 32 bits, then the 16-bit function.
    while (in_.has(off, 6)) {
        const uint32_t words = in_.u32_at(off);
        const uint16_t fn = in_.u16_at(off + 4);
        // Doubled in 64 bits, because a claimed size of 0x80000000 words would wrap to 0 in 32
        // bits and pass. The test for three words also keeps the loop moving forward and the words
        // - 3 of the handlers from wrapping.
        if (words < 3 || uint64_t(words) * 2 > in_.size() - off) break;
        // Function 0 is the metafile's end record.
        if (fn == 0) break;
        // Handlers get a reader over this record alone, so their offsets count from its start:
        // parameters begin at byte 6, and a bad length inside cannot reach the next record.
        codecs::ByteReader r = in_.sub(off, size_t(words) * 2);
        // Records written so far stay in the output when this stops. The next offset comes from
        // the record's stated size, never from how much its handler read.
        if (!record(fn, r, words) || !r.ok()) break;
        off += size_t(words) * 2;
    }
    // The end record is 20 bytes: type and size, no palette entries, the offset where they would
    // be, and its own size again as the last field.
    w_.simple(emr::EOF_, {0, 16, 20});

    // Bounds inclusive, in reference pixels; the frame the same box in 0.01 mm,
    // cut down to whole hundredths as integer division does: rounding them
    // to the nearest shifts polygon edges by a pixel where a vertex maps
    // close to a half pixel.
    RECT b{0, 0, 0, 0};
    // When nothing was drawn, bounds and frame stay all zero.
    if (bounds_.any) {
        auto clampi = [](double v) { return LONG(std::clamp(v, -1e9, 1e9)); };
        b = RECT{clampi(bounds_.l), clampi(bounds_.t), clampi(bounds_.r), clampi(bounds_.b)};
    }
    // The product is made in 64 bits, since a clamped bound of 1e9 would overflow 32. For a device
    // of 320 mm over 1024 pixels, pixel 101 gives 101 * 320 * 100 / 1024 = 3156, cut from 3156.25.
    auto mm = [](LONG v, LONG mm, LONG px) { return LONG(int64_t(v) * mm * 100 / px); };
    // Built in a writer of its own, so the header's fields don't add to the record count. The
    // fields written below come to exactly the 108 bytes set aside at the start.
    Writer h;
    h.u32(emr::HEADER);
    h.u32(108);
    for (LONG v : {b.left, b.top, b.right, b.bottom}) h.i32(v);
    for (LONG v : {mm(b.left, kMmW, kDevW), mm(b.top, kMmH, kDevH), mm(b.right, kMmW, kDevW), mm(b.bottom, kMmH, kDevH)})
        h.i32(v);
    h.u32(ENHMETA_SIGNATURE);
    h.u32(0x10000);
    // The buffer already includes the room for the header and the end record, so its size is the
    // whole file's, which valid_emf later compares with the bytes it gets.
    h.u32(uint32_t(w_.out.size()));
    // One more for the header itself, which is not among the records counted so far.
    h.u32(w_.records + 1);
    // Entry 0 of the handle table is reserved, which is also why slots are written as slot + 1.
    h.u16(uint16_t(std::min<UINT>(max_slot_ + 1, 65535)));
    h.u16(0);
    h.u32(0);
    h.u32(0);
    h.u32(0);
    for (LONG v : {kDevW, kDevH, kMmW, kMmH}) h.i32(v);
    h.u32(0);
    h.u32(0);
    h.u32(0);
    // The device size again, in micrometres: millimetres times 1000.
    h.i32(kMmW * 1000);
    h.i32(kMmH * 1000);
    std::memcpy(w_.out.data(), h.out.data(), 108);
    // Gives the buffer away, so a Converter can be run only once.
    return std::move(w_.out);
}

// Every record the conversion acts on: its function, the 16-bit parameters
// its fixed part takes (a record with fewer ends the conversion), and the
// handler of its family. Records not listed are passed over.
const Converter::RecordKind *Converter::kind_of(uint16_t fn) {
    using C = Converter;
    // For records of variable length the number is only the part needed to read their counts; the
    // handler checks the rest. A new entry also needs a case in its handler, because core_record
    // and bitmap_record accept an unknown function and write nothing.
    static const RecordKind kinds[] = {
        // State, mapping and clipping.
        {wmr::SETMAPMODE, 1, &C::core_record},
        {wmr::SETWINDOWORG, 2, &C::core_record},
        {wmr::SETVIEWPORTORG, 2, &C::core_record},
        {wmr::SETWINDOWEXT, 2, &C::core_record},
        {wmr::SETVIEWPORTEXT, 2, &C::core_record},
        {wmr::OFFSETWINDOWORG, 2, &C::core_record},
        {wmr::OFFSETVIEWPORTORG, 2, &C::core_record},
        {wmr::SCALEWINDOWEXT, 4, &C::core_record},
        {wmr::SCALEVIEWPORTEXT, 4, &C::core_record},
        {wmr::SETBKCOLOR, 2, &C::core_record},
        {wmr::SETTEXTCOLOR, 2, &C::core_record},
        {wmr::SETBKMODE, 1, &C::core_record},
        {wmr::SETROP2, 1, &C::core_record},
        {wmr::SETPOLYFILLMODE, 1, &C::core_record},
        {wmr::SETSTRETCHBLTMODE, 1, &C::core_record},
        {wmr::SETTEXTALIGN, 1, &C::core_record},
        {wmr::SAVEDC, 0, &C::core_record},
        {wmr::RESTOREDC, 1, &C::core_record},
        {wmr::INTERSECTCLIPRECT, 4, &C::core_record},
        {wmr::EXCLUDECLIPRECT, 4, &C::core_record},
        {wmr::OFFSETCLIPRGN, 2, &C::core_record},
        // Drawing and text.
        {wmr::MOVETO, 2, &C::core_record},
        {wmr::LINETO, 2, &C::core_record},
        {wmr::POLYLINE, 1, &C::core_record},
        {wmr::POLYGON, 1, &C::core_record},
        {wmr::POLYPOLYGON, 1, &C::core_record},
        {wmr::RECTANGLE, 4, &C::core_record},
        {wmr::ELLIPSE, 4, &C::core_record},
        {wmr::ROUNDRECT, 6, &C::core_record},
        {wmr::ARC, 8, &C::core_record},
        {wmr::CHORD, 8, &C::core_record},
        {wmr::PIE, 8, &C::core_record},
        {wmr::SETPIXEL, 4, &C::core_record},
        {wmr::TEXTOUT, 1, &C::core_record},
        {wmr::EXTTEXTOUT, 1, &C::core_record},
        {wmr::PATBLT, 6, &C::core_record},
        // Objects.
        {wmr::CREATEPENINDIRECT, 5, &C::core_record},
        {wmr::CREATEBRUSHINDIRECT, 4, &C::core_record},
        {wmr::CREATEFONTINDIRECT, 9, &C::core_record},
        {wmr::DIBCREATEPATTERNBRUSH, 2, &C::core_record},
        {wmr::SELECTOBJECT, 1, &C::core_record},
        {wmr::DELETEOBJECT, 1, &C::core_record},
        // Bitmaps (wmf_bitmaps.cpp).
        {wmr::BITBLT, 9, &C::bitmap_record},
        {wmr::DIBBITBLT, 9, &C::bitmap_record},
        {wmr::STRETCHBLT, 11, &C::bitmap_record},
        {wmr::DIBSTRETCHBLT, 11, &C::bitmap_record},
        {wmr::STRETCHDIB, 12, &C::bitmap_record},
        {wmr::SETDIBTODEV, 10, &C::bitmap_record},
        {wmr::CREATEPATTERNBRUSH, 7, &C::bitmap_record},
        // Regions, palettes and flood fills (wmf_regions.cpp).
        {wmr::CREATEREGION, 11, &C::region_record},
        {wmr::FILLREGION, 2, &C::region_record},
        {wmr::FRAMEREGION, 4, &C::region_record},
        {wmr::INVERTREGION, 1, &C::region_record},
        {wmr::PAINTREGION, 1, &C::region_record},
        {wmr::SELECTCLIPREGION, 1, &C::region_record},
        {wmr::CREATEPALETTE, 2, &C::region_record},
        {wmr::SELECTPALETTE, 1, &C::region_record},
        {wmr::REALIZEPALETTE, 0, &C::region_record},
        {wmr::SETPALENTRIES, 2, &C::region_record},
        {wmr::RESIZEPALETTE, 1, &C::region_record},
        {wmr::FLOODFILL, 4, &C::region_record},
        {wmr::EXTFLOODFILL, 5, &C::region_record},
    };
    for (const RecordKind &k : kinds)
        if (k.fn == fn) return &k;
    return nullptr;
}

// False ends the whole conversion, true goes on to the next record, so an unlisted function is
// merely skipped. The size in words includes the three of the record's head, which run has made
// sure of.
bool Converter::record(uint16_t fn, codecs::ByteReader &r, size_t words) {
    const RecordKind *kind = kind_of(fn);
    if (!kind) return true;
    if (words - 3 < kind->min_params) return false;
    return (this->*kind->handler)(fn, r, words);
}

// Translates one record, and where it changes mapping, font, pen or alignment also updates the
// converter's own copy, since cover and cover_text work out the bounds from that. Update the copy
// and the written record together, or the header's bounds drift away from what is played.
bool Converter::core_record(uint16_t fn, codecs::ByteReader &r, size_t words) {
    const size_t params = words - 3;
    auto need = [&](size_t n) { return params >= n; };
    // For records with a single parameter that means the same in both formats.
    auto state = [&](uint32_t type) {
        if (!need(1)) return false;
        w_.simple(type, {p(r, 0)});
        return true;
    };
    // Windows metafile records store y before x, enhanced ones x before y. Parameters 5, 10 are
    // written as 10, 5.
    auto yx = [&](uint32_t type) {
        if (!need(2)) return false;
        w_.simple(type, {p(r, 1), p(r, 0)});
        return true;
    };
    switch (fn) {
        case wmr::SETMAPMODE:
            if (!need(1)) return false;
            xf_.set_map_mode(p(r, 0));
            xf_.update();
            return state(emr::SETMAPMODE);
        case wmr::SETWINDOWORG:
            if (!need(2)) return false;
            xf_.window_org = POINT{p(r, 1), p(r, 0)};
            xf_.update();
            return yx(emr::SETWINDOWORGEX);
        case wmr::SETVIEWPORTORG:
            if (!need(2)) return false;
            xf_.viewport_org = POINT{p(r, 1), p(r, 0)};
            xf_.update();
            return yx(emr::SETVIEWPORTORGEX);
        case wmr::SETWINDOWEXT:
        case wmr::SETVIEWPORTEXT: {
            if (!need(2)) return false;
            const int x = p(r, 1), y = p(r, 0);
            // The fixed mapping modes ignore extents, and a zero extent could not be divided by,
            // so the tracked mapping stays as it was in those cases. The record is still written,
            // for the player to judge by the same rule.
            if (x != 0 && y != 0 && (xf_.map_mode == MM_ISOTROPIC || xf_.map_mode == MM_ANISOTROPIC)) {
                (fn == wmr::SETWINDOWEXT ? xf_.window_ext : xf_.viewport_ext) = SIZE{x, y};
                xf_.fix_isotropic();
                xf_.update();
            }
            return yx(fn == wmr::SETWINDOWEXT ? emr::SETWINDOWEXTEX : emr::SETVIEWPORTEXTEX);
        }
        case wmr::OFFSETWINDOWORG:
        case wmr::OFFSETVIEWPORTORG: {  // become absolute origins
            if (!need(2)) return false;
            POINT &o = fn == wmr::OFFSETWINDOWORG ? xf_.window_org : xf_.viewport_org;
            // Added to the tracked origin in 64 bits and written as the result: with x at 100, an
            // offset of -30 is written as 70. This works only while the tracked origin follows
            // every earlier origin record and each save and restore.
            o = POINT{LONG(int64_t(o.x) + p(r, 1)), LONG(int64_t(o.y) + p(r, 0))};
            xf_.update();
            w_.simple(fn == wmr::OFFSETWINDOWORG ? emr::SETWINDOWORGEX : emr::SETVIEWPORTORGEX, {o.x, o.y});
            return true;
        }
        case wmr::SCALEWINDOWEXT:
        case wmr::SCALEVIEWPORTEXT: {  // y denominator first
            if (!need(4)) return false;
            const int yd = p(r, 0), yn = p(r, 1), xd = p(r, 2), xn = p(r, 3);
            SIZE &e = fn == wmr::SCALEWINDOWEXT ? xf_.window_ext : xf_.viewport_ext;
            if (xd != 0 && yd != 0) {
                // Multiplies before it divides, in 64 bits: an extent of 1000 scaled by 1/2
                // becomes 500. A result that is cut to zero on either axis, or doesn't fit a LONG,
                // leaves both extents unchanged.
                int64_t cx = int64_t(e.cx) * xn / xd, cy = int64_t(e.cy) * yn / yd;
                if (cx != 0 && cy != 0 && cx == LONG(cx) && cy == LONG(cy)) e = SIZE{LONG(cx), LONG(cy)};
                xf_.fix_isotropic();
                xf_.update();
            }
            // The enhanced record wants x first and each numerator before its denominator, the
            // reverse of how the parameters were read.
            w_.simple(fn == wmr::SCALEWINDOWEXT ? emr::SCALEWINDOWEXTEX : emr::SCALEVIEWPORTEXTEX, {xn, xd, yn, yd});
            return true;
        }
        case wmr::SETBKCOLOR:
        case wmr::SETTEXTCOLOR: {
            if (!need(2)) return false;
            // A colour is one 32-bit value at byte 6, low word first, so it is read whole and not
            // swapped like a coordinate pair.
            w_.simple(fn == wmr::SETBKCOLOR ? emr::SETBKCOLOR : emr::SETTEXTCOLOR, {int32_t(r.u32_at(6))});
            return true;
        }
        case wmr::SETBKMODE: return state(emr::SETBKMODE);
        case wmr::SETROP2: return state(emr::SETROP2);
        case wmr::SETPOLYFILLMODE: return state(emr::SETPOLYFILLMODE);
        case wmr::SETSTRETCHBLTMODE: return state(emr::SETSTRETCHBLTMODE);
        case wmr::SETTEXTALIGN:
            if (!need(1)) return false;
            // Kept because cover_text places the text's box by it.
            text_align_ = uint16_t(p(r, 0));
            return state(emr::SETTEXTALIGN);
        case wmr::SAVEDC:
            saved_.push_back(xf_);
            w_.simple(emr::SAVEDC, {});
            return true;
        case wmr::RESTOREDC: {
            if (!need(1)) return false;
            int n = p(r, 0);
            // A negative number counts back from the latest save, a positive one names a save from
            // 1. With three saves, -1 and 3 both give index 2. Zero or a number out of range
            // leaves the tracked mapping alone.
            int target = n < 0 ? int(saved_.size()) + n : n - 1;
            if (target >= 0 && target < int(saved_.size())) {
                xf_ = saved_[size_t(target)];
                // Drops the restored state and those saved after it, as a restore does on a device
                // context.
                saved_.resize(size_t(target));
            }
            w_.simple(emr::RESTOREDC, {n});
            return true;
        }
        case wmr::MOVETO: return yx(emr::MOVETOEX);
        case wmr::LINETO: {
            if (!need(2)) return false;
            cover(p(r, 1), p(r, 0), p(r, 1), p(r, 0), false);
            return yx(emr::LINETO);
        }
        case wmr::POLYLINE:
        case wmr::POLYGON: {
            if (!need(1)) return false;
            const int n = p(r, 0);
            // The count is checked against the record before any memory is taken for the points.
            // Three points need 1 + 3 * 2 = 7 parameters.
            if (n < 0 || !need(1 + size_t(n) * 2)) return false;
            std::vector<POINT> pts(size_t(n), POINT{0, 0});
            for (int i = 0; i < n; ++i) pts[size_t(i)] = POINT{p(r, 1 + size_t(i) * 2), p(r, 2 + size_t(i) * 2)};
            cover_points(pts);
            w_.begin(fn == wmr::POLYLINE ? emr::POLYLINE : emr::POLYGON);
            // The record's own bounds field is left zero; the drawn extent is collected by cover
            // for the file header instead.
            for (int i = 0; i < 4; ++i) w_.i32(0);
            w_.u32(uint32_t(n));
            for (const POINT &q : pts) w_.i32(q.x), w_.i32(q.y);
            w_.end();
            return true;
        }
        case wmr::POLYPOLYGON: {
            if (!need(1)) return false;
            const int polys = p(r, 0);
            // The counts must lie in the record before they can be added up, and only their sum
            // tells whether the points do; hence two checks.
            if (polys < 0 || !need(1 + size_t(polys))) return false;
            std::vector<uint32_t> counts;
            size_t total = 0;
            for (int i = 0; i < polys; ++i) {
                counts.push_back(uint16_t(p(r, 1 + size_t(i))));
                total += counts.back();
            }
            // Points start after the polygon count and the list of counts. Polygons of 3 and 4
            // points give base 3 and total 7, so 3 + 14 = 17 parameters are needed.
            const size_t base = 1 + size_t(polys);
            if (!need(base + total * 2)) return false;
            std::vector<POINT> pts(total, POINT{0, 0});
            for (size_t i = 0; i < total; ++i) pts[i] = POINT{p(r, base + i * 2), p(r, base + i * 2 + 1)};
            cover_points(pts);
            w_.begin(emr::POLYPOLYGON);
            for (int i = 0; i < 4; ++i) w_.i32(0);
            w_.u32(uint32_t(polys));
            w_.u32(uint32_t(total));
            for (uint32_t c : counts) w_.u32(c);
            for (const POINT &q : pts) w_.i32(q.x), w_.i32(q.y);
            w_.end();
            return true;
        }
        case wmr::RECTANGLE:
        case wmr::ELLIPSE: {  // bottom, right, top, left
            if (!need(4)) return false;
            const int b = p(r, 0), rr = p(r, 1), t = p(r, 2), l = p(r, 3);
            // Without a pen the whole box counts, its right and bottom edge
            // too: a picture's background rectangle decides its proportions
            // so.
            cover(l, t, rr, b, !null_pen_);
            w_.simple(fn == wmr::RECTANGLE ? emr::RECTANGLE : emr::ELLIPSE, {l, t, rr, b});
            return true;
        }
        case wmr::ROUNDRECT: {  // height, width, bottom, right, top, left
            if (!need(6)) return false;
            const int h = p(r, 0), wd = p(r, 1), b = p(r, 2), rr = p(r, 3), t = p(r, 4), l = p(r, 5);
            // The ellipse size comes last in the enhanced record, width before height, whereas the
            // parameters begin with it.
            cover(l, t, rr, b, true);
            w_.simple(emr::ROUNDRECT, {l, t, rr, b, wd, h});
            return true;
        }
        case wmr::ARC:
        case wmr::CHORD:
        case wmr::PIE: {  // end y, end x, start y, start x, bottom, right, top, left
            if (!need(8)) return false;
            const int ye = p(r, 0), xe = p(r, 1), ys = p(r, 2), xs = p(r, 3), b = p(r, 4), rr = p(r, 5),
                      t = p(r, 6), l = p(r, 7);
            // The full box of the ellipse counts, however short the arc drawn on it.
            cover(l, t, rr, b, true);
            w_.simple(fn == wmr::ARC ? emr::ARC : fn == wmr::CHORD ? emr::CHORD : emr::PIE, {l, t, rr, b, xs, ys, xe, ye});
            return true;
        }
        case wmr::SETPIXEL: {  // colour (two words), y, x
            if (!need(4)) return false;
            cover(p(r, 3), p(r, 2), p(r, 3), p(r, 2), false);
            // Only the three colour bytes are kept; the top byte is cleared.
            w_.simple(emr::SETPIXELV, {p(r, 3), p(r, 2), int32_t(r.u32_at(6) & 0xFFFFFF)});
            return true;
        }
        case wmr::INTERSECTCLIPRECT:
        case wmr::EXCLUDECLIPRECT: {  // bottom, right, top, left
            if (!need(4)) return false;
            w_.simple(fn == wmr::INTERSECTCLIPRECT ? emr::INTERSECTCLIPRECT : emr::EXCLUDECLIPRECT, {p(r, 3), p(r, 2), p(r, 1), p(r, 0)});
            return true;
        }
        case wmr::OFFSETCLIPRGN: return yx(emr::OFFSETCLIPRGN);
        case wmr::TEXTOUT:
        case wmr::EXTTEXTOUT: {
            int x, y, count;
            uint32_t options = 0;
            size_t text_at;
            RECT rect{};
            if (fn == wmr::TEXTOUT) {
                if (!need(1)) return false;
                count = p(r, 0);
                // The string is padded to whole words, and y and x come after it. A count of 5
                // takes three words, so y is parameter 4, x is parameter 5, and six parameters are
                // needed.
                if (count < 0 || !need(1 + size_t((count + 1) / 2) + 2)) return false;
                text_at = 6 + 2;
                y = p(r, 1 + size_t((count + 1) / 2));
                x = p(r, 2 + size_t((count + 1) / 2));
            } else {
                if (!need(4)) return false;
                y = p(r, 0), x = p(r, 1), count = p(r, 2), options = uint16_t(p(r, 3));
                size_t at = 4;
                // The rectangle is in the record only when an option uses it. Text therefore
                // starts at byte 14 without it and at byte 22 with it.
                if (options & (kEtoOpaque | kEtoClipped)) {
                    if (!need(8)) return false;
                    rect = RECT{p(r, 4), p(r, 5), p(r, 6), p(r, 7)};
                    at = 8;
                }
                if (count < 0 || !need(at + size_t((count + 1) / 2))) return false;
                text_at = 6 + at * 2;
            }
            const size_t dx_at = text_at + size_t((count + 1) / 2) * 2;
            // No flag says that character steps are present: they are there if the record has room
            // for one per character after the padded string. Otherwise the text is measured with
            // the font's advances.
            const bool has_dx = fn == wmr::EXTTEXTOUT && r.has(dx_at, size_t(count) * 2) && count > 0;
            {
                std::vector<int16_t> steps;
                if (has_dx)
                    for (int i = 0; i < count; ++i) steps.push_back(r.i16_at(dx_at + size_t(i) * 2));
                std::vector<uint8_t> text;
                for (int i = 0; i < count; ++i) text.push_back(r.u8_at(text_at + size_t(i)));
                cover_text(x, y, text.data(), count, has_dx ? steps.data() : nullptr);
            }
            w_.begin(emr::EXTTEXTOUTW);
            for (int i = 0; i < 4; ++i) w_.i32(0);
            w_.u32(GM_COMPATIBLE);
            w_.u32(0);
            w_.u32(0);
            w_.i32(x);
            w_.i32(y);
            w_.u32(uint32_t(count));
            // The fixed part of the record is 76 bytes, followed by two bytes a character, rounded
            // up to a multiple of four. Three characters take 6 bytes, padded to 8, so the steps
            // begin at 84. The padding loop below must agree with this sum.
            const uint32_t string_off = 76, dx_off = string_off + uint32_t((count * 2 + 3) / 4 * 4);
            w_.u32(string_off);
            w_.u32(options);
            for (LONG v : {rect.left, rect.top, rect.right, rect.bottom}) w_.i32(v);
            w_.u32(has_dx ? dx_off : 0);
            // Bytes read as Windows-1252 would be; the low half is the same.
            for (int i = 0; i < count; ++i) w_.u16(r.u8_at(text_at + size_t(i)));
            while (w_.out.size() % 4) w_.u8(0);
            // The steps widen from 16 to 32 bits. Without them the offset written above is 0.
            if (has_dx)
                for (int i = 0; i < count; ++i) w_.i32(r.i16_at(dx_at + size_t(i) * 2));
            w_.end();
            return true;
        }
        case wmr::CREATEPENINDIRECT: {  // style, width x, width y, colour
            if (!need(5)) return false;
            int slot = new_slot();
            if (slot < 0) return true;
            const int style = uint16_t(p(r, 0)), width = p(r, 1);
            // Both lists are indexed by slot and grow only when a pen needs them. One says whether
            // the slot holds a pen now, the other whether that pen is PS_NULL, which decides how
            // RECTANGLE and ELLIPSE count their edges.
            if (null_pens_.size() <= size_t(slot)) null_pens_.resize(size_t(slot) + 1, false);
            null_pens_[size_t(slot)] = (style & PS_STYLE_MASK) == PS_NULL;
            if (pens_.size() <= size_t(slot)) pens_.resize(size_t(slot) + 1, false);
            pens_[size_t(slot)] = true;
            // The colour is at byte 12, after the style and the two words of width, of which only
            // the first is used.
            w_.simple(emr::CREATEPEN, {slot + 1, style, width, 0, int32_t(r.u32_at(12))});
            return true;
        }
        case wmr::CREATEBRUSHINDIRECT: {  // style, colour, hatch
            if (!need(4)) return false;
            int slot = new_slot();
            if (slot < 0) return true;
            // The colour takes two words after the style, which makes the hatch parameter 3.
            w_.simple(emr::CREATEBRUSHINDIRECT,
                      {slot + 1, uint16_t(p(r, 0)), int32_t(r.u32_at(8)), uint16_t(p(r, 3))});
            return true;
        }
        case wmr::CREATEFONTINDIRECT: {
            if (!need(9)) return false;
            int slot = new_slot();
            if (slot < 0) return true;
            // Slots in between belong to other kinds of object, so the gap is filled with the
            // no-font mark.
            if (fonts_.size() <= size_t(slot)) fonts_.resize(size_t(slot) + 1, no_font());
            LOGFONTA &lf = fonts_[size_t(slot)];
            lf = LOGFONTA{};
            lf.lfHeight = p(r, 0), lf.lfWidth = p(r, 1), lf.lfEscapement = p(r, 2), lf.lfOrientation = p(r, 3);
            lf.lfWeight = p(r, 4);
            lf.lfItalic = r.u8_at(16), lf.lfUnderline = r.u8_at(17), lf.lfStrikeOut = r.u8_at(18), lf.lfCharSet = r.u8_at(19);
            // The face name begins at byte 24, after five words and eight single bytes. It may end
            // with a zero byte, with the record or after 31 characters; the cleared structure
            // supplies the final zero.
            for (size_t i = 0; i < 31 && r.has(24 + i, 1) && r.u8_at(24 + i) != 0; ++i)
                lf.lfFaceName[i] = char(r.u8_at(24 + i));
            w_.begin(emr::EXTCREATEFONTINDIRECTW);
            w_.u32(uint32_t(slot + 1));
            // The five words widen to 32 bits and the eight bytes from italic to pitch go over
            // unchanged, which together with 32 name characters makes a LOGFONTW.
            for (int i = 0; i < 5; ++i) w_.i32(p(r, size_t(i)));
            for (int i = 0; i < 8; ++i) w_.u8(r.u8_at(16 + size_t(i)));
            size_t face = 24, i = 0;
            for (; i < 31 && r.has(face + i, 1) && r.u8_at(face + i) != 0; ++i) w_.u16(r.u8_at(face + i));
            // The name field has a fixed length of 32 units, so the rest is filled with zeros, at
            // least one of them.
            for (; i < 32; ++i) w_.u16(0);
            w_.end();
            return true;
        }
        case wmr::DIBCREATEPATTERNBRUSH: {  // style, colour usage, a packed DIB
            if (!need(2)) return false;
            int slot = new_slot();
            if (slot < 0) return true;
            // A BS_PATTERN brush's DIB holds colours, whatever the usage says.
            const uint16_t style = uint16_t(p(r, 0)), usage = style == BS_PATTERN ? 0 : uint16_t(p(r, 1));
            // Cannot wrap: two parameters were required, so the record has at least 10 bytes.
            const size_t dib = 10, dib_size = r.size() - dib;
            const uint32_t cb_bmi = dib_colors_end(r, dib, usage);
            if (cb_bmi == 0 || cb_bmi > dib_size) {
                // A DIB whose colours do not fit.
                w_.simple(emr::CREATEBRUSHINDIRECT, {slot + 1, BS_NULL, 0, 0});
                return true;
            }
            const uint32_t cb_bits = uint32_t(dib_size - cb_bmi);
            w_.begin(emr::CREATEDIBPATTERNBRUSHPT);
            // The DIB follows 32 bytes of fixed fields, and both offsets count from the record's
            // start. An 8 by 8 one-bit pattern with two colours has 48 bytes of header and
            // colours, so its bits start at 80.
            for (uint32_t v : {uint32_t(slot + 1), uint32_t(usage), 32u, cb_bmi, 32u + cb_bmi, cb_bits}) w_.u32(v);
            for (size_t i = 0; i < dib_size; ++i) w_.u8(r.u8_at(dib + i));
            w_.end();
            return true;
        }
        case wmr::SELECTOBJECT: {
            if (!need(1)) return false;
            const uint32_t slot = uint16_t(p(r, 0));
            // Regions are kept by the converter by slot, so selecting one becomes a clip record
            // and not an object selection.
            if (slot < regions_.size() && regions_[slot]) return region_record(wmr::SELECTCLIPREGION, r, words);  // a clip region
            // The record doesn't say what kind of object the slot holds, so each table is asked. A
            // brush matches neither, and font and pen stay as they were.
            if (slot < fonts_.size() && fonts_[slot].lfFaceName[0] != 1) font_ = fonts_[slot];
            if (slot < pens_.size() && pens_[slot]) null_pen_ = null_pens_[slot];
            w_.simple(emr::SELECTOBJECT, {int32_t(slot + 1)});
            return true;
        }
        case wmr::DELETEOBJECT: {
            if (!need(1)) return false;
            const uint32_t slot = uint16_t(p(r, 0));
            free_slot(slot);
            // The slot can be reused by another kind of object, so the marks of the old one must
            // go, or selecting a new brush would also switch the font or pen. The selected font is
            // a copy and goes on measuring text.
            if (slot < fonts_.size()) fonts_[slot] = no_font();
            if (slot < pens_.size()) pens_[slot] = false;
            if (int(slot) == selected_palette_) selected_palette_ = -1;
            w_.simple(emr::DELETEOBJECT, {int32_t(slot + 1)});
            return true;
        }
        case wmr::PATBLT: {  // rop (two words), height, width, y, x
            if (!need(6)) return false;
            const int h = p(r, 2), wd = p(r, 3), y = p(r, 4), x = p(r, 5);
            cover(x, y, x + wd, y + h, true);
            // A BITBLT without a source bitmap: its bitmap offsets and sizes are zero, so the
            // raster operation works with the brush and the destination alone.
            w_.begin(emr::BITBLT);
            for (int i = 0; i < 4; ++i) w_.i32(0);
            for (int v : {x, y, wd, h}) w_.i32(v);
            w_.u32(r.u32_at(6));
            // 0x3F800000 is 1.0 as a 32-bit float; the two places are the diagonal of the source
            // transform, which makes it the identity.
            for (int i = 0; i < 16; ++i) w_.i32(i == 2 || i == 5 ? 0x3F800000 : 0);  // source, xform
            w_.end();
            return true;
        }
        default: return true;
    }
}

}  // namespace vxp::metafile::wmf

namespace vxp::metafile {

// The converter lives only for this call, and the result is a buffer of its own. The caller has
// checked the header with valid_wmf beforehand, and checks the result with valid_emf.
std::vector<uint8_t> wmf_to_emf(const uint8_t *data, size_t size) {
    return wmf::Converter(data, size).run();
}

}  // namespace vxp::metafile
