/*
 * Turns face names into font files from one shared state that is filled from fontconfig on first
 * use. A request goes from name to installed family, then to the best file in that family, with
 * "Arial" and at last fontconfig's default as fallbacks. Both the family found and the final
 * choice are remembered, failures included, so a repeated request does not reach fontconfig. The
 * public lookups load the state before reading it and return references into it, which hold until
 * a reload or the exit handler replaces the state.
 */
#include "text/font_mapper.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>

#include "vxp/gdi_text.h"

namespace vxp::text {
namespace {

// Makes the keys for the maps below. It changes ASCII letters only, whatever the locale, so
// multi-byte UTF-8 sequences pass through whole.
std::string fold(const std::string &s) {
    std::string r = s;
    for (char &c : r)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return r;
}

struct MapperState {
    bool loaded = false;
    std::map<std::string, std::string> installed;  // folded family -> its spelling
    std::vector<FamilyEntry> families;
    std::map<std::string, std::string> resolved;   // folded face -> family ("" none)
    // Keyed by folded name plus two style bytes. A std::map keeps its nodes in place, so
    // references already handed out survive later insertions.
    std::map<std::string, FaceChoice> choices;
    unsigned generation = 0;  // how many times the fonts were reloaded
};

MapperState &state() {
    static MapperState s;
    return s;
}

// The family name the original platform would list for this font: the last
// English family name fontconfig gives (the legacy name, name ID 1, comes
// after the typographic one).
std::string legacy_family(FcPattern *font) {
    std::string name;
    FcChar8 *fam;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
        FcChar8 *lang = nullptr;
        // A name with no language tag counts as English; otherwise the tag only has to begin with
        // "en".
        bool english = FcPatternGetString(font, FC_FAMILYLANG, i, &lang) != FcResultMatch ||
                       std::string(reinterpret_cast<char *>(lang)).rfind("en", 0) == 0;
        // Later English names overwrite earlier ones, while a foreign name is taken only when
        // nothing is held yet. English "Foo Light" followed by English "Foo" gives "Foo"; with no
        // English name at all, the first one stays.
        if (english || name.empty()) name = reinterpret_cast<char *>(fam);
    }
    return name;
}

int weight_of(FcPattern *font) {
    // Stays regular when the pattern gives no integer weight. The conversion goes from
    // fontconfig's scale to the OpenType one: 80 becomes 400 and 200 becomes 700.
    int w = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &w);
    return std::clamp(FcWeightToOpenType(w), 100, 900);
}

bool slanted(FcPattern *font) {
    int s = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &s);
    // Oblique counts as italic too.
    return s != FC_SLANT_ROMAN;
}

// Everything fontconfig holds goes back at exit, so that a leak checker sees
// only what was really lost.
void shut_down() {
    state() = MapperState{};
    FcFini();
}

void load() {
    MapperState &st = state();
    if (st.loaded) return;
    // Set before the work, so an empty or failed listing is not retried until reload_fonts clears
    // the flag.
    st.loaded = true;
    FcInit();
    // The static initialiser runs once, however often reloading brings us back here. state() was
    // called above, so its object is built before the handler is registered and destroyed after it
    // has run.
    static bool registered = (std::atexit(shut_down), true);
    (void)registered;
    FcPattern *all = FcPatternCreate();
    // Only properties named here appear in the listed fonts, so anything the loop reads must be in
    // this list.
    FcObjectSet *os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FONTFORMAT, FC_OUTLINE,
                                       FC_WEIGHT, FC_SLANT, FC_FILE, nullptr);
    FcFontSet *set = FcFontList(nullptr, all, os);
    std::set<std::string> listed;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern *font = set->fonts[i];
            FcChar8 *fam;
            for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &fam) == FcResultMatch; ++k) {
                std::string f = reinterpret_cast<char *>(fam);
                // Every name in every language becomes a key, and emplace keeps the first spelling
                // met.
                st.installed.emplace(fold(f), f);
            }
            std::string name = legacy_family(font);
            // The first font of a family supplies its entry's type, weight and slant; later ones
            // are skipped here, after their names were recorded above.
            if (name.empty() || !listed.insert(fold(name)).second) continue;
            FcBool outline = FcTrue;
            FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
            FcChar8 *format = nullptr;
            FcPatternGetString(font, FC_FONTFORMAT, 0, &format);
            DWORD type = 0;
            if (!outline) type = RASTER_FONTTYPE;
            else if (format && std::string(reinterpret_cast<char *>(format)) == "TrueType")
                type = TRUETYPE_FONTTYPE;
            st.families.push_back({name, type, weight_of(font), slanted(font)});
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(all);
}

std::vector<std::string> substituted_families(const std::string &name) {
    std::vector<std::string> out;
    FcPattern *p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.c_str()));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcChar8 *fam;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
        out.push_back(reinterpret_cast<char *>(fam));
    FcPatternDestroy(p);
    return out;
}

// The installed family a face name stands for, or "" when it stands for none.
std::string family_for(const std::string &name) {
    MapperState &st = state();
    std::string key = fold(name);
    // An empty string is a remembered answer too: the name is known to stand for nothing.
    if (auto it = st.resolved.find(key); it != st.resolved.end()) return it->second;
    std::string found;
    if (auto it = st.installed.find(key); it != st.installed.end()) {
        found = it->second;
    } else if (!name.empty()) {
        std::vector<std::string> mine = substituted_families(name);
        std::vector<std::string> anyone = substituted_families("\x01no face has this name\x01");
        std::set<std::string> generic;
        for (auto &f : anyone) generic.insert(fold(f));
        // The name's own aliases come first; from the first family that any
        // name gets on, the rest is the generic tail.
        for (auto &f : mine) {
            std::string k = fold(f);
            if (k == key) continue;
            // Say the name yields X, A, B, G and an unknown name yields G. X is the name itself
            // and is passed over; A is not installed, B is, so B is found. Were B missing as well,
            // the loop would stop at G with nothing found.
            if (generic.count(k)) break;
            if (auto it = st.installed.find(k); it != st.installed.end()) {
                found = it->second;
                break;
            }
        }
    }
    st.resolved.emplace(key, found);
    return found;
}

FaceChoice match_in_family(const std::string &family, bool bold, bool italic) {
    FaceChoice c;
    FcPattern *p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(p, FC_WIDTH, FC_WIDTH_NORMAL);
    // Fills in the properties left unset, which fontconfig expects before a sort or match.
    FcDefaultSubstitute(p);
    // The best font as it is: FcFontMatch would also run the configuration's
    // rules for rendering, which call a synthesised bold face bold.
    FcResult r;
    FcFontSet *sorted = FcFontSort(nullptr, p, FcFalse, nullptr, &r);
    FcPatternDestroy(p);
    if (!sorted) return c;
    FcPattern *font = sorted->nfont > 0 ? sorted->fonts[0] : nullptr;
    FcChar8 *file = nullptr;
    // The string belongs to the font set, so it is copied into the choice before the set is
    // destroyed. Without a file, ok stays false and the caller falls back.
    if (font && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
        c.file = reinterpret_cast<char *>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &c.index);
        c.weight = weight_of(font);
        c.italic = slanted(font);
        // Asked for bold, a face of weight 400 gets synthetic bold and one of 600 is taken as it
        // is. The reverse is not corrected: a regular request met by a bold-only family sets no
        // flag.
        c.synth_bold = bold && c.weight < 600;
        c.synth_italic = italic && !c.italic;
        c.ok = true;
    }
    FcFontSetDestroy(sorted);
    return c;
}

}  // namespace

const FaceChoice &choose_face(const std::string &face_name, bool bold, bool italic) {
    load();
    MapperState &st = state();
    // The two style bytes are always present and always last, so different requests cannot share a
    // key.
    std::string key = fold(face_name) + (bold ? "\x01" : "\x02") + (italic ? "\x01" : "\x02");
    if (auto it = st.choices.find(key); it != st.choices.end()) return it->second;

    std::string family = family_for(face_name);
    std::string reported = face_name;
    if (family.empty()) {
        family = family_for("Arial");
        // An unknown name reports the family that replaced it. A name resolved through an alias
        // keeps the name asked for, and an installed name is reported in its installed spelling.
        reported = family;
    } else if (fold(family) == fold(face_name)) {
        reported = family;
    }
    FaceChoice c;
    if (!family.empty()) c = match_in_family(family, bold, italic);
    if (!c.ok) {
        // Nothing answers to "Arial" either: whatever fontconfig likes best.
        FcPattern *p = FcPatternCreate();
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult r;
        if (FcPattern *font = FcFontMatch(nullptr, p, &r)) {
            std::string fam = legacy_family(font);
            FcPatternDestroy(font);
            // The default match supplies only a family name; the file is then picked again with
            // the requested weight and slant.
            if (!fam.empty()) c = match_in_family(fam, bold, italic), reported = fam;
        }
        FcPatternDestroy(p);
    }
    c.face_name = reported;
    // A failed choice is stored as well, with ok false, and stays the answer until a reload.
    return st.choices.emplace(key, std::move(c)).first->second;
}

const std::vector<FamilyEntry> &installed_families() {
    load();
    return state().families;
}

unsigned font_generation() { return state().generation; }

void reload_fonts() {
    // The count is read before the reset wipes it and written back after, so it keeps rising: 2
    // becomes 3, not 1. References from choose_face and installed_families end with the reset.
    const unsigned next = state().generation + 1;
    state() = MapperState{};
    state().generation = next;
    // Has to come before load, which lists whatever configuration is current.
    FcInitReinitialize();
    load();
}

}  // namespace vxp::text
