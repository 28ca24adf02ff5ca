#include "call_program.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "export_list.h"
#include "vartelix.h"

namespace vartelix::fuzz {
namespace {

using export_list::Arg;
using export_list::Entry;

// Every export a program may call: all but the two that make and end the
// canvas (a program does that itself) and those that read files or draw what
// a file gave (the picture tests try them on real files). An export not built
// yet keeps its place, so a program means the same before and after it is,
// and is skipped.
struct Callable {
    const Entry *entry;
    void *symbol;
};

// Weak references: an export the core does not define yet is null here.
#define VX_PRAGMA(x) _Pragma(#x)
#define VX_EXPORT(name, ...) VX_PRAGMA(weak name)
#include "vartelix_exports.inc"
#undef VX_EXPORT

const std::vector<Callable> &callable_exports() {
    static const std::vector<Callable> list = [] {
        void *symbols[] = {
#define VX_EXPORT(name, ...) reinterpret_cast<void *>(&::name),
#include "vartelix_exports.inc"
#undef VX_EXPORT
        };
        std::vector<Callable> v;
        for (size_t i = 0; i < export_list::kExportCount; ++i) {
            const Entry &e = export_list::kExports[i];
            const std::string_view name = e.name, kinds = e.call_kinds;
            if (name == "BeginImage" || name == "EndImage") continue;
            if (kinds.find('r') != kinds.npos || std::string_view(e.family) == "pictures") continue;
            v.push_back({&e, symbols[i]});
        }
        return v;
    }();
    return list;
}

class Reader {
public:
    Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}

    bool done() const { return pos_ >= size_; }

    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    int32_t raw32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
        return int32_t(v);
    }

    // A coordinate: mostly on or near the canvas, sometimes anywhere in
    // 16 bits, sometimes at the ends of the 32-bit range.
    int32_t coord(int side) {
        uint8_t kind = byte();
        switch (kind % 8) {
            case 6: {
                // Two statements: the low byte is read first on every compiler.
                const uint16_t low = byte();
                return int16_t(uint16_t(low | byte() << 8));
            }
            case 7: {
                static constexpr int32_t kEdges[] = {INT32_MIN, INT32_MIN + 1, -65536, 65535,
                                                     INT32_MAX - 1, INT32_MAX, 0x40000000, -0x40000000};
                return (kind & 8) ? raw32() : kEdges[(kind >> 4) & 7];
            }
            default: return int32_t(byte() % (side + 32)) - 16;
        }
    }

    // A small count or width, now and then any 32-bit value.
    int32_t small() {
        uint8_t kind = byte();
        if (kind >= 0xF8) return raw32();
        return int32_t(kind % 24) - 2;
    }

    uint32_t color() {
        uint8_t kind = byte();
        if (kind & 1) return uint32_t(raw32());
        static constexpr uint32_t kColors[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00,
                                               0xFF0000, 0x808080, 0x01FFFFFF, 0xFFFFFFFF};
        return kColors[(kind >> 1) & 7];
    }

    // A text of up to 23 bytes, any byte but zero; null now and then.
    const char *text(std::string &store) {
        uint8_t kind = byte();
        if (kind == 0xFF) return nullptr;
        store.clear();
        for (int n = kind % 24; n > 0; --n) {
            char c = char(byte());
            store.push_back(c ? c : 'a');
        }
        return store.c_str();
    }

    const char *face(std::string &store) {
        static const char *const kFaces[] = {"", "DejaVu Sans", "DejaVu Serif Condensed",
                                             "Liberation Mono", "Arial", "@DejaVu Sans"};
        uint8_t kind = byte();
        if (kind % 8 == 6) return nullptr;
        if (kind % 8 == 7) return text(store);
        return kFaces[(kind % 8) % 6];
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

struct Program {
    Reader in;
    const ProgramLimits &limits;
    std::string bmp_path, swatch_path;
    int side = 16;
    std::vector<vx_point> points;
    std::string text, face;
    vx_bstr font_name = nullptr;

    Program(const uint8_t *data, size_t size, const ProgramLimits &l, const std::string &dir)
        : in(data, size), limits(l), bmp_path(dir + "/canvas.bmp"), swatch_path(dir + "/swatch.bmp") {}

    int32_t c() { return in.coord(side); }

    // A point array and the count handed with it: never more points than
    // the array holds (a host cannot be stopped from lying about that), but
    // zero, negative or null.
    std::pair<int32_t, const vx_point *> point_list() {
        uint8_t kind = in.byte();
        int n = kind % (limits.max_points + 1);
        points.resize(size_t(std::max(n, 1)));
        for (int i = 0; i < n; ++i) points[size_t(i)] = {c(), c()};
        if (kind >= 0xF0) return {n, nullptr};
        if (kind >= 0xE8) return {-n, points.data()};
        return {n, points.data()};
    }

    void begin() {
        int w = int(in.byte() % (limits.max_canvas_side + 3)) - 2;
        int h = int(in.byte() % (limits.max_canvas_side + 3)) - 2;
        side = std::max({w, h, 1});
        BeginImage(w, h, in.color());
    }

    void end() {
        uint8_t kind = in.byte();
        EndImage(kind % 4 == 0 ? nullptr : bmp_path.c_str());
    }

    // Arguments are read into locals one statement at a time, so a program
    // means the same under every compiler's order of evaluation.
    template <size_t N>
    std::array<int32_t, N> coords() {
        std::array<int32_t, N> a;
        for (int32_t &v : a) v = c();
        return a;
    }

    template <size_t N>
    std::array<int32_t, N> smalls() {
        std::array<int32_t, N> a;
        for (int32_t &v : a) v = in.small();
        return a;
    }

    struct Font {
        const char *face;
        int32_t size, weight, italic, underline, strike_out;
    };

    Font font() {
        Font f{in.face(face), 0, 0, 0, 0, 0};
        f.size = in.small();
        f.weight = int32_t(uint32_t(in.small()) * 50u);
        f.italic = in.small();
        f.underline = in.small();
        f.strike_out = in.small();
        return f;
    }

    // The argument for a parameter of call kind k (export_list.h). A point
    // list's count and pointer are made together, at the count.
    void argument(char k, Arg &a, Arg *next, int32_t *&out) {
        switch (k) {
            case 'x': a.number = c(); break;
            case 'i': a.number = in.small(); break;
            case 'w': a.number = int32_t(uint32_t(in.small()) * 50u); break;
            case 'u': a.number = int64_t(uint32_t(in.small())); break;
            case 'c': a.number = in.color(); break;
            case 't': a.text = in.text(text); break;
            case 'f': a.text = in.face(face); break;
            case 'W': a.text = swatch_path.c_str(); break;
            case 'o': a.out = out ? out++ : nullptr; break;
            case 'b': a.bstr = in.byte() == 0xFF ? nullptr : &font_name; break;
            case 'n': {
                auto [n, p] = point_list();
                a.number = n;
                next->points = p;
                break;
            }
        }
    }

    void call(uint8_t which) {
        int32_t outs[4];
        int32_t *o = in.byte() == 0xFF ? nullptr : outs;
        const auto &callable = callable_exports();
        const size_t pick = which % (callable.size() + 3);
        if (pick == callable.size()) {
            end();
            begin();
            return;
        }
        if (pick == callable.size() + 1) {  // a mix mode that exists, more often than small() gives
            ImageSetROP2(1 + in.byte() % 16);
            return;
        }
        if (pick == callable.size() + 2) {  // a pen style and width that exist
            const int32_t style = in.byte() % 7, width = in.byte() % 12;
            ImageOutline(style, width, in.color());
            return;
        }
        const Entry &e = *callable[pick].entry;
        std::array<Arg, 16> args{};
        // Arguments are read one at a time, in order, so a program means the
        // same under every compiler.
        for (size_t i = 0; e.call_kinds[i]; ++i) argument(e.call_kinds[i], args[i], &args[i + 1], o);
        if (callable[pick].symbol) e.invoke(callable[pick].symbol, args.data());
    }
};

}  // namespace

void run_call_program(const uint8_t *data, size_t size, const ProgramLimits &limits,
                      const std::string &out_dir) {
    Program p(data, size, limits, out_dir);
    p.begin();
    for (int i = 0; i < limits.max_calls && !p.in.done(); ++i) p.call(p.in.byte());
    p.end();
    GetFontName(-1, &p.font_name);  // frees the last name the host was given
}

}  // namespace vartelix::fuzz
