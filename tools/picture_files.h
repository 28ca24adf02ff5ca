// What the host does around EndImage: telling whether the call wrote its
// file, and writing a PNG copy of the BMP file it wrote.
#pragma once

#include <string>

namespace vartelix_run {

// Watches one file name across a call that may write it. The library says
// nothing when a file cannot be written, and a rewrite can leave the time,
// size and inode as they were, so an existing file's modification time is
// set to a mark before the call: a file written by the call has the time of
// its writing instead, one not written keeps the mark and gets its time back.
class WriteWatch {
public:
    explicit WriteWatch(const std::string &path);
    // Whether the file was written since construction.
    bool written();
    // Why a file that was not written could not be: "" when there is no
    // telling (the call had no canvas, for instance).
    std::string reason() const;

private:
    std::string path_;
    bool existed_ = false;
    long long old_sec_ = 0, old_nsec_ = 0, old_asec_ = 0, old_ansec_ = 0;
};

// The PNG file beside a picture: name.bmp gives name.png, any other name
// gets .png added.
std::string png_name(const std::string &bmp_path);

// Reads the BMP file at bmp_path (uncompressed, 24 or 32 bits a pixel, as
// EndImage writes it) and writes it to png_path as an 8-bit RGB PNG file.
// Returns "" or what went wrong.
std::string write_png_copy(const std::string &bmp_path, const std::string &png_path);

}  // namespace vartelix_run
