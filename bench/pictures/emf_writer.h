// Small enhanced metafiles written record by record for the benchmarks: a
// reference device of one pixel a millimetre whose frame covers `w` x `h`
// pixels, so the box (0, 0, w - 1, h - 1) plays it 1:1.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench_emf {

class Emf {
public:
    Emf(int w, int h) : w_(w), h_(h) {}
    Emf &rec(uint32_t type, const std::vector<int32_t> &values, const std::vector<uint8_t> &tail = {}) {
        const size_t size = (8 + 4 * values.size() + tail.size() + 3) & ~size_t(3);
        put(type);
        put(uint32_t(size));
        for (int32_t v : values) put(uint32_t(v));
        bytes_.insert(bytes_.end(), tail.begin(), tail.end());
        bytes_.resize(bytes_.size() + (size - 8 - 4 * values.size() - tail.size()), 0);
        ++records_;
        return *this;
    }
    // Writes the file and gives its path.
    std::string write(const std::string &name) {
        rec(14, {0, 16, 20});  // EOF
        std::vector<uint8_t> out(108);
        const uint32_t head[27] = {1, 108, 0, 0, uint32_t(w_ - 1), uint32_t(h_ - 1), 0, 0, uint32_t((w_ - 1) * 100),
                                   uint32_t((h_ - 1) * 100), 0x464D4520, 0x10000, uint32_t(108 + bytes_.size()),
                                   records_ + 1, 16, 0, 0, 0, uint32_t(w_), uint32_t(h_), uint32_t(w_),
                                   uint32_t(h_)};
        std::memcpy(out.data(), head, sizeof head);
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        const std::string path = "/tmp/vartelix_bench_" + std::to_string(getpid()) + "_" + name;
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
        return path;
    }

private:
    void put(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(v >> (8 * i)));
    }
    int w_, h_;
    std::vector<uint8_t> bytes_;
    uint32_t records_ = 0;
};

// A bottom-up 24-bit BITMAPINFOHEADER and its rows of a colour ramp.
inline std::vector<uint8_t> dib24(int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> d(40 + size_t(stride) * size_t(h));
    const int32_t head[10] = {40, w, h, 1 | (24 << 16), 0, stride * h, 0, 0, 0, 0};
    std::memcpy(d.data(), head, 40);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) d[40 + size_t(y) * size_t(stride) + size_t(x)] = uint8_t(x * 7 + y * 13);
    return d;
}

}  // namespace bench_emf
