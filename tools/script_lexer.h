// The values of a script line, and the lexer that reads them.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vartelix.h"

namespace vartelix_run {

struct Null {};
using Points = std::vector<vx_point>;
using Value = std::variant<int64_t, std::string, Points, Null>;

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
std::string_view call_text(std::string_view line);

// The call text as echoed: each string literal of more than 64 bytes is cut
// to its first 48, followed by ..." and its length, and the whole to about
// 400 bytes, so that a huge argument is not printed back whole.
std::string echo_text(std::string_view call);

// text itself, or its first `limit` bytes and how long it was.
std::string abbreviated(const std::string &text, size_t limit);

// The bytes in double quotes, with quotes, backslashes and bytes outside
// printable ASCII escaped as the script format writes them.
std::string quoted(const char *bytes, size_t n);

// "a number", "a string", ... for a value's kind.
const char *value_name(const Value &v);

}  // namespace vartelix_run
