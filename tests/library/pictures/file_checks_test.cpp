// The structure checks the Windows builds run before the system's loaders
// see a file: every file the scenes draw passes (the odd BMPs the system
// draws as they are included), and a file whose sizes or offsets reach
// outside it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "pictures/file_checks.h"
#include "test_support.h"

using namespace vartelix::pictures;

namespace {

// Holds the structure checks to both sides of their job: sound files must pass and files with
// impossible fields must fail. The extension, compared in lower case, picks the check, and
// whatever is not a bitmap, icon or EMF goes to the WMF check. The first test walks the scene
// folders and expects a pass for each file it does not skip. The second takes good files,
// overwrites one field in a copy and expects a refusal, then adds a damaged corpus file and a cut
// run-length bitmap.
bool sound(const std::string &ext, const std::vector<uint8_t> &b) {
    if (ext == ".bmp") return bmp_file_sound(b.data(), b.size());
    if (ext == ".ico" || ext == ".cur") return icon_file_sound(b.data(), b.size());
    if (ext == ".emf") return emf_file_sound(b.data(), b.size());
    return wmf_file_sound(b.data(), b.size());
}

// Writes the low byte first, as BMP and EMF store their fields: 0x7FFFFFFF becomes FF FF FF 7F.
// The vector must already reach to at + 3, since nothing is appended.
void put32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

TEST(FileChecks, EveryFileOfTheScenesPasses) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const char *folder : {"reference/files", "corpora/libuemf", "corpora/libwmf", "corpora/bmpsuite/g",
                               "corpora/bmpsuite/q", "corpora/bmpsuite/b"}) {
        // The iterator throws when a folder does not exist, so a missing corpus fails the test
        // instead of shrinking it.
        for (const auto &e : fs::recursive_directory_iterator(vxtest::shared_dir() + "/" + folder)) {
            const std::string ext = e.path().extension().string(), name = e.path().filename().string();
            if (ext != ".bmp" && ext != ".ico" && ext != ".emf" && ext != ".wmf") continue;
            // Files cut or broken on purpose, which the loaders refuse.
            static const char *const kRefused[] = {"badbitcount.bmp", "badheadersize.bmp", "badplanes.bmp",
                                                   "reallybig.bmp", "badrle.bmp", "badrle4.bmp", "badwidth.bmp"};
            if (std::find(std::begin(kRefused), std::end(kRefused), name) != std::end(kRefused)) continue;
            // Parts of names excuse a file only in the reference folder. Elsewhere a name
            // containing "bad" is still checked unless the list above holds it whole.
            if (std::string(folder) == "reference/files" &&
                (name.find("cut") != name.npos || name.find("empty") != name.npos || name.find("only") != name.npos ||
                 name.find("wrong") != name.npos || name.find("bad") != name.npos ||
                 name.find("three_bytes") != name.npos))
                continue;
            EXPECT_TRUE(sound(ext, vxtest::read_file(e.path().string()))) << e.path();
            ++files;
        }
    }
    // Guards against folders that exist but hold next to nothing, where the loop would pass
    // without checking much.
    EXPECT_GT(files, 50);
}

TEST(FileChecks, SizesAndOffsetsOutsideTheFileFail) {
    const std::string dir = vxtest::shared_dir() + "/";
    const std::vector<uint8_t> bmp = vxtest::read_file(dir + "corpora/bmpsuite/g/pal8.bmp");
    const std::vector<uint8_t> rle = vxtest::read_file(dir + "corpora/bmpsuite/g/pal8rle.bmp");
    const std::vector<uint8_t> emf = vxtest::read_file(dir + "corpora/libuemf/test_libuemf_ref.emf");
    // The bases have to pass unchanged, or the refusals below would prove nothing. The run-length
    // file has its pass from the test above.
    ASSERT_TRUE(bmp_file_sound(bmp.data(), bmp.size()));
    ASSERT_TRUE(emf_file_sound(emf.data(), emf.size()));
    // Offset 4 holds the size of the header record, so this is where the next record starts; that
    // record's own size lies 4 bytes further on.
    const uint32_t first_record = vxtest::le32(emf, 4);
    // In the bitmaps, offset 10 is the start of the pixels, 14 the header size, 18 the width and
    // 34 the pixel size. The EMF handle count at 56 is only 16 bits wide, so the four bytes
    // written there clear the reserved word after it as well.
    const struct {
        const char *what;
        std::vector<uint8_t> base;
        size_t at;
        uint32_t value;
        bool (*check)(const uint8_t *, size_t);
    } cases[] = {
        {"run-length codes past the end", rle, 10, 0x7FFFFFFF, bmp_file_sound},
        {"width 2^31-1", bmp, 18, 0x7FFFFFFF, bmp_file_sound},
        {"a pixel size smaller than the rows", bmp, 34, 100, bmp_file_sound},
        {"header size 0", bmp, 14, 0, bmp_file_sound},
        {"EMF of no handles", emf, 56, 0, emf_file_sound},
        {"EMF longer than the file", emf, 48, 0xFFFFFFFF, emf_file_sound},
        {"EMF record of size 0", emf, first_record + 4, 0, emf_file_sound},
        {"EMF record of size 2^31", emf, first_record + 4, 0x80000000, emf_file_sound},
        {"EMF record count wrong", emf, 52, 0xFFFFFFFF, emf_file_sound},
        {"EMF description past the header", emf, 64, 0x7FFFFFFF, emf_file_sound},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> b = c.base;
        put32(b, c.at, c.value);
        EXPECT_FALSE(c.check(b.data(), b.size())) << c.what;
    }
    // A corrupted corpus file whose pen goes to table entry 0x89000001.
    const std::vector<uint8_t> pen =
        vxtest::read_file(dir + "corpora/libemf2svg/emf-corrupted/bad_corrupted_2014-12-13-133727.emf");
    EXPECT_FALSE(emf_file_sound(pen.data(), pen.size()));
    // Run-length codes cut off inside an absolute run.
    std::vector<uint8_t> cut(rle.begin(), rle.begin() + vxtest::le32(rle, 10));
    // The codes 0, 200 announce 200 literal pixels of one byte each, but only two bytes follow.
    cut.insert(cut.end(), {0, 200, 1, 2});
    EXPECT_FALSE(bmp_file_sound(cut.data(), cut.size()));
}
