#pragma once
// The configuration state of one component, read from "Quillmark.INI" in the system directory.
// Only the two drives and the database kind change what the system does; the other items are kept
// so that the state mirrors the file.

#include "platform/dao/dao.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace common {

inline constexpr const char* DatabaseKindAccess = "MSACCESS";
inline constexpr const char* DatabaseKindOracle = "ORACLE";
inline constexpr const char* DatabaseKindSqlServer = "SQLSERVER";

struct Configuration {
    std::string localDrive = "C:";
    std::string dataDrive = "D:";
    std::string winwordFolder = "C:Program Files\\Microsoft Office\\Office";
    std::string serverPath;
    std::string sqlServerName;
    std::string serverDatabase = "MSACCESS";
    std::string databaseKind = DatabaseKindAccess;
    std::array<std::string, 3> connectionSettings;
    bool usable = true;
    std::string productTitle = "Quillmark";
    // The three server items as the file writes them, for a server's names and paths keep their
    // case (the items above are upper-cased as every item is).
    std::string serverPathAsWritten;
    std::string sqlServerNameAsWritten;
    std::string serverDatabaseAsWritten;
};

inline constexpr const char* ConfigurationFileName = "Quillmark.INI";
// The installer's first-start marker beside it; its last item is the data drive.
inline constexpr const char* FirstStartMarker = "QmConfig.Txt";
inline constexpr const char* MissingConfigurationMessage =
    "Quillmark.ini is not available in the Windows system directory.";

// Fills the state from the installation's configuration file, starting from the defaults. On a
// failure the usable flag is cleared and the text to report is returned: the missing-file message,
// or the error's description + " for " + local drive + fileWording ("\Quillmark.INI file.").
std::optional<std::string> readConfiguration(Configuration& state, std::string_view fileWording);

// The same from the file's text (the reading of the file itself already done).
std::optional<std::string> readConfigurationText(Configuration& state, std::string_view text,
                                                 std::string_view fileWording);

// The text of a configuration file that reads back as the state's drives and database kind: one
// item a line, lines ending in CR LF as in any installed Windows file, and [REGISTERED USERS] last,
// for the first start writes the profile after it. A kind other than the three raises
// std::invalid_argument.
std::string configurationText(const Configuration& state);

// The database file of every component: "\Data\Quillmark.MDB" on the data drive.
std::string databasePath(const Configuration& state);

// A configuration whose database is on a PostgreSQL server ("SQLSERVER"): the [SQLSERVER NAME]
// is the host (a folder for a Unix socket), [SERVER DATABASE] the database's name, [SERVER PATH]
// the port or further libpq settings ("port=5433 user=sales"). The state's own items are kept.
void setServer(Configuration& state, const dao::ServerAddress& address);
// The server the configuration names; none unless its kind is "SQLSERVER".
std::optional<dao::ServerAddress> serverOf(const Configuration& state);

}  // namespace common
