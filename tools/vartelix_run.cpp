// vartelix-run: a host that runs plain-text scripts of export calls.
//
// A script is one call per line, the export's name followed by its
// arguments, the way the reference scenes write them:
//
//     BeginImage 200 100 0xFFFFFF
//     ImageOutline 0 2 255                  # a comment
//     ImagePolylineEx [(10,10) (50,40) (90,10)]
//     GetPixelEx 5 5
//     EndImage "out.bmp"
//
// The host owns what a real scripting host would own: the out-parameters of
// ImageGetClipBox and ImageGetTextSize (written without them, as in the
// scenes) and the string variable of GetFontName, whose old string the
// library frees when it stores a new one. The calls go to the exports that
// the loaded library really has, found by name at start-up, so a build in
// which some exports do not exist yet still runs every other line.
//
// Bad input never stops the run: a line that cannot be called is reported
// as FILE:LINE: message on stderr and skipped. The exit status is 1 when a
// line was bad, 2 when the command line was.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vartelix.h"

namespace {

// ---------------------------------------------------------------- values

struct Null {};
using Points = std::vector<vx_point>;
using Value = std::variant<int64_t, std::string, Points, Null>;

// One argument of the C call, after the script's values are matched to the
// export's parameters.
struct Slot {
    int64_t number = 0;
    const char *text = nullptr;
    const vx_point *points = nullptr;
    int32_t *out = nullptr;
    vx_bstr *bstr = nullptr;
};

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

// Kinds of parameters, one letter each:
//   i signed 32-bit integer   c colour (unsigned)    u unsigned mask
//   s string                  n p  a point list (count and pointer: one script value)
//   o out-parameter (the host's, not in the script)  b host string variable (likewise)
struct Export {
    const char *name;
    const char *kinds;
    bool returns;
    Invoker invoker;
    void *symbol = nullptr;
};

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

Export *find_export(std::string_view name) {
    for (auto &e : g_exports)
        if (name == e.name) return &e;
    return nullptr;
}

// The library this program is linked with, opened again by name to look its
// exports up one by one.
void resolve_exports() {
    void *handle = dlopen("libvartelix.so", RTLD_NOW | RTLD_NOLOAD);
    Dl_info info{};
    if (!handle && dladdr(reinterpret_cast<void *>(&BeginImage), &info) && info.dli_fname)
        handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    for (auto &e : g_exports) e.symbol = handle ? dlsym(handle, e.name) : nullptr;
    // BeginImage is referenced above, so it is there whatever dlopen says.
    find_export("BeginImage")->symbol = reinterpret_cast<void *>(&BeginImage);
}

// ---------------------------------------------------------------- parsing

// Reads one script line. Each reading method returns false after recording
// the first fault in error(); the line is then reported and skipped.
class Lexer {
public:
    explicit Lexer(std::string_view line) : s_(line) {}

    const std::string &error() const { return error_; }

    bool at_end() {
        skip_space();
        return i_ >= s_.size() || s_[i_] == '#';
    }

    bool name(std::string &out) {
        skip_space();
        size_t start = i_;
        while (word_char(i_)) ++i_;
        if (i_ == start) return fail("expected an export name");
        out = std::string(s_.substr(start, i_ - start));
        return true;
    }

    bool value(Value &out) {
        skip_space();
        char c = s_[i_];
        if (c == '"') return string(out);
        if (c == '[') return points(out);
        if (c == '-' || c == '+' || isdigit(uchar(c))) {
            int64_t v;
            if (!number(v)) return false;
            out = v;
            return true;
        }
        if (s_.substr(i_, 4) == "null" && !word_char(i_ + 4)) {
            i_ += 4;
            out = Null{};
            return true;
        }
        return fail("unexpected '" + printable(c) +
                    "': expected a number, a string in double quotes or a point list [(x,y) ...]");
    }

private:
    using uchar = unsigned char;
    std::string_view s_;
    size_t i_ = 0;
    std::string error_;

    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    void skip_space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }

    bool word_char(size_t at) const {
        return at < s_.size() && (isalnum(uchar(s_[at])) || s_[at] == '_');
    }

    static std::string printable(char c) {
        if (uchar(c) >= 0x20 && uchar(c) < 0x7F) return std::string(1, c);
        char buf[8];
        snprintf(buf, sizeof buf, "\\x%02X", uchar(c));
        return buf;
    }

    // Decimal or 0x hexadecimal, with a sign; anything from -2^31 to 2^32 - 1,
    // so that colours and -1 can both be written as they read best.
    bool number(int64_t &out) {
        size_t start = i_;
        auto literal = [&] {
            while (word_char(i_)) ++i_;
            return std::string(s_.substr(start, i_ - start));
        };
        bool negative = false;
        if (s_[i_] == '-' || s_[i_] == '+') negative = s_[i_++] == '-';
        int base = 10;
        if (i_ + 1 < s_.size() && s_[i_] == '0' && (s_[i_ + 1] == 'x' || s_[i_ + 1] == 'X')) {
            base = 16;
            i_ += 2;
        }
        uint64_t v = 0;
        size_t digits = 0;
        for (; i_ < s_.size(); ++i_, ++digits) {
            char c = s_[i_];
            int d = isdigit(uchar(c))                   ? c - '0'
                    : base == 16 && isxdigit(uchar(c)) ? tolower(uchar(c)) - 'a' + 10
                                                         : -1;
            if (d < 0) break;
            v = v * base + d;
            if (v > 0xFFFFFFFFull) return fail("number out of 32-bit range: " + literal());
        }
        if (digits == 0 || word_char(i_)) return fail("bad number: " + literal());
        if (negative && v > 0x80000000ull) return fail("number out of 32-bit range: " + literal());
        out = negative ? -int64_t(v) : int64_t(v);
        return true;
    }

    bool string(Value &value) {
        ++i_;  // the opening quote
        std::string out;
        while (true) {
            if (i_ >= s_.size()) return fail("string without its closing quote");
            char c = s_[i_++];
            if (c == '"') break;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return fail("string without its closing quote");
            char e = s_[i_++];
            if (e == '"' || e == '\\') {
                out += e;
            } else if (e == 'n') {
                out += '\n';
            } else if (e == 't') {
                out += '\t';
            } else if (e == 'x') {
                if (i_ + 2 > s_.size() || !isxdigit(uchar(s_[i_])) || !isxdigit(uchar(s_[i_ + 1])))
                    return fail("\\x in a string needs two hexadecimal digits");
                out += char(std::stoi(std::string(s_.substr(i_, 2)), nullptr, 16));
                i_ += 2;
            } else {
                return fail("unknown escape \\" + printable(e) +
                            " in a string (use \\\" \\\\ \\xNN \\n \\t)");
            }
        }
        value = std::move(out);
        return true;
    }

    bool points(Value &value) {
        ++i_;  // '['
        Points out;
        while (true) {
            while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == ',')) ++i_;
            if (i_ >= s_.size()) return fail("point list without its closing ']'");
            if (s_[i_] == ']') {
                ++i_;
                break;
            }
            if (s_[i_] != '(') return fail("a point list holds points written (x, y)");
            ++i_;
            int64_t x, y;
            skip_space();
            if (!coordinate(x)) return false;
            skip_space();
            if (i_ < s_.size() && s_[i_] == ',') ++i_;
            skip_space();
            if (!coordinate(y)) return false;
            skip_space();
            if (i_ >= s_.size() || s_[i_] != ')') return fail("a point needs its closing ')'");
            ++i_;
            out.push_back(vx_point{int32_t(x), int32_t(y)});
        }
        value = std::move(out);
        return true;
    }

    bool coordinate(int64_t &out) {
        if (i_ >= s_.size() || !(s_[i_] == '-' || s_[i_] == '+' || isdigit(uchar(s_[i_]))))
            return fail("a point's coordinates are integers");
        if (!number(out)) return false;
        if (out > INT32_MAX) return fail("coordinate out of the signed 32-bit range");
        return true;
    }
};

// The script line without its comment, for echoing value-returning calls.
std::string_view call_text(std::string_view line) {
    bool in_string = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '#') {
            end = i;
            break;
        }
    }
    line = line.substr(0, end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

std::string quoted(const char *bytes, size_t n) {
    std::string out = "\"";
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = bytes[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char buf[8];
            snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out + "\"";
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

const char *value_name(const Value &v) {
    switch (v.index()) {
    case 0: return "a number";
    case 1: return "a string";
    case 2: return "a point list";
    default: return "null";
    }
}

// ---------------------------------------------------------------- running

struct Options {
    bool strict = false;
    bool quiet_missing = false;
};

class Runner {
public:
    explicit Runner(Options o) : opt_(o) {}

    int bad_lines = 0;

    // folder: where the script lies, to find the files it reads (empty for stdin).
    void run_stream(std::istream &in, const std::string &file, const std::string &folder) {
        folder_ = folder;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) run_line(file, ++number, line);
    }

    // One line per missing export whose calls were skipped more than once.
    void summarize_skipped() const {
        if (opt_.quiet_missing) return;
        for (size_t i = 0; i < std::size(g_exports); ++i)
            if (skipped_[i] > 1)
                std::fprintf(stderr, "vartelix-run: warning: %d calls to %s skipped\n",
                             skipped_[i], g_exports[i].name);
    }

private:
    Options opt_;
    std::string folder_;
    int skipped_[std::size(g_exports)] = {};
    static constexpr int32_t kSentinel = INT32_MIN + 12345;

    void report(const std::string &file, int line, const std::string &msg, bool warning = false) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s:%d: %s%s\n", file.c_str(), line, warning ? "warning: " : "",
                     msg.c_str());
        std::fflush(stderr);
        if (!warning) ++bad_lines;
    }

    static bool reads_file(const std::string &name) {
        for (const char *n : {"ImageBitmapFill", "ImageDrawBitmap", "ImageDrawIcon",
                              "ImageLoadImageList", "ImageDrawEMF", "ImageDrawWMF"})
            if (name == n) return true;
        return false;
    }

    // A relative file name that names no file here, but one beside the script,
    // is given as the one beside the script: a script and its pictures travel
    // together, wherever -C sends the output.
    const char *beside_script(const std::string &name, std::string &found) const {
        if (name.empty() || name[0] == '/' || folder_.empty() || access(name.c_str(), F_OK) == 0)
            return name.c_str();
        found = folder_ + "/" + name;
        return access(found.c_str(), F_OK) == 0 ? found.c_str() : name.c_str();
    }

    void run_line(const std::string &file, int number, const std::string &line) {
        if (line.find('\0') != std::string::npos) {
            report(file, number, "the line holds a zero byte");
            return;
        }
        Lexer lex(line);
        if (lex.at_end()) return;  // blank or comment
        std::string name;
        std::vector<Value> values;
        bool read = lex.name(name);
        while (read && !lex.at_end()) read = lex.value(values.emplace_back());
        if (!read) return report(file, number, lex.error());
        Export *ex = find_export(name);
        if (!ex) {
            report(file, number, "unknown export '" + name + "'");
            return;
        }

        // Match the values to the parameters.
        std::string kinds = ex->kinds;
        size_t wanted = 0;
        for (char k : kinds)
            if (k != 'p' && k != 'o' && k != 'b') ++wanted;
        bool optional_name = name == "EndImage" && values.empty();  // release without writing
        if (values.size() != wanted && !optional_name) {
            std::string sig;
            for (char k : kinds)
                if (k != 'p' && k != 'o' && k != 'b') sig += std::string(sig.empty() ? "" : ", ") + kind_name(k);
            report(file, number, name + " takes " + std::to_string(wanted) + " argument" +
                                     (wanted == 1 ? "" : "s") + (sig.empty() ? "" : " (" + sig + ")") +
                                     ", the line gives " + std::to_string(values.size()));
            return;
        }
        std::vector<Slot> slots;
        std::string found;  // a file found beside the script
        int32_t outs[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
        int nout = 0;
        vx_bstr bstr = nullptr;
        vx_point empty_points[1] = {};
        size_t vi = 0;
        for (size_t ki = 0; ki < kinds.size(); ++ki) {
            char k = kinds[ki];
            Slot s;
            if (k == 'o') {
                s.out = &outs[nout++];
                slots.push_back(s);
                continue;
            }
            if (k == 'b') {
                s.bstr = &bstr;
                slots.push_back(s);
                continue;
            }
            if (k == 'p') continue;  // filled with its count
            if (optional_name) {
                slots.push_back(s);  // a null file name
                continue;
            }
            const Value &v = values[vi++];
            bool null = std::holds_alternative<Null>(v);
            std::string where = "argument " + std::to_string(vi) + " of " + name;
            if (k == 's') {
                if (auto *str = std::get_if<std::string>(&v))
                    s.text = ki == 0 && reads_file(name) ? beside_script(*str, found) : str->c_str();
                else if (!null) return report(file, number, where + " must be a string, not " + value_name(v));
                slots.push_back(s);
            } else if (k == 'n') {
                Slot p;
                if (auto *pts = std::get_if<Points>(&v)) {
                    s.number = int64_t(pts->size());
                    p.points = pts->empty() ? empty_points : pts->data();
                } else if (!null) {
                    return report(file, number, where + " must be a point list [(x,y) ...], not " + value_name(v));
                }
                slots.push_back(s);
                slots.push_back(p);
            } else {
                auto *n = std::get_if<int64_t>(&v);
                if (!n) return report(file, number, where + " must be " + kind_name(k) + ", not " + value_name(v));
                s.number = *n;
                slots.push_back(s);
            }
        }
        if (!ex->symbol) {
            std::string msg = name + " is not exported by this build of the library";
            if (opt_.strict) return report(file, number, msg);
            if (skipped_[ex - g_exports]++ == 0 && !opt_.quiet_missing)
                report(file, number, msg + "; its calls are skipped", true);
            return;
        }

        int64_t result = ex->invoker(ex->symbol, slots);
        std::string_view text = call_text(line);
        std::string shown;
        auto out_text = [&](int32_t v) {
            return v == kSentinel ? std::string("untouched") : std::to_string(v);
        };
        if (name == "ImageGetClipBox") {
            shown = std::to_string(result);
            if (outs[0] == kSentinel && outs[1] == kSentinel && outs[2] == kSentinel &&
                outs[3] == kSentinel)
                shown += " (untouched)";
            else
                shown += " (" + out_text(outs[0]) + ", " + out_text(outs[1]) + ", " +
                         out_text(outs[2]) + ", " + out_text(outs[3]) + ")";
        } else if (name == "ImageGetTextSize") {
            shown = out_text(outs[0]) + " x " + out_text(outs[1]);
        } else if (name == "GetFontName") {
            if (!bstr) {
                shown = "null";
            } else {
                uint32_t n;
                std::memcpy(&n, bstr - 4, 4);
                shown = quoted(bstr, n);
                // The library frees the host's old string when it stores the
                // next one; an index that lists nothing stores null.
                ex->invoker(ex->symbol, {Slot{-1}, slots[1]});
            }
        } else if (ex->returns) {
            shown = std::to_string(result);
        } else {
            return;
        }
        std::printf("%.*s -> %s\n", int(text.size()), text.data(), shown.c_str());
    }
};

const char kUsage[] =
    "usage: vartelix-run [options] [SCRIPT | -e LINE]...\n"
    "\n"
    "Runs scripts of calls to the library's exports, one call per line:\n"
    "\n"
    "    BeginImage 200 100 0xFFFFFF\n"
    "    ImageLine 10 20 30 40 1 0xFF          # comments start with #\n"
    "    ImagePolylineEx [(10,10) (50,40) (90,10)]\n"
    "    ImageTextOut \"Hi\\x21\" 5 5 \"Arial\" 16 400 0 0 0 0\n"
    "    EndImage \"out.bmp\"\n"
    "\n"
    "Integers are decimal or hexadecimal (0x...), optionally negative, and fit in\n"
    "32 bits. Strings are in double quotes with the escapes \\\" \\\\ \\xNN \\n \\t; their\n"
    "bytes are passed as they are. A point list [(x,y) ...] stands for the two\n"
    "arguments count and pointer. null passes a null string or point list.\n"
    "ImageGetClipBox and ImageGetTextSize are written without their out-parameters,\n"
    "GetFontName without its string variable; EndImage without a name releases the\n"
    "canvas without writing it.\n"
    "\n"
    "Calls that return something print the line and the result:\n"
    "    GetPixelEx 5 5 -> 16777215\n"
    "    ImageGetClipBox -> 1 (5, 5, 19, 19)            (untouched: not written)\n"
    "    ImageGetTextSize \"Hi\" \"Arial\" 16 400 0 0 0 -> 13 x 17\n"
    "    GetFontName 3 -> \"DejaVu Sans\"                 (null: the null string)\n"
    "\n"
    "A line that cannot be called (unknown export, wrong number or kind of\n"
    "arguments, bad literal) is reported on stderr as FILE:LINE: message and\n"
    "skipped. A call to an export that this build of the library does not have\n"
    "yet is skipped and does not change the exit status: the first such call of\n"
    "each export is reported as FILE:LINE: warning: ..., and the number of calls\n"
    "skipped at the end. With --strict such a call is an error.\n"
    "\n"
    "options:\n"
    "  -C DIR          change to DIR after reading the scripts' names, so every\n"
    "                  relative file name in the scripts is relative to DIR; a file\n"
    "                  that a picture export reads and that is not found there is\n"
    "                  looked for beside the script\n"
    "  -e LINE         run LINE as a script of one line (reported as -e N:1)\n"
    "  --strict        a call to a missing export is an error\n"
    "  --quiet-missing no warning for calls to missing exports\n"
    "  --list-exports  print each export and its parameter kinds, then exit\n"
    "  --help          this text\n"
    "SCRIPT may be - for standard input.\n"
    "\n"
    "exit status: 0 when every line ran, 1 when a line was bad, 2 for a bad\n"
    "command line or a script that cannot be read.\n";

}  // namespace

int main(int argc, char **argv) {
    Options opt;
    std::string dir;
    struct Source {
        std::string name;  // a script file, "-", or the text of an -e line
        bool line = false;
    };
    std::vector<Source> sources;
    bool list = false, options_done = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (options_done || a == "-" || a.empty() || a[0] != '-') {
            sources.push_back({a});
        } else if (a == "--") {
            options_done = true;
        } else if (a == "-C" || a == "-e") {
            if (++i >= argc) {
                std::fprintf(stderr, "vartelix-run: %s needs %s\n", a.c_str(),
                             a == "-C" ? "a folder" : "a line");
                return 2;
            }
            if (a == "-C") dir = argv[i];
            else sources.push_back({argv[i], true});
        } else if (a == "--strict") {
            opt.strict = true;
        } else if (a == "--quiet-missing") {
            opt.quiet_missing = true;
        } else if (a == "--list-exports") {
            list = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "vartelix-run: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (list) {
        for (const auto &e : g_exports) std::printf("%s %s\n", e.name, e.kinds);
        return 0;
    }
    if (sources.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Script names are relative to where we were started, file names inside
    // them to -C's folder.
    std::vector<std::string> paths;
    for (const auto &src : sources) {
        const std::string &s = src.name;
        if (src.line || s == "-" || s.empty() || s[0] == '/') {
            paths.push_back(s);
            continue;
        }
        char *cwd = getcwd(nullptr, 0);
        paths.push_back(cwd ? std::string(cwd) + "/" + s : s);
        free(cwd);
    }
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "vartelix-run: cannot change to %s: %s\n", dir.c_str(),
                     std::strerror(errno));
        return 2;
    }
    resolve_exports();
    Runner runner(opt);
    int unreadable = 0, lines = 0;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].line) {
            std::istringstream in(sources[i].name);
            runner.run_stream(in, "-e " + std::to_string(++lines), "");
            continue;
        }
        if (sources[i].name == "-") {
            runner.run_stream(std::cin, "<stdin>", "");
            continue;
        }
        std::ifstream in(paths[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vartelix-run: cannot read %s\n", sources[i].name.c_str());
            ++unreadable;
            continue;
        }
        size_t slash = paths[i].rfind('/');
        runner.run_stream(in, sources[i].name,
                          slash == std::string::npos ? "" : paths[i].substr(0, slash));
    }
    runner.summarize_skipped();
    if (unreadable) return 2;
    return runner.bad_lines ? 1 : 0;
}
