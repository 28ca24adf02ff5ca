// Reads a byte string as a program of export calls and runs it against the
// library, the way a careless or hostile host might call it: canvases of odd
// sizes, coordinates near the canvas and at the ends of the 32-bit range,
// pens of any width, unknown styles and modes, paths and clip regions in
// every state, texts and faces of random bytes, null pointers where the
// header allows a pointer.
//
// Every byte string is a valid program: the reader pads with zeros when the
// input runs out, so shrinking an input keeps it meaningful.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vartelix::fuzz {

struct ProgramLimits {
    int max_calls = 256;       // calls after BeginImage
    int max_canvas_side = 256;  // canvases are made up to this size
    int max_points = 64;        // points in one array
};

// Runs one program. Files the calls write (EndImage, the swatches) and the
// picture files the program writes for the calls that read one go to
// `out_dir`, which must exist; names of other files are never formed.
void run_call_program(const uint8_t *data, size_t size, const ProgramLimits &limits,
                      const std::string &out_dir);

}  // namespace vartelix::fuzz
