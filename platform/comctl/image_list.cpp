#include "gdi/object_table.h"
#include "trace/trace.h"
#include "vxp/comctl.h"

BOOL ImageList_Destroy(HIMAGELIST list) {
    VXP_TRACE("ImageList_Destroy", list);
    vxp::gdi::Object *o = vxp::gdi::lookup(list);
    if (!o || o->kind != vxp::gdi::Kind::ImageList) return FALSE;
    vxp::gdi::remove(list);
    return TRUE;
}
