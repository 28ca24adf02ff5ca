#include "codecs/bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "codecs/bmp_rows.h"

namespace vxp::codecs {

namespace {

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5;

// How far a reader goes with a file that is damaged or unusual.
struct Leniency {
    // Bytes past the end of the block read as zeros, as in a mapped file.
    bool zeros_past_end = false;
    // A header of a known depth and size whose compression does not fit
    // its depth or orientation gives a picture of zero bits (colour-table
    // entry 0, or black), as a bitmap made from the header whose bits could
    // not be set.
    bool blank_when_undecodable = false;
    // 16-bit pixels of 5-5-5 and 5-6-5 through 5 bits a channel (see
    // bmp_rows.h).
    bool five_bit_16 = false;
    // 32-bit pixels without bit fields keep their fourth byte as alpha: an
    // icon entry's, and a strip's for an image list.
    bool fourth_byte_alpha = false;
    // An image list's strip: see decode().
    bool strip_alpha = false;
};

constexpr Leniency kBitmapFile{true, true, true, false, false};
constexpr Leniency kIconEntry{false, false, false, true, false};

struct Header {
    DibInfo info;
    uint32_t clr_used = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    bool masks_given = false;
    size_t start = 0;       // offset of the header in the block
    size_t palette_at = 0;  // offset of the colour table
    int entry_size = 4;     // 3 for the core header's RGBTRIPLE
};

bool known_header_size(uint32_t hs) {
    return hs == 12 || (hs >= 16 && hs <= 64) || hs == 108 || hs == 124;
}

ReadStatus read_header(ByteReader &r, Header &h, const Leniency &how) {
    h.start = r.position();
    uint32_t hs = r.u32();
    if (!r.ok()) return Refusal::Truncated;
    if (!known_header_size(hs)) return Refusal::BadHeader;
    DibInfo &in = h.info;
    in.header_size = hs;
    if (hs == 12) {
        in.width = r.u16();
        in.height = r.u16();
        in.planes = r.u16();
        in.bits = r.u16();
        in.os2 = true;
        h.entry_size = 3;
        if (!r.ok() && !how.zeros_past_end) return Refusal::Truncated;
    } else {
        ByteReader f = r.sub(r.position(), hs - 4);
        // Fields past a short header's end read as zero, as its format says.
        auto field32 = [&](uint32_t at) -> uint32_t {
            if (at + 4 > hs) return 0;
            ByteReader q = f.sub(at - 4, 4);
            uint32_t v = q.u32();
            return q.ok() ? v : 0;
        };
        in.width = int32_t(field32(4));
        in.height = int32_t(field32(8));
        uint32_t pb = field32(12);
        in.planes = int(pb & 0xFFFF);
        in.bits = int(pb >> 16);
        in.compression = field32(16);
        h.clr_used = field32(32);
        in.os2 = !(hs == 40 || hs == 52 || hs == 56 || hs == 108 || hs == 124);
        if (hs >= 52) {
            for (int i = 0; i < 3; ++i) h.masks[i] = field32(40 + 4 * i);
            if (hs >= 56) h.masks[3] = field32(52);
            h.masks_given = true;
        }
        if (f.size() < hs - 4 && !how.zeros_past_end) return Refusal::Truncated;  // the file ends inside its header
    }
    h.palette_at = h.start + hs;
    // Masks follow a 40-byte header only where the depth has bit fields;
    // at other depths the colour table starts right after the header.
    if (!in.os2 && in.compression == kBitfields && hs == 40 && (in.bits == 16 || in.bits == 32)) {
        ByteReader m = r.sub(h.palette_at, 12);
        for (int i = 0; i < 3; ++i) h.masks[i] = m.u32();
        if (!m.ok() && !how.zeros_past_end) return Refusal::Truncated;
        h.masks_given = true;
        h.palette_at += 12;
    }
    if (h.palette_at > r.size() && !how.zeros_past_end) return Refusal::Truncated;
    return {};
}

// Whether a bitmap can be made from the header at all.
ReadStatus header_loadable(const DibInfo &in, const Leniency &how) {
    if (in.planes != 1) return Refusal::BadHeader;
    switch (in.bits) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return Refusal::BadHeader;
    }
    if (in.width <= 0 || in.height == 0) return Refusal::BadHeader;
    const int64_t h = in.height < 0 ? -in.height : in.height;
    if (!size_allowed(in.width, h)) return Refusal::TooLarge;
    bool loadable = false;
    switch (in.compression) {
        case kRgb: case kRle8: case kRle4: loadable = true; break;
        // OS/2 uses 3 for its Huffman coding and 4 for 24-bit runs, which
        // nothing here reads; JPEG and PNG pixels make no bitmap.
        case kBitfields: loadable = !in.os2; break;
        case kJpeg: case kPng: loadable = false; break;
        default: loadable = how.blank_when_undecodable && !in.os2;
    }
    if (!loadable) return Refusal::BadHeader;
    return {};
}

// Whether its pixels can be decoded: the compression fits the depth, and
// runs only come bottom-up.
bool pixels_decodable(const DibInfo &in) {
    switch (in.compression) {
        case kRgb: return true;
        case kRle8: return in.bits == 8 && in.height > 0;
        case kRle4: return in.bits == 4 && in.height > 0;
        case kBitfields: return in.bits == 16 || in.bits == 32;
        default: return false;
    }
}

ReadStatus header_valid(const DibInfo &in) {
    if (ReadStatus loadable = header_loadable(in, Leniency{}); !loadable) return loadable;
    if (!pixels_decodable(in)) return Refusal::BadHeader;
    return {};
}

// The colour table, always as long as the depth asks; entries the file does
// not give are black.
void read_palette(ByteReader r, const Header &h, int64_t bits_at, uint32_t out[256]) {
    std::fill(out, out + 256, 0u);
    const int bits = h.info.bits;
    if (bits > 8) return;
    uint64_t n = uint64_t(1) << bits;
    if (h.clr_used && h.clr_used < n) n = h.clr_used;
    // The core header has no count: the room before the pixels tells.
    if (h.info.os2 && bits_at > int64_t(h.palette_at))
        n = std::min<uint64_t>(n, uint64_t(bits_at - int64_t(h.palette_at)) / h.entry_size);
    if (!r.seek(h.palette_at)) return;
    for (uint64_t i = 0; i < n; ++i) {
        uint32_t b = r.u8(), g = r.u8(), red = r.u8();
        if (h.entry_size == 4) r.u8();
        if (!r.ok()) return;
        out[i] = red << 16 | g << 8 | b;
    }
}

// Runs paint colours of the table straight into the picture, which starts
// in entry 0 everywhere: pixels the stream leaves unset keep it.
void decode_rle(ByteReader r, const DibInfo &in, const uint32_t palette[256], Image &out) {
    const bool four = in.compression == kRle4;
    const int width = out.width, height = out.height;
    int64_t x = 0, y = 0;  // y counts rows from the bottom
    // The part of [x, x + n) inside the row, or an empty span.
    auto clip = [&](int64_t n, int64_t &from, int64_t &to) {
        from = std::min<int64_t>(x, width);
        to = std::min<int64_t>(x + n, width);
    };
    while (r.remaining() >= 2 && y < height) {
        uint8_t n = r.u8(), c = r.u8();
        if (n > 0) {
            int64_t from, to;
            clip(n, from, to);
            uint32_t *row = out.row(int(height - 1 - y));
            if (!four) {
                std::fill(row + from, row + to, palette[c]);
            } else {
                const uint32_t even = palette[c >> 4], odd = palette[c & 15];
                for (int64_t k = from; k < to; ++k) row[k] = (k - x) & 1 ? odd : even;
            }
            x += n;
            continue;
        }
        if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            return;
        } else if (c == 2) {
            uint8_t dx = r.u8(), dy = r.u8();
            if (!r.ok()) return;
            x += dx;
            y += dy;
        } else {
            size_t bytes = four ? (size_t(c) + 1) / 2 : c;
            const uint8_t *p = r.bytes(bytes);
            if (!p) return;
            int64_t from, to;
            clip(c, from, to);
            uint32_t *row = out.row(int(height - 1 - y));
            for (int64_t k = from; k < to; ++k) {
                const int64_t i = k - x;
                row[k] = palette[four ? uint8_t(i & 1 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]];
            }
            x += c;
            if (bytes & 1) r.skip(1);
        }
    }
}

// Fills a picture whose bits are all zero: entry 0 of the table, or black.
void fill_zero_bits(Image &out, const DibInfo &in, const uint32_t palette[256]) {
    out.bits = in.bits;
    out.first_entry = in.bits <= 8 ? palette[0] : 0;
    if (in.bits <= 8 && palette[0])
        for (uint32_t &v : out.pixels) v = palette[0];
}

ReadStatus decode(ByteReader &file, const Header &h, int64_t bits_offset, Image &out, const Leniency &how) {
    const DibInfo &in = h.info;
    const int width = int(in.width);
    const bool top_down = in.height < 0;
    const int height = int(top_down ? -in.height : in.height);

    size_t bits_at = h.palette_at;
    if (in.bits <= 8) {
        uint64_t n = uint64_t(1) << in.bits;
        if (h.clr_used && h.clr_used < n) n = h.clr_used;
        bits_at += size_t(n) * size_t(h.entry_size);
    }
    // A pixel offset that points into the headers cannot be meant.
    if (bits_offset >= int64_t(h.palette_at)) {
        if (uint64_t(bits_offset) > file.size() && !how.zeros_past_end) return Refusal::Truncated;
        bits_at = size_t(std::min<uint64_t>(uint64_t(bits_offset), file.size() + 1));
    }
    if (bits_at > file.size() && !how.zeros_past_end) return Refusal::Truncated;

    uint32_t palette[256];
    read_palette(file, h, bits_offset >= 0 ? bits_offset : int64_t(bits_at), palette);

    ByteReader px = file.sub(bits_at, file.size() - std::min(bits_at, file.size()));
    if (!pixels_decodable(in)) {
        if (!how.blank_when_undecodable) return Refusal::BadHeader;
        if (!allocate(out, width, height)) return Refusal::OutOfMemory;
        fill_zero_bits(out, in, palette);
        return {};
    }
    if (in.compression == kRle8 || in.compression == kRle4) {
        if (!allocate(out, width, height)) return Refusal::OutOfMemory;
        fill_zero_bits(out, in, palette);
        decode_rle(px, in, palette, out);
        return {};
    }

    const uint64_t stride = ((uint64_t(width) * uint64_t(in.bits) + 31) / 32) * 4;
    const uint64_t last_row = (uint64_t(width) * uint64_t(in.bits) + 7) / 8;
    const bool complete = stride * uint64_t(height - 1) + last_row <= px.size();
    if (!complete && !how.zeros_past_end) return Refusal::Truncated;
    // Every row is written below, from the file or from zeros.
    if (!allocate(out, width, height, /*zeroed=*/false)) return Refusal::OutOfMemory;
    out.bits = in.bits;
    out.first_entry = in.bits <= 8 ? palette[0] : 0;

    uint32_t m[4] = {0, 0, 0, 0};
    if (in.compression == kBitfields && h.masks_given) {
        std::copy(h.masks, h.masks + 4, m);
    } else if (in.bits == 16) {
        m[0] = 0x7C00, m[1] = 0x03E0, m[2] = 0x001F;
    } else {
        m[0] = 0xFF0000, m[1] = 0xFF00, m[2] = 0xFF;
    }
    // The alpha mask counts only in the headers that have one; the 40-byte
    // header's three masks never include it.
    if (in.compression != kBitfields || in.header_size < 56) m[3] = 0;
    if (how.fourth_byte_alpha && in.bits == 32 && in.compression == kRgb) m[3] = 0xFF000000u;
    // For an image list, bit fields keep the stored fourth byte as alpha only
    // where the colours are in their usual places; other layouts have none.
    if (how.strip_alpha && in.bits == 32 && in.compression == kBitfields)
        m[3] = m[0] == 0xFF0000u && m[1] == 0xFF00u && m[2] == 0xFFu ? 0xFF000000u : 0;
    out.alpha = m[3] != 0;

    RowLayout layout;
    layout.bits = in.bits;
    layout.palette = palette;
    layout.red = FieldRule(m[0]), layout.green = FieldRule(m[1]);
    layout.blue = FieldRule(m[2]), layout.alpha = FieldRule(m[3]);
    // The two 16-bit layouts the format names keep 5 bits a channel; others
    // are widened from all their bits.
    const bool named16 = m[2] == 0x1F && ((m[0] == 0x7C00 && m[1] == 0x3E0) || (m[0] == 0xF800 && m[1] == 0x7E0));
    layout.five_bit = how.five_bit_16 && named16;
    const RowConverter convert = row_converter(layout);

    const uint8_t *base = px.size() ? px.bytes(0) : nullptr;
    std::vector<uint8_t> partial;  // a row the file ends inside, zero-padded
    for (int i = 0; i < height; ++i) {
        uint32_t *d = out.row(top_down ? i : height - 1 - i);
        const uint64_t at = stride * uint64_t(i);
        if (complete || at + last_row <= px.size()) {
            convert(base + at, d, width, layout);
            continue;
        }
        try {
            partial.assign(size_t(stride), 0);
        } catch (const std::bad_alloc &) {
            return Refusal::OutOfMemory;
        }
        if (at < px.size()) std::memcpy(partial.data(), base + at, size_t(px.size() - at));
        convert(partial.data(), d, width, layout);
    }
    return {};
}

}  // namespace

ReadStatus read_dib(ByteReader &file, int64_t bits_offset, Image &out, DibInfo *info) {
    Header h;
    const ReadStatus header = read_header(file, h, Leniency{});
    if (info) *info = h.info;
    if (!header) return header;
    if (ReadStatus valid = header_valid(h.info); !valid) return valid;
    return decode(file, h, bits_offset, out, Leniency{});
}

ReadStatus read_bmp(const uint8_t *data, size_t size, Image &out, DibInfo *info, bool fourth_byte_alpha) {
    ByteReader r(data, size);
    const uint8_t b = r.u8(), m = r.u8();
    if (!r.ok() || b != 'B' || m != 'M') return Refusal::NotThisFormat;
    r.u32();  // the file size, which files get wrong
    r.u32();
    uint32_t bits_offset = r.u32();
    if (!r.ok()) return Refusal::Truncated;
    Leniency how = kBitmapFile;
    how.fourth_byte_alpha = how.strip_alpha = fourth_byte_alpha;
    Header h;
    const ReadStatus header = read_header(r, h, how);
    if (info) *info = h.info;
    if (!header) return header;
    if (ReadStatus loadable = header_loadable(h.info, how); !loadable) return loadable;
    return decode(r, h, bits_offset, out, how);
}

ReadStatus read_icon_dib(ByteReader entry, IconDib &out) {
    Header h;
    if (ReadStatus header = read_header(entry, h, kIconEntry); !header) return header;
    out.info = h.info;
    // The stored height covers the colour rows and the mask rows below them.
    DibInfo &in = h.info;
    if (in.height <= 0 || in.compression != kRgb) {
        if (!(in.compression == kBitfields && in.height > 0)) return Refusal::BadHeader;
    }
    const int64_t full = in.height;
    in.height = full / 2;
    if (in.height == 0) return Refusal::BadHeader;
    if (ReadStatus valid = header_valid(in); !valid) return valid;
    if (ReadStatus color = decode(entry, h, -1, out.color, kIconEntry); !color) return color;

    const int width = out.color.width, height = out.color.height;
    size_t bits_at = h.palette_at;
    if (in.bits <= 8) {
        uint64_t n = uint64_t(1) << in.bits;
        if (h.clr_used && h.clr_used < n) n = h.clr_used;
        bits_at += size_t(n) * size_t(h.entry_size);
    }
    const uint64_t stride = ((uint64_t(width) * uint64_t(in.bits) + 31) / 32) * 4;
    const uint64_t mask_at = bits_at + stride * uint64_t(height);
    const uint64_t mask_stride = ((uint64_t(width) + 31) / 32) * 4;
    try {
        out.mask.assign(size_t(width) * size_t(height), 0);
    } catch (const std::bad_alloc &) {
        return Refusal::OutOfMemory;
    }
    // A mask the file leaves out is all opaque, as for entries with alpha
    // that carry none.
    ByteReader m = entry.sub(mask_at, mask_stride * uint64_t(height));
    if (m.size() < mask_stride * uint64_t(height)) return {};
    const uint8_t *base = m.bytes(0);
    for (int i = 0; i < height; ++i) {
        const uint8_t *s = base + mask_stride * uint64_t(i);
        uint8_t *d = out.mask.data() + size_t(height - 1 - i) * size_t(width);
        for (int x = 0; x < width; ++x) d[x] = (s[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return {};
}

}  // namespace vxp::codecs
