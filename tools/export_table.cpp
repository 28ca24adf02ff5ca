#include "export_table.h"

#include <dlfcn.h>

#include <tuple>
#include <type_traits>
#include <utility>

namespace vartelix_run {
namespace {

template <class T>
T as(const Slot &s);
template <>
int32_t as<int32_t>(const Slot &s) { return int32_t(uint32_t(uint64_t(s.number))); }
template <>
uint32_t as<uint32_t>(const Slot &s) { return uint32_t(uint64_t(s.number)); }
template <>
const char *as<const char *>(const Slot &s) { return s.text; }
template <>
const vx_point *as<const vx_point *>(const Slot &s) { return s.points; }
template <>
int32_t *as<int32_t *>(const Slot &s) { return s.out; }
template <>
vx_bstr *as<vx_bstr *>(const Slot &s) { return s.bstr; }

using Invoker = int64_t (*)(void *symbol, const std::vector<Slot> &slots);

// Calls symbol as the export's own function type, so every argument has the
// type the header gives it.
template <class R, class... P, size_t... I>
int64_t invoke(R (*fn)(P...), const std::vector<Slot> &slots, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        fn(as<P>(slots[I])...);
        return 0;
    } else {
        return int64_t(fn(as<P>(slots[I])...));
    }
}

template <class F>
struct Params;
template <class R, class... P>
struct Params<R (*)(P...)> {
    using type = std::tuple<P...>;
};

template <class F>
int64_t call_as(void *symbol, const std::vector<Slot> &slots) {
    return invoke(reinterpret_cast<F>(symbol), slots,
                  std::make_index_sequence<std::tuple_size_v<typename Params<F>::type>>{});
}

#define VX(name, kinds, returns) \
    Export { #name, kinds, returns, &call_as<decltype(&::name)>, nullptr }

Export g_exports[] = {
    VX(BeginImage, "iic", true),
    VX(EndImage, "s", false),
    VX(PutPixelEx, "iic", false),
    VX(GetPixelEx, "ii", true),
    VX(MakeColor, "siii", false),
    VX(MakeColor2, "siiiiii", false),
    VX(MakeColor4, "siiiiiiiiiiii", false),
    VX(ImageLine, "iiiiic", false),
    VX(ImageRectangle, "iiiiic", false),
    VX(ImageFillRect, "iiiic", false),
    VX(ImageRoundRect, "iiiiiiic", false),
    VX(ImageFillRoundRect, "iiiiiic", false),
    VX(ImageEllipse, "iiiiic", false),
    VX(ImageFillEllipse, "iiiic", false),
    VX(ImagePolyline, "npic", false),
    VX(ImageFillPolyline, "npc", false),
    VX(ImageLineTo, "iiic", false),
    VX(ImageBezierTo, "iiiiiiic", false),
    VX(ImageSetROP2, "i", true),
    VX(ImageOutline, "iic", false),
    VX(ImageSolidFill, "c", false),
    VX(ImageHatchFill, "ic", false),
    VX(ImageBitmapFill, "s", false),
    VX(ImageLineEx, "iiii", false),
    VX(ImageRectangleEx, "iiii", false),
    VX(ImageFillRectEx, "iiii", false),
    VX(ImageFillRoundRectEx, "iiiiii", false),
    VX(ImageFillEllipseEx, "iiii", false),
    VX(ImagePolylineEx, "np", false),
    VX(ImageFillPolylineEx, "np", false),
    VX(ImageMoveTo, "ii", false),
    VX(ImageLineToEx, "ii", false),
    VX(ImageBezierToEx, "iiiiii", false),
    VX(ImageRoundRectEx, "iiiiii", false),
    VX(ImageEllipseEx, "iiii", false),
    VX(ImageBeginPath, "", true),
    VX(ImageEndPath, "", true),
    VX(ImageCloseShape, "", false),
    VX(ImageAbortPath, "", true),
    VX(ImageFillPath, "c", false),
    VX(ImageFillPathEx, "", false),
    VX(ImageStrokePath, "ic", false),
    VX(ImageStrokePathEx, "", false),
    VX(ImageSelectClipPath, "i", true),
    VX(ImageGetClipBox, "oooo", true),
    VX(ImageResetClipRegion, "", false),
    VX(ImageSavePath, "", true),
    VX(ImageLoadPath, "", true),
    VX(ImageTextOut, "siisiiiiic", false),
    VX(ImageGetTextSize, "soosiiiii", false),
    VX(EnumSystemFonts, "u", true),
    VX(GetFontName, "ib", false),
    VX(ImageDrawBitmap, "sii", false),
    VX(ImageDrawIcon, "siiii", false),
    VX(ImageLoadImageList, "siic", true),
    VX(ImageDrawImageList, "iii", true),
    VX(ImageDrawEMF, "siiiii", false),
    VX(ImageDrawWMF, "siiiii", false),
};
#undef VX

static_assert(sizeof(g_exports) / sizeof(g_exports[0]) == 58, "one entry per export");

}  // namespace

std::span<Export> exports() { return g_exports; }

Export *find_export(std::string_view name) {
    for (auto &e : g_exports)
        if (name == e.name) return &e;
    return nullptr;
}

// The library this program is linked with, opened again by name.
void resolve_exports() {
    void *handle = dlopen("libvartelix.so", RTLD_NOW | RTLD_NOLOAD);
    Dl_info info{};
    if (!handle && dladdr(reinterpret_cast<void *>(&BeginImage), &info) && info.dli_fname)
        handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    for (auto &e : g_exports) e.symbol = handle ? dlsym(handle, e.name) : nullptr;
    // BeginImage is referenced above, so it is there whatever dlopen says.
    find_export("BeginImage")->symbol = reinterpret_cast<void *>(&BeginImage);
}

const char *kind_name(char k) {
    switch (k) {
    case 'i': return "an integer";
    case 'c': return "a colour";
    case 'u': return "an unsigned integer";
    case 's': return "a string";
    case 'n': return "a point list";
    default: return "?";
    }
}

}  // namespace vartelix_run
