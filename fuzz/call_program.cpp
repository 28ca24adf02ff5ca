#include "call_program.h"

#include <algorithm>
#include <array>
#include <cstdio>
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
// a file gave, which have a list of their own (picture calls, on small files
// the program writes). An export not built yet keeps its place, so a program
// means the same before and after it is, and is skipped.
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

// The exports that read files or draw what a file gave.
const std::vector<Callable> &picture_exports() {
    static const std::vector<Callable> list = [] {
        void *symbols[] = {
#define VX_EXPORT(name, ...) reinterpret_cast<void *>(&::name),
#include "vartelix_exports.inc"
#undef VX_EXPORT
        };
        std::vector<Callable> v;
        for (size_t i = 0; i < export_list::kExportCount; ++i) {
            const Entry &e = export_list::kExports[i];
            const std::string_view kinds = e.call_kinds;
            if (kinds.find('r') != kinds.npos || std::string_view(e.family) == "pictures")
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

// The file a picture call reads: a header of one of the formats the calls
// read, its fields from the program, then up to 1 KiB of the program's bytes
// as the body, so the readers meet files that are partly right.
std::vector<uint8_t> picture_file(Reader &in) {
    auto put16 = [](std::vector<uint8_t> &f, uint32_t v) {
        f.push_back(uint8_t(v)), f.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](std::vector<uint8_t> &f, uint32_t v) { put16(f, v), put16(f, v >> 16); };
    auto field = [&]() -> uint32_t {  // a size field: small, or any value
        const uint8_t kind = in.byte();
        return kind >= 0xF0 ? uint32_t(in.raw32()) : kind % 70;
    };
    std::vector<uint8_t> f;
    const uint8_t kind = in.byte() % 5;
    const size_t body = size_t(in.byte()) * 4;
    static constexpr uint16_t kBits[] = {1, 4, 8, 16, 24, 32, 0, 2};
    switch (kind) {
        case 0:  // BMP: file header, info header, body
            f = {'B', 'M'};
            put32(f, field()), put32(f, 0), put32(f, 54);
            put32(f, 40), put32(f, field()), put32(f, field());
            put16(f, 1), put16(f, kBits[in.byte() % 8]), put32(f, in.byte() % 4);
            for (int i = 0; i < 5; ++i) put32(f, field());
            break;
        case 1:  // icon directory of one entry, then the entry
            put16(f, 0), put16(f, 1 + in.byte() % 2), put16(f, 1);
            f.push_back(uint8_t(field())), f.push_back(uint8_t(field())), put16(f, 0);
            put16(f, 1), put16(f, kBits[in.byte() % 8]), put32(f, field()), put32(f, 22);
            break;
        case 2:  // enhanced header, the records from the body
            put32(f, 1), put32(f, 88);
            for (int i = 0; i < 4; ++i) put32(f, field());  // bounds
            for (int i = 0; i < 4; ++i) put32(f, field());  // frame
            put32(f, 0x464D4520), put32(f, 0x10000), put32(f, uint32_t(88 + body)), put32(f, field());
            put16(f, field()), put16(f, 0);
            for (int i = 0; i < 3; ++i) put32(f, 0);
            put32(f, 640), put32(f, 480), put32(f, 169), put32(f, 127);
            break;
        default:  // Windows metafile, with the placeable header for kind 4
            if (kind == 4) {
                put32(f, 0x9AC6CDD7), put16(f, 0);
                for (int i = 0; i < 4; ++i) put16(f, field());
                put16(f, 1440), put32(f, 0), put16(f, 0);
            }
            put16(f, 1), put16(f, 9), put16(f, 0x300), put32(f, uint32_t(9 + body / 2));
            put16(f, field()), put32(f, field()), put16(f, 0);
            break;
    }
    for (size_t i = 0; i < body; ++i) f.push_back(in.byte());
    return f;
}

struct Program {
    Reader in;
    const ProgramLimits &limits;
    std::string bmp_path, swatch_path, picture_path;
    int side = 16;
    std::vector<vx_point> points;
    std::string text, face;
    vx_bstr font_name = nullptr;

    Program(const uint8_t *data, size_t size, const ProgramLimits &l, const std::string &dir)
        : in(data, size), limits(l), bmp_path(dir + "/canvas.bmp"), swatch_path(dir + "/swatch.bmp"),
          picture_path(dir + "/picture") {}

    // The name of a picture file written from the program, of a missing
    // file, or null.
    const char *picture() {
        const uint8_t kind = in.byte();
        if (kind == 0xFF) return nullptr;
        if (kind == 0xFE) return "";
        const std::vector<uint8_t> bytes = picture_file(in);
        if (std::FILE *f = std::fopen(picture_path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return picture_path.c_str();
    }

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
            case 'r': a.text = picture(); break;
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
        const uint8_t outs_kind = in.byte();
        int32_t *o = outs_kind == 0xFF ? nullptr : outs;
        // A picture call: marked by a byte no earlier program gave here, so
        // the programs saved before picture calls were added mean the same.
        const auto &callable = outs_kind == 0xFE ? picture_exports() : callable_exports();
        if (outs_kind == 0xFE) {
            const Entry &e = *callable[which % callable.size()].entry;
            std::array<Arg, 16> args{};
            for (size_t i = 0; e.call_kinds[i]; ++i) argument(e.call_kinds[i], args[i], &args[i + 1], o);
            if (void *symbol = callable[which % callable.size()].symbol) e.invoke(symbol, args.data());
            return;
        }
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
