// Every size the reference platform measured, through ImageGetTextSize.
// A mismatch is printed with the font the reference chose, which usually
// tells at once whether the face, the em size or an advance is off.
#include <gtest/gtest.h>

#include <sstream>

#include "json_lite.h"
#include "test_support.h"
#include "vartelix.h"
#include "vxp/testing.h"

namespace {

std::string slurp(const std::string &path) {
    auto bytes = vxtest::read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

// A text comes either as a JSON string or as an array of byte values; each array number is
// narrowed to one char, so 233 becomes the byte E9.
std::string text_of(const jl::Value &t) {
    if (t.kind == jl::Value::String) return t.str;
    std::string out;
    for (const auto &b : t.items) out += char(b.integer());
    return out;
}

// Going through unsigned char keeps bytes from 0x80 up positive: E9 prints as \xe9, where a signed
// char could widen to \xffffffe9.
std::string printable(const std::string &s) {
    std::ostringstream o;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) o << c;
        else o << "\\x" << std::hex << int(c) << std::dec;
    }
    return o.str();
}

}  // namespace

TEST(TextMetrics, EveryMeasuredSizeOfTheReferenceMatches) {
    const std::string dir = vxtest::shared_dir() + "/reference/text/";
    jl::Value rows = jl::parse(slurp(dir + "metrics.json"));
    jl::Value info = jl::parse(slurp(dir + "fontinfo.json"));
    // Without this floor, an empty table would run no comparisons and still pass.
    ASSERT_GT(rows.items.size(), 2000u);
    ASSERT_NE(BeginImage(16, 16, 0xFFFFFF), 0);

    int mismatches = 0;
    std::ostringstream report;
    for (const jl::Value &r : rows.items) {
        std::string text = text_of(r["text"]), face = r["face"].str;
        // Starting at -1 keeps a call that writes nothing from passing as a 0 by 0 size.
        int32_t w = -1, h = -1;
        ImageGetTextSize(text.c_str(), &w, &h, face.c_str(), r["size"].integer(), r["weight"].integer(),
                         r["italic"].integer(), r["underline"].integer(), r["strikeout"].integer());
        if (w == r["width"].integer() && h == r["height"].integer()) continue;
        // Mismatches past the 25th are still counted, but add no line to the report.
        if (++mismatches > 25) continue;
        report << face << " size " << r["size"].integer() << " weight " << r["weight"].integer()
               << " italic " << r["italic"].integer() << " \"" << printable(text) << "\": "
               << w << "x" << h << ", reference " << r["width"].integer() << "x"
               << r["height"].integer();
        // Underline and strikeout take no part in this lookup; a row with no matching entry is
        // reported without its font.
        for (const jl::Value &f : info.items)
            if (f["face"].str == face && f["size"].integer() == r["size"].integer() &&
                f["weight"].integer() == r["weight"].integer() &&
                f["italic"].integer() == r["italic"].integer())
                report << " (reference font " << f["font"].str << ", ascent " << f["tmAscent"].integer()
                       << ", descent " << f["tmDescent"].integer() << ")";
        report << "\n";
    }
    // A failure here does not end the test, so the cleanup below still runs.
    EXPECT_EQ(mismatches, 0) << mismatches << " of " << rows.items.size() << " rows differ:\n"
                             << report.str();
    EndImage(nullptr);
    vxp::testing::reset();
}
