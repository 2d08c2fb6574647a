#pragma once
// The database password: a setting of the installation whose default is the value the system
// ships with. It is put together at run time (it is written nowhere in the clear) and is never
// logged or shown: hand it only to connectText.

#include <optional>
#include <string>
#include <string_view>

namespace db {

// The shipped default of the database password setting (seven characters).
std::string defaultPassword();

// The setting: $QUILLMARK_DB_PASSWORD when it is set and not empty, so that an installation can
// move to a password of its own; otherwise the shipped default.
std::string databasePassword();

// The setting when the installation sets one, none when it keeps the shipped default.
std::optional<std::string> passwordSetting();

// The connect text OpenDatabase takes: ";pwd =" followed by the password.
std::string connectText(std::string_view password);

}  // namespace db
