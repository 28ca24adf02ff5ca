// Every metafile of the corpora and the reference files, the damaged ones
// included, drawn stretched and kept in proportion through a clip region:
// each returns (no picture hangs), changes nothing outside the clip, and leaves
// no GDI object behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "fixtures.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> metafiles() {
    std::vector<std::string> out;
    for (const char *sub : {"corpora", "reference/files", "fuzz"}) {
        fs::path root = fs::path(vxtest::shared_dir()) / sub;
        if (!fs::exists(root)) continue;
        for (const auto &e : fs::recursive_directory_iterator(root)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".emf" || ext == ".wmf")) out.push_back(e.path().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class MetafileCorpora : public CanvasTest {};

TEST_F(MetafileCorpora, EveryFilePlaysInsideTheClipQuicklyAndLeavesNothing) {
    const std::vector<std::string> files = metafiles();
    ASSERT_GT(files.size(), 40u) << "the corpora are missing from " << vxtest::shared_dir();
    constexpr int W = 160, H = 120;
    const vx_color ground = 0x123456;
    for (const std::string &path : files) {
        SCOPED_TRACE(path);
        const bool emf = path.size() > 4 && path.compare(path.size() - 4, 4, ".emf") == 0;
        ASSERT_NE(BeginImage(W, H, ground), 0);
        // The clip: a band across the middle of the canvas.
        ImageBeginPath();
        ImageFillRect(20, 30, 139, 89, 0);
        ImageEndPath();
        ImageSelectClipPath(RGN_COPY);
        const int objects = vxp::testing::live_gdi_objects();
        for (int keep = 0; keep < 2; ++keep) {
            const auto start = std::chrono::steady_clock::now();
            if (emf) ImageDrawEMF(path.c_str(), -10, 10, 150, 110, keep);
            else ImageDrawWMF(path.c_str(), -10, 10, 150, 110, keep);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // A guard against a picture that never ends, not a measure of
            // speed: the sanitizer build on a busy machine is many times
            // slower than a release build, and bench/ measures the cost.
            EXPECT_LT(seconds, 15.0);
            EXPECT_EQ(vxp::testing::live_gdi_objects(), objects) << "objects left by the picture";
        }
        int outside = 0;
        ImageResetClipRegion();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= 20 && x < 139 && y >= 30 && y < 89;
                if (!inside && uint32_t(GetPixelEx(x, y)) != ground) ++outside;
            }
        EXPECT_EQ(outside, 0) << "pixels drawn outside the clip";
        EndImage(nullptr);
    }
}

}  // namespace
