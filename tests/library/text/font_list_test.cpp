// The font list and the font mapper on a machine whose fonts the test
// knows: fontconfig is pointed at a folder of the test's own holding copies
// of three installed fonts and a small bitmap font written here. The
// configuration keeps the system's rules (conf.d), so the usual aliases
// ("Arial" is Liberation Sans) hold, but none of its font folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "text/font_list.h"
#include "test_support.h"
#include "text/font_mapper.h"
#include "vartelix.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

namespace {

// One glyph, "A", 8 pixels: a font with no outlines.
const char kBitmapFont[] = R"(STARTFONT 2.1
FONT -misc-tinybits-medium-r-normal--8-80-75-75-c-80-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 8 8 0 -1
STARTPROPERTIES 4
FAMILY_NAME "Tinybits"
FONT_ASCENT 7
FONT_DESCENT 1
DEFAULT_CHAR 65
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 8 0
BBX 8 8 0 -1
BITMAP
18
24
42
7E
42
42
42
00
ENDCHAR
ENDFONT
)";

class KnownFonts : public ::testing::Test {
protected:
    void SetUp() override {
        vxp::testing::reset();
        namespace fs = std::filesystem;
        fs::create_directories(dir_.path("fonts"));
        const std::string lib = "/usr/share/fonts/truetype/liberation2/", dv = "/usr/share/fonts/truetype/dejavu/";
        for (const std::string &f : {lib + "LiberationSans-Regular.ttf", dv + "DejaVuSansMono.ttf", dv + "DejaVuSerif-Bold.ttf"})
            fs::copy_file(f, dir_.path("fonts/" + fs::path(f).filename().string()));
        std::ofstream(dir_.path("fonts/tinybits.bdf")) << kBitmapFont;
        std::ofstream(dir_.path("fonts.conf"))
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            << "<dir>" << dir_.path("fonts") << "</dir>\n<cachedir>" << dir_.path("cache") << "</cachedir>\n"
            << "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
            // The system's rules may turn bitmap fonts away; this one stays.
            << "<selectfont><acceptfont><pattern><patelt name=\"family\"><string>Tinybits</string>"
            << "</patelt></pattern></acceptfont></selectfont>\n</fontconfig>\n";
        if (const char *old = std::getenv("FONTCONFIG_FILE")) old_ = old, had_old_ = true;
        setenv("FONTCONFIG_FILE", dir_.path("fonts.conf").c_str(), 1);
        vxp::text::reload_fonts();
    }
    void TearDown() override {
        if (had_old_) setenv("FONTCONFIG_FILE", old_.c_str(), 1);
        else unsetenv("FONTCONFIG_FILE");
        vxp::text::reload_fonts();
        EndImage(nullptr);
        vxp::testing::reset();
    }
    std::vector<std::string> names(uint32_t mask) {
        int n = EnumSystemFonts(mask);
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(name(i));
        return out;
    }
    std::string name(int index) {
        vx_bstr s = nullptr;
        GetFontName(index, &s);
        std::string out = s ? std::string(s, SysStringByteLen(reinterpret_cast<BSTR>(s))) : "<null>";
        GetFontName(-1, &s);  // frees it
        EXPECT_EQ(s, nullptr);
        return out;
    }

    vxtest::ScratchDir dir_;
    std::string old_;
    bool had_old_ = false;
};

using Names = std::vector<std::string>;

TEST_F(KnownFonts, ListsEachFamilyOnceSortedAndFilteredByKind) {
    Names all = {"DejaVu Sans Mono", "DejaVu Serif", "Liberation Sans", "Tinybits"};
    EXPECT_EQ(names(0), all);
    EXPECT_EQ(names(1), (Names{"DejaVu Sans Mono", "DejaVu Serif", "Liberation Sans"}));
    EXPECT_EQ(names(4), (Names{"Tinybits"}));
    EXPECT_EQ(names(5), all);
    EXPECT_EQ(names(2), Names{}) << "no family of the display is a device font";
    EXPECT_EQ(names(8), Names{}) << "a mask of unknown bits only accepts nothing";
    EXPECT_EQ(names(0xFFFFFFFF), all);
}

TEST_F(KnownFonts, EnumerationHandsTheFamilyNameAndFontType) {
    struct Seen { std::string name; DWORD type; };
    std::vector<Seen> seen;
    HDC dc = GetDC(GetDesktopWindow());
    int r = EnumFontFamiliesA(dc, nullptr, [](const LOGFONTA *lf, const TEXTMETRICA *, DWORD type, LPARAM v) {
        reinterpret_cast<std::vector<Seen> *>(v)->push_back({lf->lfFaceName, type});
        return 1;
    }, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(r, 1);
    ASSERT_EQ(seen.size(), 4u);
    for (const Seen &s : seen) {
        EXPECT_EQ(s.type, s.name == "Tinybits" ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE) << s.name;
    }
    // A callback answering 0 ends the enumeration.
    int calls = 0;
    r = EnumFontFamiliesA(dc, nullptr, [](const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM v) {
        ++*reinterpret_cast<int *>(v);
        return 0;
    }, reinterpret_cast<LPARAM>(&calls));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), dc), 1);
}

TEST_F(KnownFonts, GetFontNameGivesNullOutsideTheListAndFreesTheOldString) {
    ASSERT_EQ(EnumSystemFonts(0), 4);
    EXPECT_EQ(name(-1), "<null>");
    EXPECT_EQ(name(4), "<null>");
    EXPECT_EQ(name(3), "Tinybits");

    // The string's layout: byte count before the data, two zero bytes after.
    vx_bstr s = nullptr;
    GetFontName(0, &s);
    ASSERT_NE(s, nullptr);
    uint32_t len;
    std::memcpy(&len, s - 4, 4);
    EXPECT_EQ(len, 16u);
    EXPECT_EQ(std::string(s, len), "DejaVu Sans Mono");
    EXPECT_EQ(s[16], 0);
    EXPECT_EQ(s[17], 0);
    GetFontName(1, &s);  // frees the first (the leak checker watches)
    EXPECT_EQ(std::string(s), "DejaVu Serif");

    // When the new string cannot be made, the old one stays.
    vx_bstr kept = s;
    vxp::testing::fail_call("SysAllocStringByteLen");
    GetFontName(2, &s);
    EXPECT_EQ(s, kept);
    GetFontName(-1, &s);
    EXPECT_EQ(s, nullptr);
    GetFontName(0, nullptr);  // no variable to store into: nothing made, nothing leaked

    // A narrower list: the old names beyond the new count are not handed out.
    ASSERT_EQ(EnumSystemFonts(4), 1);
    EXPECT_EQ(name(0), "Tinybits");
    EXPECT_EQ(name(1), "<null>");
    EXPECT_EQ(EnumSystemFonts(2), 0);
    EXPECT_EQ(name(0), "<null>");
}

// The kind of a family is decided by the font-type bits in order: device,
// then raster, then TrueType; a family with none is listed by the mask 0 only.
TEST_F(KnownFonts, FilterDecidesTheKindByPriority) {
    struct Case { DWORD type; uint32_t mask; bool listed; } cases[] = {
        {TRUETYPE_FONTTYPE, 1, true}, {TRUETYPE_FONTTYPE, 6, false},
        {DEVICE_FONTTYPE | TRUETYPE_FONTTYPE, 2, true}, {DEVICE_FONTTYPE | TRUETYPE_FONTTYPE, 1, false},
        {RASTER_FONTTYPE | TRUETYPE_FONTTYPE, 4, true}, {RASTER_FONTTYPE | TRUETYPE_FONTTYPE, 1, false},
        {DEVICE_FONTTYPE | RASTER_FONTTYPE, 4, false}, {0, 0, true}, {0, 7, false}, {0, 8, false},
        {TRUETYPE_FONTTYPE, 0, true},
    };
    for (auto c : cases) {
        vartelix::g_fonts.count = 0;
        LOGFONTA lf{};
        std::strcpy(lf.lfFaceName, "Some Face");
        EXPECT_EQ(vartelix::font_enum_proc(&lf, nullptr, c.type, reinterpret_cast<LPARAM>(&c.mask)), 1);
        EXPECT_EQ(vartelix::g_fonts.count, c.listed ? 1 : 0) << "type " << c.type << " mask " << c.mask;
    }
    // Past 1000 names nothing more is stored, and the walk goes on.
    vartelix::g_fonts.count = vartelix::MaxFonts;
    uint32_t mask = 0;
    LOGFONTA lf{};
    EXPECT_EQ(vartelix::font_enum_proc(&lf, nullptr, TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&mask)), 1);
    EXPECT_EQ(vartelix::g_fonts.count, vartelix::MaxFonts);
    vartelix::g_fonts.count = 0;
}

// Unknown faces take Arial's face; a family without bold or italic faces
// gets them synthesised: weight 700 and a pixel more per glyph, or a slant.
TEST_F(KnownFonts, MapperFallsBackToArialAndSynthesisesStyles) {
    ASSERT_NE(BeginImage(100, 40, 0xFFFFFF), 0);
    HDC dc = vartelix::g_canvas.dc;
    struct Probe { int width; int weight; bool italic; std::string face; };
    auto probe = [&](const char *face, int weight, bool italic) {
        HFONT f = CreateFontA(-16, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(dc, f);
        SIZE sz{};
        GetTextExtentPoint32A(dc, "iiii", 4, &sz);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        char name[64] = {};
        GetTextFaceA(dc, sizeof name, name);
        SelectObject(dc, old);
        DeleteObject(f);
        return Probe{sz.cx, tm.tmWeight, tm.tmItalic != 0, name};
    };
    EXPECT_EQ(probe("No Such Face", 400, false).face, "Liberation Sans");
    EXPECT_EQ(probe("", 400, false).face, "Liberation Sans");
    EXPECT_EQ(probe("Arial", 400, false).face, "Arial");
    EXPECT_EQ(probe("arial", 400, false).width, probe("Liberation Sans", 400, false).width);
    EXPECT_EQ(probe("dejavu serif", 400, false).face, "DejaVu Serif") << "letter case aside";

    Probe mono = probe("DejaVu Sans Mono", 400, false);
    Probe bold = probe("DejaVu Sans Mono", 700, false);
    EXPECT_EQ(mono.weight, 400);
    EXPECT_EQ(bold.weight, 700);
    EXPECT_EQ(bold.width, mono.width + 4);
    Probe italic = probe("DejaVu Sans Mono", 400, true);
    EXPECT_TRUE(italic.italic);
    EXPECT_EQ(italic.width, mono.width);
    // A font of bitmaps only is measured and drawn at its one size.
    HFONT bits = CreateFontA(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Tinybits");
    HGDIOBJ old = SelectObject(dc, bits);
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "AA", 2, &sz));
    EXPECT_EQ(sz.cx, 16);
    EXPECT_EQ(sz.cy, 8);
    SetTextColor(dc, 0);
    ASSERT_TRUE(TextOutA(dc, 2, 2, "AA", 2));
    int black = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) black += GetPixel(dc, x, y) == 0;
    EXPECT_EQ(black, 2 * 18) << "the two A's of 18 bits each";
    SelectObject(dc, old);
    DeleteObject(bits);

    // The only face of DejaVu Serif here is its bold one: taken as it is.
    EXPECT_EQ(probe("DejaVu Serif", 400, false).weight, 700);
    EXPECT_EQ(probe("DejaVu Serif", 400, false).width, probe("DejaVu Serif", 700, false).width);
}

}  // namespace
