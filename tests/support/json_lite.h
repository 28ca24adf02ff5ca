// Just enough JSON for the reference files the text tests read: objects,
// arrays, strings (\u escapes below U+0100 become one byte, as the scene
// files mean them), integers, true, false and null.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace jl {

// One JSON node; kind tells which member holds the content. A Bool keeps 1 or 0 in number, and
// Null leaves the rest at their defaults.
struct Value {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    double number = 0;
    std::string str;
    std::vector<Value> items;
    std::map<std::string, Value> fields;

    // Throws on a missing key rather than inserting an empty value as std::map would; call has()
    // first for optional fields.
    const Value &operator[](const std::string &k) const {
        auto it = fields.find(k);
        if (it == fields.end()) throw std::runtime_error("no field " + k);
        return it->second;
    }
    bool has(const std::string &k) const { return fields.count(k) != 0; }
    // Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
    int integer() const { return int(number); }
};

// Recursive descent over one shared index, i_: each helper leaves it just past what it consumed,
// and the next carries on from there.
class Parser {
public:
    explicit Parser(const std::string &s) : s_(s) {}
    Value parse() {
        Value v = value();
        return v;
    }

private:
    void ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    // Skips whitespace but leaves the returned character unconsumed, so callers can branch on it
    // and then step over it themselves.
    char peek() {
        ws();
        if (i_ >= s_.size()) throw std::runtime_error("unexpected end");
        return s_[i_];
    }
    void expect(char c) {
        if (peek() != c) throw std::runtime_error(std::string("expected ") + c);
        ++i_;
    }
    std::string string_body() {
        expect('"');
        std::string out;
        // Reads s_ directly instead of through peek(), which would swallow the spaces inside the
        // string.
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            char e = s_[i_++];
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    unsigned cp = unsigned(std::stoul(s_.substr(i_, 4), nullptr, 16));
                    i_ += 4;
                    if (cp >= 0x100) throw std::runtime_error("character above U+00FF");
                    out += char(cp);
                    break;
                }
                // Covers the escaped quote, backslash and slash, which stand for themselves.
                default: out += e; break;
            }
        }
        ++i_;
        return out;
    }
    Value value() {
        Value v;
        char c = peek();
        if (c == '{') {
            v.kind = Value::Object;
            ++i_;
            // An empty object must be caught here, since the loop below demands a key first.
            if (peek() == '}') return ++i_, v;
            for (;;) {
                std::string k = string_body();
                expect(':');
                // A repeated key overwrites the earlier value, so the last one wins.
                v.fields[k] = value();
                if (peek() == ',') { ++i_; continue; }
                expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = Value::Array;
            ++i_;
            if (peek() == ']') return ++i_, v;
            for (;;) {
                v.items.push_back(value());
                if (peek() == ',') { ++i_; continue; }
                expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = Value::String;
            v.str = string_body();
            return v;
        }
        // The compares start at i_ itself and rely on peek() above having skipped the whitespace.
        if (s_.compare(i_, 4, "true") == 0) { i_ += 4; v.kind = Value::Bool; v.number = 1; return v; }
        if (s_.compare(i_, 5, "false") == 0) { i_ += 5; v.kind = Value::Bool; return v; }
        if (s_.compare(i_, 4, "null") == 0) { i_ += 4; return v; }
        size_t used = 0;
        v.kind = Value::Number;
        // stod stops at the first character that can't belong to the number and reports the length
        // in used: for "12, 5" that is 2, leaving i_ on the comma. Text that starts no number
        // makes it throw.
        v.number = std::stod(s_.substr(i_, 40), &used);
        i_ += used;
        return v;
    }
    // Held by reference, so the text must outlive the parser.
    const std::string &s_;
    size_t i_ = 0;
};

inline Value parse(const std::string &s) { return Parser(s).parse(); }

}  // namespace jl
