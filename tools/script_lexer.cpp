/*
 * Turns script lines and values into text fit for printing. A line passes through call_text, which
 * strips it, then echo_text, which shortens long literals before abbreviated caps the whole. No
 * state is kept between calls, but call_text returns a view into its argument, so the line must
 * outlive it.
 */
#include "script_lexer.h"

#include <algorithm>
#include <cstdio>

namespace vartelix_run {

std::string_view call_text(std::string_view line) {
    bool in_string = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_string) {
            // Steps over the escaped character, so \" does not end the string and a later # inside
            // it is not taken for a comment.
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

std::string echo_text(std::string_view call) {
    constexpr size_t kLongString = 64, kKept = 48;
    std::string out;
    for (size_t i = 0; i < call.size();) {
        if (call[i] != '"') {
            out += call[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < call.size() && call[end] != '"') end += call[end] == '\\' ? 2 : 1;
        // An unclosed string or a trailing backslash can carry end past the text.
        end = std::min(end + 1, call.size());
        std::string_view literal = call.substr(i, end - i);
        if (literal.size() > kLongString + 2) {
            size_t keep = 1;  // the quote, then whole characters and escapes
            // An escape is never split: after 47 plain bytes keep is 48, and a following \x41
            // takes it to 52. The literal has at least 67 bytes here, so the lookahead stays
            // inside.
            while (keep < 1 + kKept)
                keep += literal[keep] != '\\' ? 1 : literal[keep + 1] == 'x' ? 4 : 2;
            out += std::string(literal.substr(0, keep)) + "...\" (" +
                   std::to_string(literal.size() - 2) + " bytes)";
        } else {
            out += literal;
        }
        i = end;
    }
    return abbreviated(out, 400);
}

std::string abbreviated(const std::string &text, size_t limit) {
    if (text.size() <= limit) return text;
    return text.substr(0, limit) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string quoted(const char *bytes, size_t n) {
    std::string out = "\"";
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, or bytes from 0x80 up could be sign-extended and print as more than two
        // digits.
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

const char *value_name(const Value &v) {
    // The cases follow the order of the alternatives in Value and must change with it.
    switch (v.index()) {
    case 0: return "a number";
    case 1: return "a string";
    case 2: return "a point list";
    default: return "null";
    }
}

}  // namespace vartelix_run
