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
// as FILE:LINE: message on stderr and skipped, and so is an EndImage that
// wrote no file. The exit status is 1 when a line was bad, 2 when the
// command line was.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export_table.h"
#include "picture_files.h"
#include "picture_kind.h"
#include "script_lexer.h"
#include "usage.h"
#include "vartelix.h"

namespace vartelix_run {
namespace {

struct Options {
    bool strict = false;
    bool quiet_missing = false;
    bool png = false;
    bool numbered = false;
};

// Windows names a folder with either slash, and an absolute path may start
// with a drive.
bool is_separator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool is_absolute(const std::string &path) {
    if (!path.empty() && is_separator(path[0])) return true;
#ifdef _WIN32
    return path.size() > 1 && path[1] == ':';
#else
    return false;
#endif
}

size_t last_separator(const std::string &path) {
    for (size_t i = path.size(); i-- > 0;)
        if (is_separator(path[i])) return i;
    return std::string::npos;
}

class Runner {
public:
    explicit Runner(Options o) : opt_(o) {}

    int bad_lines = 0;

    // folder: where the script lies, to find the files it reads (empty for stdin).
    void run_stream(std::istream &in, const std::string &file, const std::string &folder) {
        folder_ = folder;
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            // Editors on some systems start a UTF-8 file with a byte-order mark.
            if (number == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
            run_line(file, ++number, line);
        }
    }

    // Every call skipped because its export is missing, counted by export.
    void summarize_skipped() const {
        if (opt_.quiet_missing) return;
        int total = 0;
        std::string each;
        for (size_t i = 0; i < skipped_.size(); ++i) {
            if (!skipped_[i]) continue;
            total += skipped_[i];
            each += std::string(each.empty() ? "" : ", ") + exports()[i].name + " " +
                    std::to_string(skipped_[i]);
        }
        if (total)
            std::fprintf(stderr, "vartelix-run: warning: %d call%s skipped, to exports this build lacks (%s)\n",
                         total, total == 1 ? "" : "s", each.c_str());
    }

private:
    Options opt_;
    std::string folder_;
    std::vector<int> skipped_ = std::vector<int>(exports().size());
    bool canvas_ = false;            // whether a BeginImage made the canvas there is
    bool told_no_canvas_ = false;    // whether drawing without one was reported
    static constexpr int32_t kSentinel = INT32_MIN + 12345;

    void report(const std::string &file, int line, const std::string &msg, bool warning = false) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s:%d: %s%s\n", file.c_str(), line, warning ? "warning: " : "",
                     abbreviated(msg, 400).c_str());
        std::fflush(stderr);
        if (!warning) ++bad_lines;
    }

    // A relative file name that names no file here, but one beside the script,
    // is given as the one beside the script: a script and its pictures travel
    // together, wherever -C sends the output.
    const char *beside_script(const std::string &name, std::string &found) const {
        if (name.empty() || is_absolute(name) || folder_.empty() || access(name.c_str(), F_OK) == 0)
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
        std::string picture_arg;  // the picture file named, as the script names it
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
                if (auto *str = std::get_if<std::string>(&v)) {
                    s.text = ex->reads_file(ki) ? beside_script(*str, found) : str->c_str();
                    if (ex->reads_file(ki)) picture_arg = *str;
                }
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
            if (skipped_[size_t(ex - exports().data())]++ == 0 && !opt_.quiet_missing)
                report(file, number, msg + "; its calls are skipped", true);
            return;
        }

        if (name == "EndImage" && slots[0].text) return end_image(file, number, *ex, slots);
        PictureKind kind;
        if (picture_kind_of(name, kind) && slots[0].text) {
            const std::string problem = picture_problem(slots[0].text, kind);
            // Reported, and still called: the library is to draw nothing, and
            // a script of bad input checks that it does.
            if (!problem.empty())
                report(file, number, "unable to open image " +
                                         quoted(picture_arg.data(), picture_arg.size()) + ": " +
                                         problem);
        }
        if (name != "BeginImage" && name != "EndImage" && needs_canvas(name) && !canvas_ &&
            !told_no_canvas_) {
            told_no_canvas_ = true;
            report(file, number, name + " has no canvas to work on (BeginImage first)", true);
        }
        int64_t result = ex->invoke(slots);
        if (name == "BeginImage") {
            canvas_ = result != 0;
            told_no_canvas_ = true;  // a failed BeginImage is told here, not at each line after it
            if (!canvas_)
                report(file, number, "BeginImage made no canvas of " + std::to_string(slots[0].number) +
                                         " x " + std::to_string(slots[1].number) +
                                         " pixels: the drawing after it draws nothing", true);
        } else if (name == "EndImage") {
            canvas_ = told_no_canvas_ = false;
        } else if (name == "ImageLoadImageList" && result == 0 && picture_arg.size() &&
                   picture_problem(slots[0].text, PictureKind::Bitmap).empty()) {
            report(file, number, "unable to load image list " +
                                     quoted(picture_arg.data(), picture_arg.size()) +
                                     " of images " + std::to_string(slots[1].number) +
                                     " pixels wide");
        }
        const std::string text = echo_text(call_text(line));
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
                ex->invoke({Slot{-1}, slots[1]});
            }
        } else if (ex->returns) {
            shown = std::to_string(result);
            if (ex->returns_color && result >= 0) {
                char hex[16];
                std::snprintf(hex, sizeof hex, " (0x%08X)", unsigned(result));
                shown += hex;
            }
        } else {
            return;
        }
        if (opt_.numbered) std::printf("%d: ", number);
        std::printf("%s -> %s\n", text.c_str(), shown.c_str());
    }

    // EndImage with a file name: the call, then whether the file came of it.
    // The picture's format follows the name: NAME.png is written as PNG
    // (through a BMP file beside it, which is then removed), any other name as
    // the BMP file the export writes, with a warning for a name that says
    // neither.
    void end_image(const std::string &file, int number, const Export &ex,
                   std::vector<Slot> slots) {
        canvas_ = told_no_canvas_ = false;
        const std::string path = slots[0].text;
        const std::string ext = extension(path);
        const bool as_png = ext == ".png";
        const std::string bmp = as_png ? path + ".vartelix-part.bmp" : path;
        slots[0].text = bmp.c_str();
        WriteWatch watch(bmp);
        ex.invoke(slots);
        if (!watch.written()) {
            const std::string why = watch.reason();
            report(file, number, "EndImage wrote no file " + quoted(path.data(), path.size()) +
                                     (why.empty() ? "" : ": " + why));
            return;
        }
        if (as_png) {
            const std::string part = path + ".vartelix-part";
            std::string error = write_png_copy(bmp, part);
            std::remove(bmp.c_str());
            if (error.empty() && std::rename(part.c_str(), path.c_str()) != 0) {
                error = std::strerror(errno);
                std::remove(part.c_str());
            }
            if (!error.empty())
                report(file, number, "EndImage wrote no file " + quoted(path.data(), path.size()) +
                                         ": " + error);
            return;
        }
        if (ext != ".bmp" && ext != ".dib")
            report(file, number, "EndImage wrote a BMP file named " + quoted(path.data(), path.size()) +
                                     " (name it .bmp, or .png for a PNG file)", true);
        if (!opt_.png) return;
        const std::string png = png_name(path);
        const std::string error = write_png_copy(path, png);
        if (!error.empty())
            report(file, number, "no PNG copy " + quoted(png.data(), png.size()) + ": " + error);
    }

    // The lower-case extension of the file name at the end of path, "" for none.
    static std::string extension(const std::string &path) {
        const size_t slash = last_separator(path), dot = path.rfind('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
        std::string ext = path.substr(dot);
        for (char &c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
        return ext;
    }

    // Whether the export works on the canvas (and so does nothing without one).
    static bool needs_canvas(const std::string &name) {
        return !name.starts_with("MakeColor") && name != "EnumSystemFonts" && name != "GetFontName";
    }
};


}  // namespace
}  // namespace vartelix_run

using namespace vartelix_run;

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
        } else if (a == "--numbered") {
            opt.numbered = true;
        } else if (a == "--list-exports") {
            list = true;
        } else if (a == "--png") {
            opt.png = true;
        } else if (a == "--version") {
            std::printf("vartelix-run %s\n", VARTELIX_VERSION);
            return 0;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "vartelix-run: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    if (list) {
        for (const auto &e : exports()) std::printf("%s %s\n", e.name, e.kinds);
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
        if (src.line || s == "-" || s.empty() || is_absolute(s)) {
            paths.push_back(s);
            continue;
        }
        char *cwd = getcwd(nullptr, 0);
        paths.push_back(cwd ? std::string(cwd) + "/" + s : s);
        free(cwd);
    }
    std::error_code made;
    if (!dir.empty()) std::filesystem::create_directories(dir, made);
    if (!dir.empty() && chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "vartelix-run: cannot change to %s: %s\n", dir.c_str(),
                     std::strerror(errno));
        return 2;
    }
    if (!resolve_exports()) {
        std::fprintf(stderr, "vartelix-run: cannot load %s\n", library_name());
        return 2;
    }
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
        struct stat st;
        if (stat(paths[i].c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "vartelix-run: %s is a folder, not a script\n", sources[i].name.c_str());
            ++unreadable;
            continue;
        }
        std::ifstream in(paths[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vartelix-run: cannot read %s: %s\n", sources[i].name.c_str(),
                         std::strerror(errno));
            ++unreadable;
            continue;
        }
        size_t slash = last_separator(paths[i]);
        runner.run_stream(in, sources[i].name,
                          slash == std::string::npos ? "" : paths[i].substr(0, slash));
    }
    runner.summarize_skipped();
    if (unreadable) return 2;
    return runner.bad_lines ? 1 : 0;
}
