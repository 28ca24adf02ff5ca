// GRADIENTFILL: the vertices, then the rectangles or triangles that name
// them, all inside the record.
#include <vector>

#include "metafile/emf_player.h"
#include "metafile/emf_records.h"
#include "vxp/gdi_shapes.h"

namespace vxp::metafile {

bool EmfPlayer::gradient_record(uint32_t type, codecs::ByteReader &r) {
    if (type != emr::GRADIENTFILL) return true;
    const uint32_t vertices = r.u32_at(24), meshes = r.u32_at(28), mode = r.u32_at(32);
    if (!r.ok()) return false;
    const size_t per = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    if (vertices > r.size() / 16 || meshes > r.size() / (per * 4)) return false;
    const size_t mesh_at = 36 + size_t(vertices) * 16;
    if (!r.need(36, size_t(vertices) * 16) || !r.need(mesh_at, size_t(meshes) * per * 4)) return false;
    std::vector<TRIVERTEX> v(vertices);
    for (size_t i = 0; i < v.size(); ++i) {
        const size_t at = 36 + i * 16;
        v[i] = TRIVERTEX{r.i32_at(at), r.i32_at(at + 4), r.u16_at(at + 8), r.u16_at(at + 10), r.u16_at(at + 12), r.u16_at(at + 14)};
    }
    std::vector<uint32_t> mesh(size_t(meshes) * per);
    for (size_t i = 0; i < mesh.size(); ++i) mesh[i] = r.u32_at(mesh_at + i * 4);
    // A mode out of range or a mesh naming a missing vertex draws nothing.
    GdiGradientFill(dc_, v.data(), vertices, mesh.data(), meshes, mode);
    return true;
}

}  // namespace vxp::metafile
