// Palettes in enhanced metafile playback. They change no pixel of a
// true-colour surface; what they decide is the colour of palette-relative
// colours (PALETTEINDEX) and of DIBs whose colour tables hold palette
// indices (DIB_PAL_COLORS), looked up in the palette selected when the
// record plays.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/palette.h"
#include "metafile/emf_player.h"
#include "metafile/emf_records.h"
#include "vxp/gdi.h"
#include "vxp/gdi_palette.h"

namespace vxp::metafile {
namespace {

// `count` LOGPALETTE entries (red, green, blue, flags) from `off`; false
// when they reach past the record. More than a palette holds is no fault
// of the record: the palette calls refuse them.
bool read_entries(codecs::ByteReader &r, size_t off, uint32_t count, std::vector<PALETTEENTRY> &out) {
    if (count > r.size() / 4 || !r.need(off, size_t(count) * 4)) return false;
    out.resize(count);
    if (count > 0) std::memcpy(out.data(), r.bytes_at(off, size_t(count) * 4), size_t(count) * 4);
    return true;
}

}  // namespace

COLORREF EmfPlayer::resolve_color(COLORREF c) const {
    if ((c >> 24) == 0x01) {
        const std::vector<PALETTEENTRY> &e = gdi::selected_palette(d_.palette).entries;
        const PALETTEENTRY p = e[(c & 0xFFFF) < e.size() ? (c & 0xFFFF) : 0];
        return RGB(p.peRed, p.peGreen, p.peBlue);
    }
    return c & 0x00FFFFFF;  // an RGB value, or the RGB part of PALETTERGB
}


bool EmfPlayer::palette_record(uint32_t type, codecs::ByteReader &r) {
    std::vector<PALETTEENTRY> entries;
    switch (type) {
        case emr::CREATEPALETTE: {
            // ihPal, then a LOGPALETTE: version, count, entries.
            const uint32_t ih = r.u32_at(8), count = r.u16_at(14);
            if (!r.ok() || !read_entries(r, 16, count, entries)) return false;
            HPALETTE h = 0;
            if (count > 0) {
                std::vector<uint8_t> lp(4 + entries.size() * 4);
                const uint16_t head[2] = {0x300, uint16_t(count)};
                std::memcpy(lp.data(), head, 4);
                std::memcpy(lp.data() + 4, entries.data(), entries.size() * 4);
                h = CreatePalette(reinterpret_cast<const LOGPALETTE *>(lp.data()));
            }
            put(ih, h);
            return true;
        }
        case emr::SELECTPALETTE: {
            const uint32_t ih = r.u32_at(8);
            if (!r.ok()) return false;
            if (HGDIOBJ h = object_at(ih)) SelectPalette(dc_, h, FALSE);
            return true;
        }
        case emr::REALIZEPALETTE: RealizePalette(dc_); return true;
        case emr::SETPALETTEENTRIES: {
            const uint32_t ih = r.u32_at(8), start = r.u32_at(12), count = r.u32_at(16);
            if (!r.ok() || !read_entries(r, 20, count, entries)) return false;
            if (ih != 0 && count > 0) SetPaletteEntries(object_at(ih), start, count, entries.data());
            return true;
        }
        case emr::RESIZEPALETTE: {
            const uint32_t ih = r.u32_at(8), count = r.u32_at(12);
            if (!r.ok()) return false;
            if (ih != 0) ResizePalette(object_at(ih), count);
            return true;
        }
        default: return true;
    }
}

}  // namespace vxp::metafile
