// Every BMP, ICO and CUR file of the corpora through each export that reads
// it: ImageDrawBitmap, ImageBitmapFill with a fill, ImageDrawIcon at three
// sizes, and ImageLoadImageList with a draw. None may crash, hang or leak,
// and the platform's live objects come back to their count after each file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "test_support.h"
#include "vartelix.h"
#include "vxp/testing.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> picture_files() {
    std::vector<std::string> out;
    for (const char *root : {"/corpora", "/reference/files"})
        for (const auto &e : fs::recursive_directory_iterator(vxtest::shared_dir() + root)) {
            if (!e.is_regular_file()) continue;
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext == ".bmp" || ext == ".dib" || ext == ".ico" || ext == ".cur")
                out.push_back(e.path().string());
        }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(Corpora, EveryPictureFileGoesThroughEveryReaderExport) {
    const std::vector<std::string> files = picture_files();
    ASSERT_GT(files.size(), 100u);
    ASSERT_NE(BeginImage(96, 80, 0x808080), 0);
    ImageSolidFill(0xFFFFFF);
    for (const std::string &f : files) {
        SCOPED_TRACE(f);
        const int before = vxp::testing::live_gdi_objects();
        const char *name = f.c_str();
        ImageDrawBitmap(name, -7, 3);
        ImageBitmapFill(name);
        ImageFillRectEx(2, 2, 90, 70);
        ImageSolidFill(0xFFFFFF);  // the pattern brush goes, as the next file's would
        for (int side : {0, 16, 48}) ImageDrawIcon(name, 5, -4, side, side);
        if (ImageLoadImageList(name, 16, 1, 0xFF00FF) == -1) ImageDrawImageList(1, 3, 3);
        ImageLoadImageList("", 16, 0, 0);  // a failed load leaves no list
        EXPECT_EQ(vxp::testing::live_gdi_objects(), before);
    }
    EndImage(nullptr);
}
