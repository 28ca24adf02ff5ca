/*
 * Keeps one process-wide probe, set up from the environment on first use, where text drawing
 * leaves its notes until a test takes them.
 */
#include "text/glyph_probe.h"

#if VXP_TEST_CONTROLS

#include <cstdio>
#include <cstdlib>
#include <new>

namespace vxp::text {

namespace {
struct TextProbe {
    bool hidden = std::getenv("VXP_TEST_HIDE_GLYPHS") != nullptr;
    const char *file = std::getenv("VXP_TEST_TEXT_NOTES");
    std::vector<TextNote> notes;
};
TextProbe &probe() {
    static TextProbe p;
    return p;
}
}  // namespace

bool glyphs_hidden() { return probe().hidden; }

void set_glyphs_hidden(bool hidden) { probe().hidden = hidden; }

void note_text(const TextNote &note) try {
    TextProbe &p = probe();
    p.notes.push_back(note);
    if (!p.file) return;
    // Opening and closing the file for each note puts its lines out at once; if it cannot be
    // opened, the note is still kept in memory.
    if (FILE *f = std::fopen(p.file, "a")) {
        std::fprintf(f, "ink 0x%06X\nbox %lld %lld %lld %lld\n", note.ink & 0xFFFFFFu, note.left, note.top,
                     note.right, note.bottom);
        std::fclose(f);
    }
} catch (const std::bad_alloc &) {
    // A note that cannot be kept is left out; the text call goes on.
}

std::vector<TextNote> take_text_notes() {
    std::vector<TextNote> out;
    // The swap empties the kept list, so a note is handed out once.
    out.swap(probe().notes);
    return out;
}

}  // namespace vxp::text

#endif  // VXP_TEST_CONTROLS
