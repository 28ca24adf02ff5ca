#include "codecs/ico_reader.h"

#include "codecs/bmp_reader.h"
#include "codecs/byte_reader.h"
#include "codecs/png_reader.h"

namespace vxp::codecs {

namespace {

// The depth an entry's own header gives; 0 when it has none that reads.
int entry_bits(const uint8_t *p, size_t n, bool &png) {
    png = is_png(p, n);
    if (png) return 32;
    ByteReader r(p, n);
    uint32_t hs = r.u32();
    if (hs == 12) {
        r.skip(6);
    } else {
        r.skip(10);
    }
    int bits = r.u16();
    return r.ok() ? bits : 0;
}

}  // namespace

ReadStatus read_icon_directory(const uint8_t *data, size_t size, IconDirectory &out) {
    out = IconDirectory{};
    ByteReader r(data, size);
    uint16_t reserved = r.u16(), type = r.u16(), count = r.u16();
    if (!r.ok() || reserved != 0 || (type != 1 && type != 2)) return Refusal::NotThisFormat;
    if (count == 0) return Refusal::BadHeader;
    out.cursor = type == 2;
    for (int i = 0; i < count; ++i) {
        IconEntry e;
        e.width = r.u8();
        e.height = r.u8();
        r.skip(6);  // colour count, reserved, planes or hot spot
        e.size = r.u32();
        e.offset = r.u32();
        if (!r.ok()) break;
        if (e.width == 0) e.width = 256;
        if (e.height == 0) e.height = 256;
        // Size fields lie: an entry whose data would run past the end of the
        // file is read up to that end, and one that claims less than its
        // header needs is read on to the end too.
        if (e.offset >= size) continue;
        if (e.size > size - e.offset || e.size < 40) e.size = uint32_t(size - e.offset);
        e.bits = entry_bits(data + e.offset, e.size, e.png);
        out.entries.push_back(e);
    }
    if (out.entries.empty()) return Refusal::Truncated;  // no entry's data lies in the file
    return {};
}

ReadStatus read_icon_entry(const uint8_t *data, size_t size, const IconEntry &entry, IconPicture &out) {
    out = IconPicture{};
    if (entry.offset > size || entry.size > size - entry.offset) return Refusal::Truncated;
    const uint8_t *p = data + entry.offset;
    if (entry.png) {
        if (ReadStatus png = read_png(p, entry.size, out.color); !png) return png;
        out.mask.assign(out.color.pixels.size(), 0);
        return {};
    }
    IconDib dib;
    if (ReadStatus dib_read = read_icon_dib(ByteReader(p, entry.size), dib); !dib_read) return dib_read;
    out.color = std::move(dib.color);
    out.mask = std::move(dib.mask);
    // Only 32-bit entries carry alpha, and only when some pixel uses it.
    out.color.alpha = false;
    if (out.color.bits == 32)
        for (uint32_t v : out.color.pixels)
            if (v >> 24) {
                out.color.alpha = true;
                break;
            }
    if (!out.color.alpha)
        for (uint32_t &v : out.color.pixels) v &= 0xFFFFFFu;
    return {};
}

}  // namespace vxp::codecs
