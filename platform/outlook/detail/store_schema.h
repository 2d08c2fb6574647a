#pragma once
// Every table and index of a store file, the session's included, and the version of that shape
// the file records. No other code creates a table.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace outlook::detail {

class Connection;

enum class SchemaOutcome { Created, Current };

// Runs inside the caller's write transaction, so of two processes opening one file the second
// finds the work done. A new file gets the current schema, an older one is brought up to it, and
// a file of a newer version is refused (an error naming both versions) with nothing written.
SchemaOutcome prepareSchema(Connection& db, const std::filesystem::path& file);

// The column item_props.key holds a text folded for filters, when the folded text is this short
// at most: a body would be stored three times over (text, key, index) for filters that never
// name it. Longer texts are compared through fold_case(text).
constexpr std::size_t KeyedTextBytes = 255;
// The key of a text: its folded form, or none when that is longer than KeyedTextBytes.
std::optional<std::string> filterKey(std::string_view text);

}  // namespace outlook::detail
