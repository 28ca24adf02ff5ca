// Every good bmpsuite file, drawn by ImageDrawBitmap, against bmpsuite's own
// reference PNG of it (REFERENCE_MAP.tsv names the PNGs for each file; the
// one of the bitmap's size counts).
//
// 16-bit files may differ by a few steps in a channel: their PNGs round 5-
// and 6-bit channels to the nearest 8-bit value, while the platform keeps a
// 16-bit bitmap at 5 bits a channel and repeats its high bits below them, as
// the reference scenes of 16-bit files show (a 6-bit green loses its lowest
// bit, up to 5 steps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "codecs/png_reader.h"
#include "test_support.h"
#include "vartelix.h"
#include "vxp/platform.h"

namespace {

struct Entry {
    std::string bmp;
    std::vector<std::string> pngs;
};

std::vector<Entry> good_files() {
    std::ifstream in(vxtest::shared_dir() + "/corpora/bmpsuite/REFERENCE_MAP.tsv");
    std::vector<Entry> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string bmp, version, refs;
        std::getline(f, bmp, '\t');
        std::getline(f, version, '\t');
        std::getline(f, refs, '\t');
        if (bmp.rfind("g/", 0) != 0) continue;
        Entry e{bmp, {}};
        std::istringstream alts(refs);
        for (std::string a; alts >> a;)
            if (a != "|") e.pngs.push_back(a);
        out.push_back(e);
    }
    return out;
}

}  // namespace

TEST(BmpsuitePngs, EveryGoodFileDrawsAsItsReferencePng) {
    const std::vector<Entry> files = good_files();
    ASSERT_GE(files.size(), 20u);
    for (const Entry &e : files) {
        SCOPED_TRACE(e.bmp);
        const std::string dir = vxtest::shared_dir() + "/corpora/bmpsuite/";
        const bool sixteen = vxtest::le16(vxtest::read_file(dir + e.bmp), 28) == 16;
        bool sized = false;
        BITMAP size{};
        HBITMAP loaded = HBITMAP(LoadImageA(0, (dir + e.bmp).c_str(), IMAGE_BITMAP, 0, 0, 0x2050));
        ASSERT_NE(loaded, 0u) << "the library does not draw it";
        GetObjectW(loaded, sizeof size, &size);
        DeleteObject(loaded);
        for (const std::string &png_name : e.pngs) {
            std::vector<uint8_t> png = vxtest::read_file(dir + "html/" + png_name);
            vxp::codecs::Image want;
            ASSERT_TRUE(vxp::codecs::read_png(png.data(), png.size(), want)) << png_name;
            sized = want.width == size.bmWidth && want.height == size.bmHeight;
            if (!sized) continue;
            ASSERT_NE(BeginImage(want.width, want.height, 0x123456), 0);
            ImageDrawBitmap((dir + e.bmp).c_str(), 0, 0);
            int differ = 0;
            std::string first;
            for (int y = 0; y < want.height; ++y)
                for (int x = 0; x < want.width; ++x) {
                    const uint32_t w = want.row(y)[x];
                    const uint32_t got = uint32_t(GetPixelEx(x, y));
                    int worst = 0;
                    for (int k = 0; k < 3; ++k) {
                        const int a = int(w >> (16 - 8 * k) & 0xFF), b = int(got >> (8 * k) & 0xFF);
                        worst = std::max(worst, std::abs(a - b));
                    }
                    if (worst > (sixteen ? 5 : 0) && differ++ == 0)
                        first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
                }
            EndImage(nullptr);
            EXPECT_EQ(differ, 0) << png_name << ", first at " << first;
            break;
        }
        EXPECT_TRUE(sized) << "no reference PNG of the bitmap's size";
    }
}
