#include "call_program.h"

#include <algorithm>
#include <array>
#include <vector>

#include "vartelix.h"

namespace vartelix::fuzz {
namespace {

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

    void call(uint8_t which) {
        int32_t out[4];
        int32_t *o = in.byte() == 0xFF ? nullptr : out;
        switch (which % 52) {
            case 0: {
                auto [x, y] = coords<2>();
                PutPixelEx(x, y, in.color());
                break;
            }
            case 1: {
                auto [x, y] = coords<2>();
                GetPixelEx(x, y);
                break;
            }
            case 2: {
                auto v = smalls<3>();
                MakeColor(swatch_path.c_str(), v[0], v[1], v[2]);
                break;
            }
            case 3: {
                auto v = smalls<6>();
                MakeColor2(swatch_path.c_str(), v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            }
            case 4: {
                auto v = smalls<12>();
                MakeColor4(swatch_path.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                           v[9], v[10], v[11]);
                break;
            }
            case 5: case 6: case 10: {
                auto a = coords<4>();
                const int32_t width = in.small();
                const vx_color color = in.color();
                if (which % 52 == 5) ImageLine(a[0], a[1], a[2], a[3], width, color);
                else if (which % 52 == 6) ImageRectangle(a[0], a[1], a[2], a[3], width, color);
                else ImageEllipse(a[0], a[1], a[2], a[3], width, color);
                break;
            }
            case 7: case 11: {
                auto a = coords<4>();
                const vx_color color = in.color();
                if (which % 52 == 7) ImageFillRect(a[0], a[1], a[2], a[3], color);
                else ImageFillEllipse(a[0], a[1], a[2], a[3], color);
                break;
            }
            case 8: {
                auto a = coords<6>();
                const int32_t width = in.small();
                ImageRoundRect(a[0], a[1], a[2], a[3], a[4], a[5], width, in.color());
                break;
            }
            case 9: {
                auto a = coords<6>();
                ImageFillRoundRect(a[0], a[1], a[2], a[3], a[4], a[5], in.color());
                break;
            }
            case 12: {
                auto [n, p] = point_list();
                const int32_t width = in.small();
                ImagePolyline(n, p, width, in.color());
                break;
            }
            case 13: {
                auto [n, p] = point_list();
                ImageFillPolyline(n, p, in.color());
                break;
            }
            case 14: {
                auto [x, y] = coords<2>();
                const int32_t width = in.small();
                ImageLineTo(x, y, width, in.color());
                break;
            }
            case 15: {
                auto a = coords<6>();
                const int32_t width = in.small();
                ImageBezierTo(a[0], a[1], a[2], a[3], a[4], a[5], width, in.color());
                break;
            }
            case 16: ImageSetROP2(in.small()); break;
            case 17: {
                auto v = smalls<2>();
                ImageOutline(v[0], v[1], in.color());
                break;
            }
            case 18: ImageSolidFill(in.color()); break;
            case 19: {
                const int32_t style = in.small();
                ImageHatchFill(style, in.color());
                break;
            }
            case 20: { auto a = coords<4>(); ImageLineEx(a[0], a[1], a[2], a[3]); break; }
            case 21: { auto a = coords<4>(); ImageRectangleEx(a[0], a[1], a[2], a[3]); break; }
            case 22: { auto a = coords<4>(); ImageFillRectEx(a[0], a[1], a[2], a[3]); break; }
            case 23: {
                auto a = coords<6>();
                ImageFillRoundRectEx(a[0], a[1], a[2], a[3], a[4], a[5]);
                break;
            }
            case 24: { auto a = coords<4>(); ImageFillEllipseEx(a[0], a[1], a[2], a[3]); break; }
            case 25: {
                auto [n, p] = point_list();
                ImagePolylineEx(n, p);
                break;
            }
            case 26: {
                auto [n, p] = point_list();
                ImageFillPolylineEx(n, p);
                break;
            }
            case 27: { auto [x, y] = coords<2>(); ImageMoveTo(x, y); break; }
            case 28: { auto [x, y] = coords<2>(); ImageLineToEx(x, y); break; }
            case 29: {
                auto a = coords<6>();
                ImageBezierToEx(a[0], a[1], a[2], a[3], a[4], a[5]);
                break;
            }
            case 30: {
                auto a = coords<6>();
                ImageRoundRectEx(a[0], a[1], a[2], a[3], a[4], a[5]);
                break;
            }
            case 31: { auto a = coords<4>(); ImageEllipseEx(a[0], a[1], a[2], a[3]); break; }
            case 32: ImageBeginPath(); break;
            case 33: ImageEndPath(); break;
            case 34: ImageCloseShape(); break;
            case 35: ImageAbortPath(); break;
            case 36: ImageFillPath(in.color()); break;
            case 37: ImageFillPathEx(); break;
            case 38: {
                const int32_t width = in.small();
                ImageStrokePath(width, in.color());
                break;
            }
            case 39: ImageStrokePathEx(); break;
            case 40: ImageSelectClipPath(in.small()); break;
            case 41:
                ImageGetClipBox(o, o ? o + 1 : nullptr, o ? o + 2 : nullptr, o ? o + 3 : nullptr);
                break;
            case 42: ImageResetClipRegion(); break;
            case 43: ImageSavePath(); break;
            case 44: ImageLoadPath(); break;
            case 45: {
                const char *t = in.text(text);
                auto [x, y] = coords<2>();
                const Font f = font();
                ImageTextOut(t, x, y, f.face, f.size, f.weight, f.italic, f.underline, f.strike_out,
                             in.color());
                break;
            }
            case 46: {
                const char *t = in.text(text);
                const Font f = font();
                ImageGetTextSize(t, o, o ? o + 1 : nullptr, f.face, f.size, f.weight, f.italic,
                                 f.underline, f.strike_out);
                break;
            }
            case 47: EnumSystemFonts(uint32_t(in.small())); break;
            case 48: {
                const int32_t index = in.small();
                GetFontName(index, in.byte() == 0xFF ? nullptr : &font_name);
                break;
            }
            case 49: end(); begin(); break;
            case 50: ImageSetROP2(1 + in.byte() % 16); break;
            case 51: {
                const int32_t style = in.byte() % 7, width = in.byte() % 12;
                ImageOutline(style, width, in.color());
                break;
            }
        }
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
