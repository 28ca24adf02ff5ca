// The GDI object table.
//
// A handle is 32 bits: the slot index in the low 20 bits, a generation count
// in the next 8 (so a deleted handle does not name the slot's next object)
// and the object kind in the top 4. Stock objects live in the table from the
// first call on and are never removed; deleting one is ignored.
#pragma once

#include <cstdint>
#include <memory>

#include "vxp/types.h"

namespace vxp::gdi {

enum class Kind : uint8_t {
    Pen = 1,
    Brush = 2,
    DC = 3,
    Palette = 5,
    Font = 6,
    Bitmap = 7,
    Region = 8,
    Metafile = 9,
    EnhMetafile = 13,
    Icon = 14,
    ImageList = 15,
};

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    int selections = 0;  // device contexts this object is selected into
};

// Adds an object; returns 0 when the table is full.
uint32_t add(std::unique_ptr<Object> object);
Object *lookup(uint32_t handle);
// Removes and destroys the object; false for a stale or unknown handle.
bool remove(uint32_t handle);
int live_object_count();

template <class T>
T *get(uint32_t handle) {
    Object *o = lookup(handle);
    return o && o->kind == T::kKind ? static_cast<T *>(o) : nullptr;
}

}  // namespace vxp::gdi
