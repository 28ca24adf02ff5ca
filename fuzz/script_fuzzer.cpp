// libFuzzer entry: each input is a script of the command-line host, read as
// the host reads it (tools/script_lexer.h): line by line, the export name,
// then values until the line's end or its first fault, and the call text
// echoed as the host prints it. Nothing is called.
#include <cstdint>
#include <string>
#include <string_view>

#include "script_lexer.h"

using namespace vartelix_run;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view script(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == script.npos) end = script.size();
        const std::string line(script.substr(start, end - start));
        start = end + 1;
        if (line.find('\0') != std::string::npos) continue;  // the host refuses such lines
        Lexer lex(line);
        if (lex.at_end()) continue;
        std::string name;
        Value v;
        bool read = lex.name(name);
        while (read && !lex.at_end()) {
            read = lex.value(v);
            if (read) value_name(v);
            if (auto *s = std::get_if<std::string>(&v)) quoted(s->data(), s->size());
        }
        echo_text(call_text(line));
        abbreviated(lex.error(), 400);
    }
    return 0;
}
