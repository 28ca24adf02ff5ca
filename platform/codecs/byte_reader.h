// The one way the file readers look at bytes: a cursor over a block that can
// never move past its end. A read beyond the end gives zeros and leaves the
// reader failed, so a reader can take a whole header in a row of reads and
// test `ok()` once afterwards. Values are little-endian whatever the host's
// order: each is put together byte by byte.
//
// Besides the cursor, fields at fixed offsets from the block's start (the
// `_at` reads) serve formats laid out as records of known places; they leave
// the cursor alone and fail the reader the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vxp::codecs {

class ByteReader {
public:
    ByteReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    size_t size() const { return size_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool ok() const { return ok_; }

    // Moves to an absolute offset; past the end fails.
    bool seek(uint64_t offset) {
        if (offset > size_) return fail();
        pos_ = size_t(offset);
        return true;
    }
    bool skip(uint64_t count) { return seek(uint64_t(pos_) + count); }

    uint8_t u8() {
        if (pos_ >= size_) return uint8_t(fail());
        return data_[pos_++];
    }
    uint16_t u16() {
        if (remaining() < 2) return uint16_t(fail());
        uint16_t v = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    uint32_t u32() {
        if (remaining() < 4) return uint32_t(fail());
        uint32_t v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 |
                     uint32_t(data_[pos_ + 2]) << 16 | uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    int32_t i32() { return int32_t(u32()); }
    int16_t i16() { return int16_t(u16()); }

    // `count` bytes from the cursor, or null (and failed) when fewer are left.
    const uint8_t *bytes(uint64_t count) {
        if (count > remaining()) {
            fail();
            return nullptr;
        }
        const uint8_t *p = data_ + pos_;
        pos_ += size_t(count);
        return p;
    }

    // Whether [offset, offset + count) lies inside the block.
    bool has(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }
    // The same, failing the reader when it does not.
    bool need(uint64_t offset, uint64_t count) {
        if (!has(offset, count)) fail();
        return ok_;
    }
    uint8_t u8_at(uint64_t offset) { return need(offset, 1) ? data_[offset] : 0; }
    uint16_t u16_at(uint64_t offset) {
        if (!need(offset, 2)) return 0;
        return uint16_t(data_[offset] | data_[offset + 1] << 8);
    }
    uint32_t u32_at(uint64_t offset) {
        if (!need(offset, 4)) return 0;
        const uint8_t *p = data_ + offset;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int16_t i16_at(uint64_t offset) { return int16_t(u16_at(offset)); }
    int32_t i32_at(uint64_t offset) { return int32_t(u32_at(offset)); }
    // An IEEE single from its little-endian bits.
    float f32_at(uint64_t offset) {
        const uint32_t bits = u32_at(offset);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // The `count` bytes at `offset`, or null (and failed) when they do not
    // all lie inside.
    const uint8_t *bytes_at(uint64_t offset, uint64_t count) { return need(offset, count) ? data_ + offset : nullptr; }

    // A reader over `count` bytes from `offset`, cut to what the block holds.
    ByteReader sub(uint64_t offset, uint64_t count) const {
        if (offset > size_) return ByteReader(data_ + size_, 0);
        uint64_t left = size_ - offset;
        return ByteReader(data_ + offset, size_t(count < left ? count : left));
    }

private:
    bool fail() {
        ok_ = false;
        return false;
    }
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace vxp::codecs
