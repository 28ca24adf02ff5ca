// Little-endian reads inside a record. A read past the record's end gives 0
// and marks the reader bad, so a record is decoded without a check per field
// and refused as a whole afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vxp::metafile {

class Bytes {
public:
    Bytes(const uint8_t *p, size_t n) : p_(p), n_(n) {}
    size_t size() const { return n_; }
    bool bad() const { return bad_; }
    bool has(size_t off, size_t len) const { return off <= n_ && len <= n_ - off; }
    // Marks the reader bad unless [off, off + len) lies inside.
    bool need(size_t off, size_t len) {
        if (!has(off, len)) bad_ = true;
        return !bad_;
    }
    uint32_t u32(size_t off) {
        if (!need(off, 4)) return 0;
        uint32_t v;
        std::memcpy(&v, p_ + off, 4);
        return v;
    }
    int32_t i32(size_t off) { return int32_t(u32(off)); }
    uint16_t u16(size_t off) {
        if (!need(off, 2)) return 0;
        return uint16_t(p_[off] | (p_[off + 1] << 8));
    }
    int16_t i16(size_t off) { return int16_t(u16(off)); }
    uint8_t u8(size_t off) { return need(off, 1) ? p_[off] : 0; }
    float f32(size_t off) {
        uint32_t v = u32(off);
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    const uint8_t *at(size_t off) const { return p_ + off; }

private:
    const uint8_t *p_;
    size_t n_;
    bool bad_ = false;
};

}  // namespace vxp::metafile
