/*
 * Compares and keys table and field names without regard to case: names whose every byte is below
 * 0x80 are lower-cased byte by byte, and any other name goes to the runtime's Unicode folding.
 * quotedName wraps a name in the brackets the file engine reads or in the double quotes of the
 * server.
 */
#include "platform/dao/detail/names.h"

#include "platform/runtime/text.h"

namespace dao::detail {

namespace {

bool isAscii(std::string_view text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        // Two ASCII names of different lengths can never match, since each byte folds to exactly
        // one byte.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }
    return runtime::equalsNoCase(a, b);
}

std::string nameKey(std::string_view name) {
    if (!isAscii(name)) return runtime::foldCase(name);
    std::string key(name);
    for (char& c : key) c = lower(c);
    return key;
}

std::string quotedName(Engine engine, std::string_view name) {
    if (engine == Engine::File) return "[" + std::string(name) + "]";
    std::string out = "\"";
    for (char c : name) {
        // A double quote inside a name is doubled for the server: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace dao::detail
