// Telling, before a picture export reads a file, whether the file is there
// and of the kind the export reads: the library draws nothing and says
// nothing for a missing or foreign file, and a host should say which.
#pragma once

#include <string>

namespace vartelix_run {

enum class PictureKind { Bitmap, Icon, Enhanced, Windows };

// "" when the file at path opens and its head is one of kind; otherwise why
// not ("No such file or directory", "not a BMP file", ...).
std::string picture_problem(const std::string &path, PictureKind kind);

// The kind of file an export's file argument names, or false for an export
// that reads no picture file.
bool picture_kind_of(const std::string &export_name, PictureKind &kind);

}  // namespace vartelix_run
