// POLYTEXTOUTA and POLYTEXTOUTW: after the record's header (bounds,
// graphics mode, scales, the count of strings), one EMRTEXT a string, each
// drawn as an EXTTEXTOUT's one would be. Offsets count from the record's
// start.
#include <vector>

#include "metafile/emf_player.h"
#include "metafile/emf_records.h"

namespace vxp::metafile {

bool EmfPlayer::poly_text_record(uint32_t type, codecs::ByteReader &r) {
    if (type != emr::POLYTEXTOUTA && type != emr::POLYTEXTOUTW) return true;
    const uint32_t strings = r.u32_at(36);
    if (!r.ok() || strings > r.size() / 40 || !r.need(40, size_t(strings) * 40)) return false;
    const bool wide = type == emr::POLYTEXTOUTW;
    std::vector<uint16_t> text;
    std::vector<int32_t> dx;
    for (uint32_t i = 0; i < strings; ++i) {
        const size_t at = 40 + size_t(i) * 40;
        const int32_t x = r.i32_at(at), y = r.i32_at(at + 4);
        const uint32_t count = r.u32_at(at + 8), off = r.u32_at(at + 12), options = r.u32_at(at + 16), off_dx = r.u32_at(at + 36);
        const RECT rect{r.i32_at(at + 20), r.i32_at(at + 24), r.i32_at(at + 28), r.i32_at(at + 32)};
        if (count > r.size() || !r.need(off, size_t(count) * (wide ? 2 : 1))) return false;
        text.clear();
        dx.clear();
        for (uint32_t k = 0; k < count; ++k) text.push_back(wide ? r.u16_at(off + k * 2) : r.u8_at(off + k));
        if (off_dx != 0) {
            if (!r.need(off_dx, size_t(count) * 4)) return false;
            for (uint32_t k = 0; k < count; ++k) dx.push_back(r.i32_at(off_dx + k * 4));
        }
        if (count > 0) draw_text(x, y, options, &rect, text, dx);
    }
    return !!r.ok();
}

}  // namespace vxp::metafile
