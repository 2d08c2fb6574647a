#pragma once
// Every table and index of a store file, the session's included, and the version of that shape
// the file records. No other code creates a table.

#include <filesystem>

namespace outlook::detail {

class Connection;

enum class SchemaOutcome { Created, Current };

// Runs inside the caller's write transaction, so of two processes opening one file the second
// finds the work done. A new file gets the current schema, an older one is brought up to it, and
// a file of a newer version is refused (an error naming both versions) with nothing written.
SchemaOutcome prepareSchema(Connection& db, const std::filesystem::path& file);

}  // namespace outlook::detail
