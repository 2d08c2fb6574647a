/*
 * Turns the configuration file's text into a Configuration and back. Reading splits the text twice
 * with readConfigurationItems: once upper-cased, to find headers and take values, and once as
 * written, so the three server items keep their case. Both lists split alike, so an index found in
 * one serves the other. Each read starts from the defaults, and any runtime error raised while
 * reading becomes the message the caller reports. configurationText writes the items a read needs,
 * and setServer and serverOf convert a server address to and from the three server items.
 */
#include "common/configuration.h"

#include "common/configuration_items.h"
#include "common/configuration_keys.h"
#include "common/directories.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace common {

namespace {

// In the order of their numbers in the file.
constexpr std::array<const char*, 3> DatabaseKinds = {DatabaseKindAccess, DatabaseKindOracle, DatabaseKindSqlServer};

// The value after a header; a header that is the last item has none.
const std::string& valueAfter(const std::vector<std::string>& items, int header) {
    const std::size_t at = static_cast<std::size_t>(header) + 1;
    // This raise is a RuntimeError, so readConfigurationText catches it and reports it with the
    // file's wording.
    if (at >= items.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return items[at];
}

std::string withoutOneTrailingBackslash(std::string value) {
    // Only one backslash is removed: "D:\" becomes "D:", and "D:\\" becomes "D:\".
    if (!value.empty() && value.back() == '\\') value.pop_back();
    return value;
}

// Of a server item, the value as written: the items as written stand where the upper-cased ones do.
void readServerItems(Configuration& state, const std::vector<std::string>& items,
                     const std::vector<std::string>& written) {
    auto asWritten = [&](std::string_view key, std::string& value) {
        // Unlike valueAfter, a header that is the last item leaves the value unchanged here;
        // readItems has already raised for that header by then.
        if (int at = findItem(items, key); at >= 0 && static_cast<std::size_t>(at) + 1 < written.size())
            value = written[static_cast<std::size_t>(at) + 1];
    };
    asWritten(key::ServerPath, state.serverPathAsWritten);
    asWritten(key::SqlServerName, state.sqlServerNameAsWritten);
    asWritten(key::ServerDatabase, state.serverDatabaseAsWritten);
}

void readItems(Configuration& state, const std::vector<std::string>& items) {
    if (int at = findItem(items, key::LocalDrive); at >= 0)
        state.localDrive = withoutOneTrailingBackslash(valueAfter(items, at));
    if (int at = findItem(items, key::DataDrive); at >= 0)
        state.dataDrive = withoutOneTrailingBackslash(valueAfter(items, at));
    if (int at = findItem(items, key::WinwordFolder); at >= 0)
        state.winwordFolder = withoutOneTrailingBackslash(valueAfter(items, at));
    if (int at = findItem(items, key::ServerPath); at >= 0) state.serverPath = valueAfter(items, at);
    if (int at = findItem(items, key::SqlServerName); at >= 0) state.sqlServerName = valueAfter(items, at);
    if (int at = findItem(items, key::ServerDatabase); at >= 0) state.serverDatabase = valueAfter(items, at);
    if (int at = findItem(items, key::DatabaseKind); at >= 0) {
        // Numbers 0, 1 and 2 pick MSACCESS, ORACLE and SQLSERVER in DatabaseKinds' order; any
        // other number leaves the MSACCESS default.
        const std::int64_t kind = runtime::toLong(runtime::Variant(valueAfter(items, at)));
        if (kind >= 0 && kind < std::ssize(DatabaseKinds))
            state.databaseKind = DatabaseKinds[static_cast<std::size_t>(kind)];
        // The three items after the number are taken only when all three exist: with the header at
        // 5, these are items 7, 8 and 9. The second is lower-cased, since the reader upper-cased
        // it.
        const std::size_t first = static_cast<std::size_t>(at) + 2;
        if (first + 2 < items.size()) {
            state.connectionSettings[0] = items[first];
            state.connectionSettings[1] = runtime::lcase(items[first + 1]);
            state.connectionSettings[2] = items[first + 2];
        }
    }
}

}  // namespace

std::optional<std::string> readConfigurationText(Configuration& state, std::string_view text,
                                                 std::string_view fileWording) {
    // Because each read starts from the defaults, an item the text lacks keeps its default. The
    // drive in an error message is the file's own only if the local drive was read before the
    // failure.
    state = Configuration{};
    try {
        const auto items = readConfigurationItems(text);
        readItems(state, items);
        readServerItems(state, items, readConfigurationItems(text, true));
        return std::nullopt;
    } catch (const runtime::RuntimeError& e) {
        state.usable = false;
        return e.description() + " for " + state.localDrive + std::string(fileWording);
    }
}

std::optional<std::string> readConfiguration(Configuration& state, std::string_view fileWording) {
    state = Configuration{};
    std::filesystem::path file;
    try {
        // If the system directory cannot be found, the failure is swallowed and the path stays
        // empty, which leads to the missing-file message below.
        file = hostPath(systemDirectory() + ConfigurationFileName);
    } catch (const runtime::RuntimeError&) {
    }
    std::error_code ignored;
    if (file.empty() || !std::filesystem::is_regular_file(file, ignored)) {
        state.usable = false;
        return std::string(MissingConfigurationMessage);
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed. The state was just reset, so the
    // message names the default drive "C:".
    if (!in) {
        state.usable = false;
        return runtime::errorDescription(runtime::err::PathFileAccess) + " for " + state.localDrive +
               std::string(fileWording);
    }
    return readConfigurationText(state, text.str(), fileWording);
}

std::string configurationText(const Configuration& state) {
    const auto kind = std::find(DatabaseKinds.begin(), DatabaseKinds.end(), state.databaseKind);
    if (kind == DatabaseKinds.end()) throw std::invalid_argument("no database kind " + state.databaseKind);
    // The number written is the kind's index in DatabaseKinds: SQLSERVER writes "2".
    const std::string kindNumber = std::to_string(kind - DatabaseKinds.begin());
    std::string text;
    // The drives go out unquoted. A read strips one trailing backslash, so "D:\" reads back as
    // "D:".
    for (std::string_view item : {key::LocalDrive, std::string_view(state.localDrive), key::DataDrive,
                                  std::string_view(state.dataDrive)}) {
        text.append(item).append("\r\n");
    }
    if (state.databaseKind == DatabaseKindSqlServer) {
        // Quoted, so that a comma of libpq settings stays in its item.
        auto quoted = [](const std::string& value) {
            // A quote inside the value would close the item early when the file is read back.
            if (value.find('"') != std::string::npos) throw std::invalid_argument("a server item holds a double quote");
            return "\"" + value + "\"";
        };
        for (const auto& [header, value] :
             {std::pair{key::SqlServerName, &state.sqlServerNameAsWritten},
              std::pair{key::ServerDatabase, &state.serverDatabaseAsWritten},
              std::pair{key::ServerPath, &state.serverPathAsWritten}}) {
            // An empty item would read as no item, and the next header would become the value.
            if (!value->empty()) text.append(header).append("\r\n").append(quoted(*value)).append("\r\n");
        }
    }
    for (std::string_view item : {key::DatabaseKind, std::string_view(kindNumber), key::RegisteredUsers})
        text.append(item).append("\r\n");
    return text;
}

std::string databasePath(const Configuration& state) { return state.dataDrive + "\\Data\\Quillmark.MDB"; }

void setServer(Configuration& state, const dao::ServerAddress& address) {
    state.databaseKind = DatabaseKindSqlServer;
    state.sqlServerNameAsWritten = address.host;
    state.serverDatabaseAsWritten = address.database;
    // Options take the place of the port, and the port then joins them as a setting: port "5433"
    // alone gives "5433", while with options "user=sales" it gives "user=sales port=5433".
    state.serverPathAsWritten = !address.options.empty() ? address.options : address.port;
    if (!address.options.empty() && !address.port.empty()) state.serverPathAsWritten += " port=" + address.port;
    // The upper-cased copies match what a read of the written file would give.
    state.sqlServerName = runtime::ucase(state.sqlServerNameAsWritten);
    state.serverDatabase = runtime::ucase(state.serverDatabaseAsWritten);
    state.serverPath = runtime::ucase(state.serverPathAsWritten);
}

std::optional<dao::ServerAddress> serverOf(const Configuration& state) {
    if (state.databaseKind != DatabaseKindSqlServer) return std::nullopt;
    dao::ServerAddress address;
    address.host = state.sqlServerNameAsWritten;
    address.database = state.serverDatabaseAsWritten;
    const std::string& path = state.serverPathAsWritten;
    // Only an all-digit path is a port. So "5433" comes back as the port, "user=sales port=5433"
    // comes back whole as options with the port empty, and an empty path gives empty options.
    if (!path.empty() && path.find_first_not_of("0123456789") == std::string::npos)
        address.port = path;
    else
        address.options = path;
    return address;
}

}  // namespace common
