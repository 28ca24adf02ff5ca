// Which file names the picture exports hand to the loaders. On Windows the
// system opens a device name (CON, AUX, COM1, NUL.emf ...) as the device,
// and a read from a serial port or the console never returns, so only a
// plain disk file that is no folder goes on, and only when its structure
// holds (the system's loaders trust a file's sizes). The software platform
// refuses everything that is no plain file itself and bounds its reads.
#pragma once

namespace vartelix::pictures {

// Whether the last part of `name` is one of the platform's device names:
// CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$ or CONOUT$, in any
// case, with or without an extension, spaces or dots after it.
bool is_device_name(const char *name);

enum class PictureKind { Bitmap, Icon, Emf, Wmf };

// Whether a picture export may give `name` to its loader. On Windows the
// file is also read and checked (file_checks.h) before the system's loader
// or player sees it.
bool readable_picture_file(const char *name, PictureKind kind);

// Whether an export that writes a file (the canvas, the swatches) may
// create or replace `name`: on Windows no device name or device path, and
// nothing that exists but a disk file.
bool writable_file_name(const char *name);

}  // namespace vartelix::pictures
