// Small metafiles built record by record for the player's tests, a surface
// to play them on, and the DIBs and regions the records carry.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "metafile/emf_records.h"
#include "metafile/wmf_records.h"
#include "test_support.h"
#include "vxp/platform.h"

namespace mftest {

// Records are built by their names.
namespace emr = vxp::metafile::emr;
namespace wmr = vxp::metafile::wmr;

using Words = std::vector<int32_t>;

inline void append(Words &to, const Words &more) { to.insert(to.end(), more.begin(), more.end()); }

// An enhanced metafile on a 100 x 100 pixel, 100 x 100 mm reference device
// whose frame covers its 100 pixels, so a box of 0 to 99 plays it 1:1.
class Emf {
public:
    // A record of `type` with these words after its size.
    Emf &rec(uint32_t type, const Words &values) {
        words_.push_back(int32_t(type));
        words_.push_back(int32_t(8 + 4 * values.size()));
        append(words_, values);
        ++records_;
        return *this;
    }
    Emf &rec(uint32_t type, std::initializer_list<int32_t> values) { return rec(type, Words(values)); }
    std::vector<uint8_t> finish() {
        rec(emr::EOF_, {0, 16, 20});
        std::vector<uint8_t> out(108 + words_.size() * 4);
        std::memcpy(out.data() + 108, words_.data(), words_.size() * 4);
        const uint32_t head[27] = {1, 108, 0, 0, 99, 99, 0, 0, 9900, 9900, ENHMETA_SIGNATURE, 0x10000,
                                   uint32_t(out.size()), records_ + 1, 8, 0, 0, 0, 100, 100, 100, 100};
        std::memcpy(out.data(), head, sizeof head);
        return out;
    }

private:
    Words words_;
    uint32_t records_ = 0;
};

constexpr int32_t kStock = int32_t(0x80000000u);
constexpr COLORREF kBlue = 0xFF0000;

// A 100 x 100 true-colour surface painted blue.
struct Surface {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateBitmap(100, 100, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Surface() {
        HBRUSH blue = CreateSolidBrush(kBlue);
        HGDIOBJ ob = SelectObject(dc, blue), op = SelectObject(dc, GetStockObject(NULL_PEN));
        Rectangle(dc, 0, 0, 101, 101);
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(blue);
    }
    ~Surface() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

// Plays enhanced metafile bytes 1:1 onto the surface; false when they do not load.
inline bool play(Surface &s, const std::vector<uint8_t> &bytes) {
    // A scratch folder of this process's own, removed when it ends.
    static const vxtest::ScratchDir dir;
    static int n = 0;
    const std::string path = dir.path(std::to_string(++n) + ".emf");
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    HENHMETAFILE m = GetEnhMetaFileA(path.c_str());
    if (!m) return false;
    const RECT box{0, 0, 99, 99};
    PlayEnhMetaFile(s.dc, m, &box);
    DeleteEnhMetaFile(m);
    return true;
}

// A top-down DIB of 32-bit pixels (0x00RRGGBB, or with alpha in the top byte).
inline Words dib32(int w, int h, const std::vector<uint32_t> &pixels) {
    Words d = {40, w, -h, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
    for (uint32_t p : pixels) d.push_back(int32_t(p));
    return d;
}

// A top-down 1-bit DIB, black and white, one row of up to 32 pixels a word
// (the first pixel the top bit of the first byte).
inline Words dib1(int w, const std::vector<uint8_t> &rows) {
    Words d = {40, w, -int32_t(rows.size()), 1 | (1 << 16), 0, 0, 0, 0, 2, 0, 0, 0xFFFFFF};
    for (uint8_t r : rows) d.push_back(r);
    return d;
}

// The red, green / white, black picture most blits copy.
inline Words four_colours() { return dib32(2, 2, {0xFF0000, 0x00FF00, 0xFFFFFF, 0x000000}); }

// An RGNDATA of these rectangles.
inline Words region(std::initializer_list<RECT> rects) {
    Words d = {32, 1, int32_t(rects.size()), int32_t(rects.size() * 16), 0, 0, 0, 0};
    for (const RECT &r : rects) append(d, {r.left, r.top, r.right, r.bottom});
    return d;
}

// A Windows metafile: its header, then these records of 16-bit words.
inline std::vector<uint8_t> wmf_of(const std::vector<std::vector<uint16_t>> &records) {
    std::vector<uint16_t> w = {1, 9, 0x300, 0, 0, 1, 0, 0, 0};
    for (const auto &r : records) {
        const uint32_t size = uint32_t(r.size() + 2);
        w.push_back(uint16_t(size));
        w.push_back(uint16_t(size >> 16));
        w.insert(w.end(), r.begin(), r.end());
    }
    w.insert(w.end(), {3, 0, 0});
    w[3] = uint16_t(w.size());
    std::vector<uint8_t> b(w.size() * 2);
    std::memcpy(b.data(), w.data(), b.size());
    return b;
}

// A Windows metafile whose first record is a white rectangle with a black
// outline over 0 to 99, so the picture's bounds are that square and a box of
// 0 to 99 plays it 1:1.
inline std::vector<uint8_t> wmf(const std::vector<std::vector<uint16_t>> &records) {
    std::vector<std::vector<uint16_t>> all = {{wmr::RECTANGLE, 100, 100, 0, 0}};
    all.insert(all.end(), records.begin(), records.end());
    return wmf_of(all);
}

inline bool play_wmf(Surface &s, const std::vector<uint8_t> &bytes) {
    HENHMETAFILE m = SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), 0, nullptr);
    if (!m) return false;
    const RECT box{0, 0, 99, 99};
    PlayEnhMetaFile(s.dc, m, &box);
    DeleteEnhMetaFile(m);
    return true;
}

// Words of a DIB as 16-bit words, for Windows metafile records.
inline void put_words(std::vector<uint16_t> &to, const Words &words) {
    for (int32_t v : words) {
        to.push_back(uint16_t(uint32_t(v)));
        to.push_back(uint16_t(uint32_t(v) >> 16));
    }
}

}  // namespace mftest
