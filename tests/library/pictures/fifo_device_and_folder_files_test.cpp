// Names of things that are not plain files: every export that reads a file
// fails at once on them, as on a missing file, and the writers refuse them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "bmp_builder.h"
#include "codecs/file_bytes.h"
#include "fixtures.h"
#include "metafile/metafile_objects.h"
#include "pictures/file_gate.h"

namespace {

// Runs the reading and writing exports on names that open but are no plain files, and checks how
// much of a file the header-led readers take. The fixture fills a scratch folder with a FIFO, a
// folder, a small red bitmap and links to the FIFO and the bitmap, and the tests that follow build
// their cases from those names. Readers are judged by the canvas they leave, which must equal the
// one a missing file gives. Writers are judged by what stands under the name afterwards. The last
// test uses no files and pins down which names count as devices.
class NotPlainFiles : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        ASSERT_EQ(mkfifo(file("fifo").c_str(), 0600), 0);
        ASSERT_EQ(mkdir(file("folder").c_str(), 0700), 0);
        ASSERT_EQ(symlink(file("fifo").c_str(), file("link_to_fifo").c_str()), 0);
        vxtest::BmpLayout red;
        red.width = 2, red.height = 2, red.bits = 24;
        // Each row is two pixels of three bytes, blue first, padded from 6 to 8 bytes, so 0, 0,
        // 255 is a red pixel.
        red.pixels = {0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
        vxtest::write_file(file("red.bmp"), vxtest::build_bmp(red));
        ASSERT_EQ(symlink(file("red.bmp").c_str(), file("link_to_red.bmp").c_str()), 0);
    }
};

// The name is kept beside the call so that a failed comparison can say which export it came from.
struct Reader {
    const char *name;
    std::function<void(const char *)> call;
};

// Loading an image list or a bitmap fill paints nothing by itself, so those two entries draw
// afterwards; otherwise a wrongly accepted file would leave no trace in the pixels.
const Reader kReaders[] = {
    {"ImageDrawBitmap", [](const char *f) { ImageDrawBitmap(f, 0, 0); }},
    {"ImageDrawIcon", [](const char *f) { ImageDrawIcon(f, 0, 0, 2, 2); }},
    {"ImageLoadImageList", [](const char *f) {
         ImageLoadImageList(f, 1, 0, 0);
         ImageDrawImageList(0, 0, 0);
     }},
    {"ImageBitmapFill", [](const char *f) {
         ImageBitmapFill(f);
         ImageFillRectEx(0, 0, 4, 4);
     }},
    {"ImageDrawEMF", [](const char *f) { ImageDrawEMF(f, 0, 0, 4, 4, 0); }},
    {"ImageDrawWMF", [](const char *f) { ImageDrawWMF(f, 0, 0, 4, 4, 0); }},
};

}  // namespace

TEST_F(NotPlainFiles, EveryReaderFailsAtOnceOnWhatIsNoPlainFile) {
    // On Linux the names under /proc report themselves as regular files of size 0, so a test of
    // the file type alone would not stop them.
    const std::string names[] = {file("fifo"), file("link_to_fifo"), file("folder"), "/dev/zero",
                                 "/dev/null", "/proc/self/maps", "/proc/self/mem", "/dev/tty"};
    // Each call starts from a fresh 4 x 4 canvas and returns its 16 pixels row by row, so two
    // results can be compared whole and nothing carries over in the canvas between names.
    auto picture = [](const Reader &r, const std::string &name) {
        EXPECT_GT(BeginImage(4, 4, 0x123456), 0);
        r.call(name.c_str());  // a FIFO with no writer would block here for ever
        std::vector<int> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) pixels.push_back(GetPixelEx(x, y));
        EndImage(nullptr);
        return pixels;
    };
    for (const Reader &r : kReaders) {
        // The expected picture is taken from the same export on a missing name, not assumed to be
        // bare ground, because the fill entry still calls ImageFillRectEx after its load has
        // failed.
        const std::vector<int> missing = picture(r, file("missing"));
        for (const std::string &name : names) EXPECT_EQ(picture(r, name), missing) << r.name << " " << name;
    }
    // A link to a plain file is that file.
    ASSERT_GT(BeginImage(4, 4, 0x123456), 0);
    ImageDrawBitmap(file("link_to_red.bmp").c_str(), 0, 0);
    // Colours read back have red in the low byte, so the file's red pixel is 0x0000FF here.
    EXPECT_EQ(GetPixelEx(1, 1), 0x0000FF);
}

TEST_F(NotPlainFiles, TheWritersWriteOnlyToAPlainFileOrANewOne) {
    ASSERT_GT(BeginImage(1, 1, 0), 0);
    // The last name is spelled out as a std::string because a braced list in a range-for needs one
    // element type.
    for (const std::string &name : {file("fifo"), file("link_to_fifo"), file("folder"), std::string("/dev/full")}) {
        MakeColor(name.c_str(), 1, 2, 3);
        MakeColor2(name.c_str(), 1, 2, 3, 4, 5, 6);
        EndImage(name.c_str());  // the canvas ends; a FIFO with no reader would block it
        // EndImage ended the canvas although it could not write, so the next name needs a new one.
        ASSERT_GT(BeginImage(1, 1, 0), 0);
    }
    struct stat st {};
    // lstat looks at the name itself and follows no link, so a writer that had put something else
    // in the FIFO's place would be noticed.
    ASSERT_EQ(lstat(file("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    MakeColor(file("new.bmp").c_str(), 1, 2, 3);
    EXPECT_EQ(vxtest::read_file(file("new.bmp")).size(), 58u);
    MakeColor(file("link_to_red.bmp").c_str(), 1, 2, 3);
    // The size is read under the target's own name: the write went through the link, and no bytes
    // of the earlier bitmap remain behind the new ones.
    EXPECT_EQ(vxtest::read_file(file("red.bmp")).size(), 58u);
}

// Header first: what the header promises is read, never the file beyond it.
namespace {

// The kept buffer holds more from an earlier, larger file: only its size
// counts.
bool read_bmp_into_kept(const char *name, std::vector<uint8_t> &out) {
    // Being static, the buffer outlives the call, and it is set to 1 MiB before each read so that
    // a reader which forgets to set the size hands back far too much.
    static vxp::codecs::FileBuffer kept;
    kept.resize(1 << 20);
    const bool ok = vxp::codecs::read_bmp_into(name, kept);
    // Copied on failure too: the refused case allows 0 bytes, so a failed read has to leave the
    // buffer empty.
    out.assign(kept.data(), kept.data() + kept.size());
    return ok;
}

}  // namespace

TEST_F(NotPlainFiles, OnlyWhatTheHeaderPromisesIsRead) {
    vxtest::BmpLayout two;
    two.width = 2, two.height = 2, two.bits = 24;
    two.pixels.assign(16, 7);
    std::vector<uint8_t> bmp = vxtest::build_bmp(two);
    std::vector<uint8_t> emf(88, 0);
    // The least an EMF header needs: record type 1, record size 88, the signature at 40 and the
    // file length at 48. The fields are little-endian, so setting the low byte is enough for 88.
    emf[0] = 1, emf[4] = 88, emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F', emf[48] = 88;
    // A 6-byte directory with one 16-byte entry: 2 x 2, 32 bits, 40 bytes of image starting at
    // offset 22, which is 6 + 16.
    std::vector<uint8_t> icon = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0, 40, 0, 0, 0, 22, 0, 0, 0};
    icon.resize(22 + 40, 0);
    struct Case {
        const char *what;
        std::vector<uint8_t> head;
        std::function<bool(const char *, std::vector<uint8_t> &)> read;
        // For the bitmaps the limit is a sum: both headers, room for three masks and 256 colour
        // entries, and two rows of 8 bytes.
        size_t most;  // bytes read at most; 0: the read fails
    } cases[] = {
        {"a 2 x 2 BMP", bmp, vxp::codecs::read_bmp_bytes, 14 + 40 + 12 + 1024 + 16},
        {"no BMP", std::vector<uint8_t>(64, 'x'), vxp::codecs::read_bmp_bytes, 0},
        {"a 2 x 2 BMP into a kept buffer", bmp, read_bmp_into_kept, 14 + 40 + 12 + 1024 + 16},
        {"no BMP into a kept buffer", std::vector<uint8_t>(64, 'x'), read_bmp_into_kept, 0},
        {"one icon entry", icon, vxp::codecs::read_icon_bytes, 22 + 40},
        {"no icon", std::vector<uint8_t>(64, 0), vxp::codecs::read_icon_bytes, 0},
        {"an EMF of 88 bytes", emf, vxp::metafile::read_emf_file, 88},
    };
    // An EMF whose header claims less than its header or more than the file.
    for (uint32_t total : {0u, 87u, 4097u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        std::vector<uint8_t> e = emf;
        // With 4096 bytes in the file, 87 is one less than the header and 4097 one more than the
        // file, the nearest wrong values on either side.
        e.resize(4096);
        for (int i = 0; i < 4; ++i) e[48 + i] = uint8_t(total >> (8 * i));
        vxtest::write_file(file("claims.emf"), e);
        std::vector<uint8_t> got;
        EXPECT_FALSE(vxp::metafile::read_emf_file(file("claims.emf").c_str(), got)) << total;
    }
    for (Case &c : cases) {
        // 1 GiB behind the header, in a file with holes: reading it would show.
        const std::string name = file("big");
        vxtest::write_file(name, c.head);
        // truncate lengthens the file here; the added part reads as zeros.
        ASSERT_EQ(truncate(name.c_str(), off_t(1) << 30), 0);
        std::vector<uint8_t> got;
        const bool ok = c.read(name.c_str(), got);
        EXPECT_EQ(ok, c.most != 0) << c.what;
        EXPECT_LE(got.size(), c.most) << c.what;
        if (ok) {
            EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), got.begin())) << c.what;
        }
    }
}

// The cases fix the rule: only the last part of the path counts, up to its first dot, without
// trailing spaces. "C:\x\Com3 .txt.bmp" comes down to "Com3" and is a device, while "aux/file.bmp"
// comes down to "file" and is not. COM and LPT need exactly one digit after them.
TEST(DeviceNames, AreKnownInAnyCaseWithAnExtensionAndInAnyFolder) {
    const struct {
        const char *name;
        bool device;
    } cases[] = {
        {"CON", true}, {"prn", true}, {"Aux", true}, {"nul.emf", true}, {"COM1", true}, {"com9.bmp", true},
        {"LPT1", true}, {"lpt0.ico", true}, {"CONIN$", true}, {"conout$.wmf", true}, {"C:\\x\\Com3 .txt.bmp", true},
        {"dir/aux.tar.gz", true}, {"NUL.", true}, {"d:nul", true},
        {"COM10", false}, {"COMA", false}, {"console.bmp", false}, {"nul_file.emf", false}, {"xcon", false},
        {"aux/file.bmp", false}, {"", false}, {"COM", false}, {"LPT", false}, {"CONIN", false},
    };
    for (const auto &c : cases) EXPECT_EQ(vartelix::pictures::is_device_name(c.name), c.device) << c.name;
    EXPECT_FALSE(vartelix::pictures::is_device_name(nullptr));
}
