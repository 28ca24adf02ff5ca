// The tools one export selects into the canvas for its drawing call.
//
// Each select() remembers what the selection replaced; when the selection
// ends (at the end of its scope, or on the way out of a failing call) the
// replaced objects are selected back in the order they were taken out, and
// the one tool the call made for itself, if any, is deleted. A tool the
// platform could not make is 0: selecting it fails, the drawing uses the
// current tool, and putting back and deleting it do nothing.
#pragma once

#include <cstddef>

#include "vxp/platform.h"

namespace vartelix {

class ToolSelection {
public:
    explicit ToolSelection(HDC dc) : dc_(dc) {}
    ToolSelection(const ToolSelection &) = delete;
    ToolSelection &operator=(const ToolSelection &) = delete;
    ~ToolSelection() {
        for (size_t i = 0; i < count_; ++i) SelectObject(dc_, replaced_[i]);
        if (owns_tool_) DeleteObject(own_tool_);
    }

    void select(HGDIOBJ object) {
        HGDIOBJ replaced = SelectObject(dc_, object);
        if (count_ < kSlots) replaced_[count_++] = replaced;
    }
    void select_stock(int index) { select(GetStockObject(index)); }
    // A tool made for this call, deleted when the selection ends.
    void select_own(HGDIOBJ made) {
        own_tool_ = made;
        owns_tool_ = true;
        select(made);
    }

private:
    HDC dc_;
    static constexpr size_t kSlots = 2;  // a pen and a brush
    HGDIOBJ replaced_[kSlots] = {};
    size_t count_ = 0;
    HGDIOBJ own_tool_ = 0;
    bool owns_tool_ = false;
};

}  // namespace vartelix
