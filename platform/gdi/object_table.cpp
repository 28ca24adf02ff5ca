/*
 * Keeps GDI objects in one process-wide vector of slots that own them, and names them by packed
 * handles. Adding reuses a freed slot before growing the vector; removal bumps the slot's
 * generation, so lookup then rejects the old handle. Objects are held by pointer, so growth does
 * not move them.
 */
#include "gdi/object_table.h"

#include <algorithm>
#include <vector>

namespace vxp::gdi {
namespace {

constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxSlots = kIndexMask;  // slot 0 is never used, so no handle is 0

struct Slot {
    std::unique_ptr<Object> object;
    uint8_t generation = 0;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<uint32_t> free_slots;
    int live = 0;
};

Table &table() {
    static Table t;
    return t;
}

// A bitmap (kind 7) in slot 5 at generation 2 becomes 0x70200005.
uint32_t make_handle(uint32_t index, uint8_t generation, Kind kind) {
    return (uint32_t(kind) << 28) | (uint32_t(generation) << kIndexBits) | index;
}

}  // namespace

uint32_t add(std::unique_ptr<Object> object) {
    Table &t = table();
    uint32_t index;
    if (!t.free_slots.empty()) {
        index = t.free_slots.back();
        t.free_slots.pop_back();
    } else {
        if (t.slots.size() >= kMaxSlots) return 0;
        // Room for every slot in the free list now, so that removing an
        // object never allocates and so never fails.
        if (t.free_slots.capacity() <= t.slots.size())
            t.free_slots.reserve(std::max(t.slots.size() + 1, 2 * t.free_slots.capacity()));
        index = uint32_t(t.slots.size());
        t.slots.emplace_back();
    }
    Slot &s = t.slots[index];
    // Read before the move below, which leaves the pointer empty.
    Kind kind = object->kind;
    if (!object->stock) ++t.live;
    s.object = std::move(object);
    return make_handle(index, s.generation, kind);
}

Object *lookup(uint32_t handle) {
    Table &t = table();
    uint32_t index = handle & kIndexMask;
    if (index == 0 || index >= t.slots.size()) return nullptr;
    Slot &s = t.slots[index];
    // The cast keeps just the eight generation bits, dropping the kind bits above them.
    if (!s.object || s.generation != uint8_t(handle >> kIndexBits) ||
        uint32_t(s.object->kind) != (handle >> 28))
        return nullptr;
    return s.object.get();
}

bool remove(uint32_t handle) {
    if (!lookup(handle)) return false;
    Table &t = table();
    uint32_t index = handle & kIndexMask;
    Slot &s = t.slots[index];
    // The stock flag must be read while the object still exists; add leaves stock objects out of
    // the count too.
    if (!s.object->stock) --t.live;
    s.object.reset();
    ++s.generation;
    t.free_slots.push_back(index);
    return true;
}

int live_object_count() { return table().live; }

}  // namespace vxp::gdi
