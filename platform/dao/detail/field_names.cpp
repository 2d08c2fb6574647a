#include "platform/dao/detail/field_names.h"

#include "platform/dao/detail/names.h"

#include <algorithm>
#include <functional>

namespace dao::detail {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::size_t FieldNames::FoldedHash::operator()(std::string_view name) const {
    // FNV-1a over the bytes with ASCII capitals made small: a folded key hashes as itself.
    std::size_t hash = 1469598103934665603ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(lower(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool FieldNames::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

FieldNames::FieldNames(const std::vector<ResultField>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& name = fields[i].name;
        named_.emplace(nameKey(name), i);  // the first of two of one name answers
        if (const auto dot = name.rfind('.'); dot != std::string::npos)
            afterTable_.emplace(nameKey(std::string_view(name).substr(dot + 1)), i);
    }
}

std::optional<std::size_t> FieldNames::find(std::string_view name) const {
    if (auto found = find(named_, name)) return found;
    return find(afterTable_, name);
}

std::optional<std::size_t> FieldNames::find(const Index& index, std::string_view name) const {
    if (index.empty()) return std::nullopt;
    // Any other name is folded as the keys were.
    const auto it = isAscii(name) ? index.find(name) : index.find(nameKey(name));
    if (it == index.end()) return std::nullopt;
    return it->second;
}

}  // namespace dao::detail
