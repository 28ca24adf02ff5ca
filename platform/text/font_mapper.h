// The font mapper: from a logical font's face name, weight and italic flag
// to one installed font file, through fontconfig.
//
// A face name is matched in three steps. A name that some installed font
// carries as a family name (letter case aside) is that family. Otherwise the
// configuration's own aliases for that name are tried in order: those that
// fontconfig's substitution adds for this name but not for a name nobody
// knows, so the generic fallbacks every name gets are left out ("Arial"
// finds Liberation Sans this way). A name neither finds is mapped as
// "Arial" is, which is what the original platform does with an unknown
// face; fontconfig's own default comes only when even that fails.
//
// In the family, the weight asks for one of two faces: below 600 the
// regular one (so 0 and 100 choose what 400 does), from 600 the bold one
// (900 chooses what 700 does); italic asks for an italic or oblique face.
// When the family has no such face, the nearest is taken and bold or
// italic is synthesised by the renderer.
#pragma once

#include <string>
#include <vector>

#include "vxp/types.h"

namespace vxp::text {

struct FaceChoice {
    std::string file;
    int index = 0;            // face index in the file
    std::string face_name;    // the name GetTextFace reports (UTF-8)
    int weight = 400;         // the font's own weight, 100..900
    bool italic = false;      // the font's own slant
    bool synth_bold = false;
    bool synth_italic = false;
    bool ok = false;
};

// Face names are UTF-8 here; the caller decodes the ANSI bytes.
const FaceChoice &choose_face(const std::string &face_name, bool bold, bool italic);

struct FamilyEntry {
    std::string name;   // UTF-8
    DWORD font_type;    // TRUETYPE_FONTTYPE, RASTER_FONTTYPE or 0
    int weight;         // of the family's first font
    bool italic;
};
// Every installed family once, in the order of fontconfig's font set.
const std::vector<FamilyEntry> &installed_families();

// Forgets every choice and the family list, and has fontconfig read its
// configuration again (tests that point FONTCONFIG_FILE elsewhere).
void reload_fonts();
// Counts the reloads: a font made from an earlier generation's choice is
// stale, so the font cache lets it go when the count moves.
unsigned font_generation();

}  // namespace vxp::text
