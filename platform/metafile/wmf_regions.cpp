// Windows metafile regions, palettes and flood fills, as enhanced records.
// A region record's scans are logical; the region is kept per slot in
// reference pixels, the units the enhanced region records carry, and each
// record that uses it writes it out whole.
#include <algorithm>
#include <cmath>
#include <vector>

#include "metafile/emf_records.h"
#include "metafile/wmf_converter.h"
#include "metafile/wmf_records.h"
#include "vxp/gdi_path.h"

namespace vxp::metafile::wmf {
namespace {

// The union of many regions, pairwise, so each rectangle is merged a
// logarithmic number of times.
region::Region union_of(std::vector<region::Region> parts) {
    // The loop below runs only while two or more parts remain, so an empty list must leave here or
    // parts[0] would not exist.
    if (parts.empty()) return region::Region();
    while (parts.size() > 1) {
        std::vector<region::Region> next;
        // Five parts become three, then two, then one. Testing i + 1 stops before a last part that
        // has no partner.
        for (size_t i = 0; i + 1 < parts.size(); i += 2)
            next.push_back(region::region_op(parts[i], parts[i + 1], region::Op::Or));
        // With an odd count the last part has no partner, so it moves up to the next round
        // unmerged instead of being lost.
        if (parts.size() % 2) next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return std::move(parts[0]);
}

}  // namespace

// Appends to the record under way, so the caller must have called begin() and written the record's
// own fields first, and must call end() afterwards.
void Converter::region_out(const region::Region &area) {
    // RGNDATA: its header, then the rectangles.
    const std::vector<RECT> &rects = area.rects();
    const RECT box = area.bounds();
    // The header is 32 bytes: its own size, type 1 for rectangles, the rectangle count, the bytes
    // of rectangle data at 16 each, then the bounding box.
    for (uint32_t v : {32u, 1u, uint32_t(rects.size()), uint32_t(rects.size() * 16)}) w_.u32(v);
    for (LONG v : {box.left, box.top, box.right, box.bottom}) w_.i32(v);
    for (const RECT &rc : rects)
        for (LONG v : {rc.left, rc.top, rc.right, rc.bottom}) w_.i32(v);
}

// Every false return comes before any output is written, so a malformed record leaves no
// half-written enhanced record. A well-formed record that cannot be carried out, for want of a
// slot or a region, returns true and writes nothing.
bool Converter::region_record(uint16_t fn, codecs::ByteReader &r, size_t words) {
    // `words` counts the whole record with its three-word header (size and function), so
    // parameters start at byte 6.
    const size_t params = words - 3;
    auto need = [&](size_t n) { return params >= n; };
    auto region_at = [&](size_t i) -> const region::Region * {
        // p() sign-extends, so the cast to 16 bits keeps slot numbers from 0x8000 up from turning
        // into huge values.
        const uint32_t slot = uint16_t(p(r, i));
        return slot < regions_.size() ? regions_[slot].get() : nullptr;
    };
    // Region edges on the right and bottom are exclusive but the picture's bounds are inclusive,
    // hence the - 1: a region spanning 10 to 20 covers pixels 10 to 19. An empty region does not
    // widen the bounds.
    auto bounds_of = [&](const region::Region &area) {
        const RECT b = area.bounds();
        if (!area.empty()) bounds_.add(b.left, b.top, b.right - 1, b.bottom - 1);
        return b;
    };
    // Must match what region_out writes: three rectangles give 32 + 48 = 80 bytes.
    auto rgn_size = [](const region::Region &area) { return uint32_t(32 + area.rects().size() * 16); };
    switch (fn) {
        case wmr::CREATEREGION: {  // a region object, then its scans
            if (!need(11)) return false;
            const int slot = new_slot();
            if (slot < 0) return true;
            // The scan count is the sixth parameter word. The scans start after eleven words, 22
            // bytes, which is why need(11) comes first.
            const uint32_t scans = r.u16_at(6 + 10);
            std::vector<region::Region> parts;
            size_t at = 6 + 22;
            for (uint32_t i = 0; i < scans; ++i) {
                // Count of x values, top, bottom, the pairs, the count again.
                const uint32_t count = r.u16_at(at);
                const int32_t top = r.i16_at(at + 2), bottom = r.i16_at(at + 4);
                // Checks the whole scan, trailing count included, before the x values are read.
                if (!r.need(at, 6 + size_t(count) * 2 + 2)) return false;
                // Two x values make one rectangle, so a count of 4 gives two. An odd value at the
                // end is ignored.
                for (uint32_t k = 0; k + 1 < count; k += 2) {
                    const int32_t left = r.i16_at(at + 6 + size_t(k) * 2), right = r.i16_at(at + 8 + size_t(k) * 2);
                    double ax, ay, bx, by;
                    // The transform in force now fixes the region in pixels; later mapping changes
                    // do not move it.
                    xf_.to_device_f(left, top, ax, ay);
                    xf_.to_device_f(right, bottom, bx, by);
                    auto px = [](double v) { return LONG(std::clamp(std::floor(v + 0.5), -1e9, 1e9)); };
                    // A mapping may flip either axis, so the corners are put in order after
                    // rounding. The clamp keeps the result within LONG.
                    parts.emplace_back(RECT{std::min(px(ax), px(bx)), std::min(px(ay), px(by)), std::max(px(ax), px(bx)),
                                            std::max(px(ay), px(by))});
                }
                at += 6 + size_t(count) * 2 + 2;
            }
            if (regions_.size() <= size_t(slot)) regions_.resize(size_t(slot) + 1);
            regions_[size_t(slot)] = std::make_unique<region::Region>(union_of(std::move(parts)));
            return true;
        }
        case wmr::FILLREGION:  // region, brush
        case wmr::FRAMEREGION: {  // region, brush, height, width
            if (!need(fn == wmr::FILLREGION ? 2 : 4)) return false;
            const region::Region *area = region_at(0);
            if (!area) return true;
            const RECT b = bounds_of(*area);
            w_.begin(fn == wmr::FILLREGION ? emr::FILLRGN : emr::FRAMERGN);
            for (LONG v : {b.left, b.top, b.right - 1, b.bottom - 1}) w_.i32(v);
            w_.u32(rgn_size(*area));
            // Enhanced handles are the slot plus one, since index 0 stands for the metafile
            // itself.
            w_.u32(uint32_t(uint16_t(p(r, 1))) + 1);
            // The source gives height before width; the enhanced record takes width first.
            if (fn == wmr::FRAMEREGION) w_.i32(p(r, 3)), w_.i32(p(r, 2));
            region_out(*area);
            w_.end();
            return true;
        }
        case wmr::INVERTREGION:
        case wmr::PAINTREGION: {
            if (!need(1)) return false;
            const region::Region *area = region_at(0);
            if (!area) return true;
            const RECT b = bounds_of(*area);
            w_.begin(fn == wmr::INVERTREGION ? emr::INVERTRGN : emr::PAINTRGN);
            for (LONG v : {b.left, b.top, b.right - 1, b.bottom - 1}) w_.i32(v);
            w_.u32(rgn_size(*area));
            region_out(*area);
            w_.end();
            return true;
        }
        case wmr::SELECTCLIPREGION: {  // a slot without a region removes the clip
            if (!need(1)) return false;
            const region::Region *area = region_at(0);
            w_.begin(emr::EXTSELECTCLIPRGN);
            // A size of 0 announces that no region data follows, which together with RGN_COPY
            // resets the clip.
            w_.u32(area ? rgn_size(*area) : 0);
            w_.u32(RGN_COPY);
            if (area) region_out(*area);
            w_.end();
            return true;
        }
        case wmr::CREATEPALETTE: {  // version, count, entries
            if (!need(2)) return false;
            const uint32_t count = r.u16_at(8);
            // Checked before new_slot(), so a truncated palette takes no slot.
            if (!r.need(10, size_t(count) * 4)) return false;
            const int slot = new_slot();
            if (slot < 0) return true;
            w_.begin(emr::CREATEPALETTE);
            w_.u32(uint32_t(slot + 1));
            w_.u16(0x300);
            w_.u16(uint16_t(count));
            for (size_t i = 0; i < size_t(count) * 4; ++i) w_.u8(r.u8_at(10 + i));
            w_.end();
            return true;
        }
        case wmr::SELECTPALETTE: {
            if (!need(1)) return false;
            const uint32_t slot = uint16_t(p(r, 0));
            // Remembered because the set-entries and resize records name no palette, while their
            // enhanced forms need a handle. A slot not in use leaves the remembered one unchanged.
            if (slot < slots_.size() && slots_[slot]) selected_palette_ = int(slot);
            w_.simple(emr::SELECTPALETTE, {int32_t(slot + 1)});
            return true;
        }
        case wmr::REALIZEPALETTE: w_.simple(emr::REALIZEPALETTE, {}); return true;
        case wmr::SETPALENTRIES: {  // of the selected palette: start, count, entries
            if (!need(2)) return false;
            const uint32_t start = r.u16_at(6), count = r.u16_at(8);
            if (!r.need(10, size_t(count) * 4)) return false;
            if (selected_palette_ < 0) return true;  // the default palette stays as it is
            w_.begin(emr::SETPALETTEENTRIES);
            for (uint32_t v : {uint32_t(selected_palette_ + 1), start, count}) w_.u32(v);
            for (size_t i = 0; i < size_t(count) * 4; ++i) w_.u8(r.u8_at(10 + i));
            w_.end();
            return true;
        }
        case wmr::RESIZEPALETTE: {  // of the selected palette
            if (!need(1)) return false;
            // While the default palette is selected there is no handle to name, so the record is
            // accepted and dropped.
            if (selected_palette_ >= 0)
                w_.simple(emr::RESIZEPALETTE, {selected_palette_ + 1, int32_t(uint16_t(p(r, 0)))});
            return true;
        }
        case wmr::FLOODFILL:  // colour, y, x
        case wmr::EXTFLOODFILL: {  // mode, colour, y, x
            const bool ext = fn == wmr::EXTFLOODFILL;
            if (!need(ext ? 5 : 4)) return false;
            // The extended form has a mode word in front, moving the rest along by one. The colour
            // fills two words, so y is parameter 2 in the plain form and 3 in the extended one.
            const size_t base = ext ? 1 : 0;
            const uint32_t color = r.u32_at(6 + base * 2);
            const int y = p(r, base + 2), x = p(r, base + 3);
            // Only the starting point is added to the bounds; the record does not say how far the
            // fill spreads.
            cover(x, y, x, y, false);
            // The plain form becomes mode 0, filling up to a border of the given colour.
            w_.simple(emr::EXTFLOODFILL, {x, y, int32_t(color), ext ? int32_t(uint16_t(p(r, 0))) : 0});
            return true;
        }
        // A function not handled here is skipped without output and does not count as malformed.
        default: return true;
    }
}

}  // namespace vxp::metafile::wmf
