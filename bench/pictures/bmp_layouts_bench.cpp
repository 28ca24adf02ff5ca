// ImageDrawBitmap of every BMP layout of bmpsuite's good files, at 64 x 64
// and 1024 x 1024, against the file-read floor measured in the same run:
// open and read the same file, and copy the picture's pixels onto a canvas
// (what any drawing of the file must at least do).
//
// Each layout is timed in interleaved rounds (floor, draw, floor, draw...);
// the line gives the medians, the median of the per-round ratios and their
// spread. A ratio goal belongs to its floor: both are measured here, now.
//
//     bmp_layouts_bench [--rounds N] [--filter TEXT]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vartelix.h"

namespace {

// Low byte first, as BMP fields are stored; bits above the sixteenth are dropped, so a caller may
// pass a wider value.
void put16(std::vector<uint8_t> &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A layout as bmpsuite's g/ files store it.
struct Layout {
    const char *name;
    // 12, 40 or 124: make_file chooses the field widths, the palette entry size and the place of
    // the masks by this number.
    uint32_t header = 40;
    int bits = 24;
    // 0 is plain rows, 1 RLE8, 2 RLE4, and 3 says that colour masks are given.
    uint32_t compression = 0;
    bool top_down = false;
    std::vector<uint32_t> masks;  // after a 40-byte header
};

const std::vector<Layout> &layouts() {
    static const std::vector<Layout> v = {
        {"pal1", 40, 1, 0, false, {}},
        {"pal4", 40, 4, 0, false, {}},
        {"pal4rle", 40, 4, 2, false, {}},
        {"pal8", 40, 8, 0, false, {}},
        {"pal8rle", 40, 8, 1, false, {}},
        {"pal8topdown", 40, 8, 0, true, {}},
        {"pal8os2", 12, 8, 0, false, {}},
        {"pal8v5", 124, 8, 0, false, {}},
        {"rgb16", 40, 16, 0, false, {}},
        {"rgb16-565", 40, 16, 3, false, {0xF800, 0x7E0, 0x1F}},
        {"rgb16bfdef", 40, 16, 3, false, {0x7C00, 0x3E0, 0x1F}},
        {"rgb24", 40, 24, 0, false, {}},
        {"rgb32", 40, 32, 0, false, {}},
        {"rgb32bf", 40, 32, 3, false, {0xFF000000, 0xFF0, 0xFF0000}},
        {"rgb32bfdef", 40, 32, 3, false, {0xFF0000, 0xFF00, 0xFF}},
        {"rgba32v5", 124, 32, 3, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
    };
    return v;
}

// Rows of short runs, as a drawing's RLE file has them: runs of 1 to 24
// pixels and now and then an absolute run.
std::vector<uint8_t> rle_rows(int w, int h, bool four, std::mt19937 &rng) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w;) {
            // Cutting the run at w - x makes each row cover exactly w pixels, so no run spills
            // past the row's end.
            int n = std::min(w - x, 1 + int(rng() % 24));
            // An absolute run needs n of at least 3: after a zero byte, the values 0, 1 and 2 mean
            // end of row, end of bitmap and a position jump.
            if (rng() % 8 == 0 && n >= 3) {
                out.push_back(0);
                out.push_back(uint8_t(n));
                const int bytes = four ? (n + 1) / 2 : n;
                for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(rng()));
                // Absolute data is padded to an even length. Five 4-bit pixels take 3 bytes, so
                // one zero follows; five 8-bit pixels take 5 and get one too.
                if (bytes & 1) out.push_back(0);
            } else {
                out.push_back(uint8_t(n));
                out.push_back(uint8_t(rng()));
            }
            x += n;
        }
        out.push_back(0);
        out.push_back(0);
    }
    // 0, 1 ends the bitmap, after the 0, 0 that closed the last row.
    out.push_back(0);
    out.push_back(1);
    return out;
}

// Builds the whole file in memory: info header, masks, palette and pixels first, then the 14-byte
// file header, which needs their sizes.
std::vector<uint8_t> make_file(const Layout &l, int w, int h) {
    // The seed depends only on width and depth, so runs repeat the same bytes, and pal8, pal8os2
    // and pal8v5 share one palette and the same pixel bytes.
    std::mt19937 rng(uint32_t(w * 131 + l.bits));
    std::vector<uint8_t> hdr;
    put32(hdr, l.header);
    if (l.header == 12) {
        put16(hdr, uint32_t(w));
        put16(hdr, uint32_t(h));
        put16(hdr, 1);
        put16(hdr, uint32_t(l.bits));
    } else {
        put32(hdr, uint32_t(w));
        // A negative height marks rows stored from the top down.
        put32(hdr, uint32_t(l.top_down ? -h : h));
        put16(hdr, 1);
        put16(hdr, uint32_t(l.bits));
        put32(hdr, l.compression);
        // Image size, two resolutions and two colour counts. A colour count of 0 means the full
        // palette of 2^bits entries, which is what gets written below.
        for (int i = 0; i < 5; ++i) put32(hdr, 0);
        if (l.header > 40) {
            // In the longer header the masks are fields at offset 40, so the pixel offset doesn't
            // grow; behind a 40-byte header they are extra bytes, three masks moving the pixels to
            // 14 + 40 + 12 = 66.
            for (size_t i = 0; i < 4; ++i) put32(hdr, i < l.masks.size() ? l.masks[i] : 0);
            hdr.resize(l.header, 0);
        } else {
            for (uint32_t m : l.masks) put32(hdr, m);
        }
    }
    if (l.bits <= 8)
        for (int i = 0; i < (1 << l.bits); ++i) {
            const uint32_t c = rng();
            hdr.push_back(uint8_t(c));
            hdr.push_back(uint8_t(c >> 8));
            hdr.push_back(uint8_t(c >> 16));
            // The 12-byte header goes with three-byte palette entries, the others with four.
            if (l.header != 12) hdr.push_back(0);
        }
    std::vector<uint8_t> pixels;
    if (l.compression == 1 || l.compression == 2) {
        pixels = rle_rows(w, h, l.compression == 2, rng);
    } else {
        // Rows are rounded up to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 =
        // 16 bytes.
        const size_t stride = (size_t(w) * size_t(l.bits) + 31) / 32 * 4;
        pixels.resize(stride * size_t(h));
        for (uint8_t &b : pixels) b = uint8_t(rng());
    }
    std::vector<uint8_t> f = {'B', 'M'};
    put32(f, uint32_t(14 + hdr.size() + pixels.size()));
    put32(f, 0);
    put32(f, uint32_t(14 + hdr.size()));
    f.insert(f.end(), hdr.begin(), hdr.end());
    f.insert(f.end(), pixels.begin(), pixels.end());
    return f;
}

double now_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Result {
    double floor_ms, draw_ms, ratio, ratio_lo, ratio_hi;
};

Result measure(const std::string &path, size_t file_size, int w, int h, int draws, int rounds) {
    // A 64-pixel picture gets a 256-pixel canvas and moves over offsets 0 to 192; at 1024 the
    // canvas is the picture's size and the offset stays 0.
    const int cw = std::max(256, w), ch = std::max(256, h);
    std::vector<uint8_t> bytes(file_size + 4096);
    std::vector<uint32_t> canvas(size_t(cw) * size_t(ch)), picture(size_t(w) * size_t(h), 0x123456);
    auto floor_round = [&] {
        const double t0 = now_ms();
        for (int i = 0; i < draws; ++i) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t n = read(fd, bytes.data(), bytes.size());
            close(fd);
            // A failed open ends here as well, since read on descriptor -1 returns -1.
            if (n <= 0) std::abort();
            const int x = (i * 13) % (cw - w + 1), y = (i * 7) % (ch - h + 1);
            for (int r = 0; r < h; ++r)
                std::memcpy(&canvas[size_t(y + r) * size_t(cw) + size_t(x)], &picture[size_t(r) * size_t(w)],
                            size_t(w) * 4);
            // Tells the compiler that the canvas memory is used, so the copies can't be dropped as
            // dead stores.
            asm volatile("" : : "r"(canvas.data()) : "memory");
        }
        return now_ms() - t0;
    };
    auto draw_round = [&] {
        BeginImage(cw, ch, 0xFFFFFF);
        // The clock starts after BeginImage and stops before EndImage, leaving the canvas's making
        // and release out of the draw time.
        const double t0 = now_ms();
        for (int i = 0; i < draws; ++i)
            ImageDrawBitmap(path.c_str(), (i * 13) % (cw - w + 1), (i * 7) % (ch - h + 1));
        const double t = now_ms() - t0;
        EndImage(nullptr);
        return t;
    };
    floor_round();  // warm the page cache and the allocator
    draw_round();
    std::vector<double> f, d, r;
    for (int k = 0; k < rounds; ++k) {
        f.push_back(floor_round());
        d.push_back(draw_round());
        // Each draw is divided by the floor just before it, so slow drift of the machine touches
        // both. The median of these ratios can differ from the ratio of the two medians.
        r.push_back(d.back() / f.back());
    }
    // Takes a copy, so sorting leaves the rounds in order. An even count gives the upper middle
    // value, and an empty list is ruled out by main's minimum of one round.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(f), median(d), median(r), *std::min_element(r.begin(), r.end()),
            *std::max_element(r.begin(), r.end())};
}

}  // namespace

int main(int argc, char **argv) {
    int rounds = 7;
    std::string filter;
    // Options are read in pairs; a last argument without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--filter")) filter = argv[i + 1];
    }
    std::printf("%-12s %5s %6s %10s %10s %7s %15s\n", "layout", "size", "draws", "floor ms", "draw ms", "ratio",
                "ratio spread");
    for (int side : {64, 1024}) {
        // Small pictures are drawn more often to give a measurable round. The printed times are
        // for all draws of a round, not for one.
        const int draws = side == 64 ? 1000 : 10;
        for (const Layout &l : layouts()) {
            // A substring match: "rgb16" also selects rgb16-565 and rgb16bfdef.
            if (!filter.empty() && std::string(l.name).find(filter) == std::string::npos) continue;
            const std::vector<uint8_t> file = make_file(l, side, side);
            // The process id keeps runs side by side from overwriting each other's file; within a
            // run the layouts reuse the path in turn.
            const std::string path = "/tmp/vartelix_bmp_layouts_" + std::to_string(getpid()) + ".bmp";
            FILE *out = std::fopen(path.c_str(), "wb");
            std::fwrite(file.data(), 1, file.size(), out);
            std::fclose(out);
            const Result r = measure(path, file.size(), side, side, draws, rounds);
            std::remove(path.c_str());
            std::printf("%-12s %5d %6d %10.3f %10.3f %7.2f %7.2f - %5.2f\n", l.name, side, draws, r.floor_ms,
                        r.draw_ms, r.ratio, r.ratio_lo, r.ratio_hi);
        }
    }
    return 0;
}
