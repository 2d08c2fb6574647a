#pragma once
// A fresh installation laid out under a root, as the installer leaves it: the configuration file
// and the first-start marker in the system directory, the database, the form templates, the home
// and help pages, the profile's message store and the add-in named in the client's list.
// `qm install` and `qm demo` both make their installation here.

#include "common/configuration.h"
#include "platform/win/installation.h"

#include "platform/dao/dao.h"

#include <optional>
#include <string>
#include <vector>

namespace qm {

// Where the installer puts things, as Windows-style paths of the installation. The form templates
// are common::form's, on the data drive.
namespace installed {
inline constexpr const char* LocalDrive = "C:";
inline constexpr const char* DataDrive = "D:";
// What the configuration file says: the two drives above and the desktop database.
common::Configuration configuration();
// Where every component finds the database by that configuration: "D:\Data\Quillmark.MDB".
std::string database();
inline constexpr const char* HelpPage = "D:\\HTML\\QMhelp.htm";
inline constexpr const char* HomePage = "C:\\Html\\QMHome.HTM";
// The first start makes the marker's drive the local drive too, so the home page is there as well.
inline constexpr const char* DataDriveHomePage = "D:\\HTML\\QMHome.HTM";
std::string configurationFile(const win::Installation& installation);  // ...\SYSTEM\Quillmark.INI
std::string firstStartMarker(const win::Installation& installation);   // ...\SYSTEM\QmConfig.Txt
}  // namespace installed

// True when the root already holds an installation: its configuration file, first-start marker
// or database.
bool holdsInstallation(const win::Installation& installation);

// Lays out the installation for the mail profile and returns what it made, one line each, in
// order (Windows-style paths of the files). Over an existing installation it raises qm::UserError
// unless `replace` is set; then the database is made anew and the files are rewritten, while the
// profile's mail is kept.
// The profile becomes the installation's own, the one commands use when not told another.
// With a server, the configuration names the server's database instead of a file; the tables are
// made there when it has none, and an installation pointed at a team's database joins it (replace
// never empties a server's database).
std::vector<std::string> setUpInstallation(const win::Installation& installation, const std::string& profile,
                                           bool replace, const std::optional<dao::ServerAddress>& server = std::nullopt);

// Gives an existing installation one more profile, with its message store; the installation's own
// profile stays as it is. Raises qm::UserError when the profile is there already.
void addProfile(const win::Installation& installation, const std::string& profile);

}  // namespace qm
