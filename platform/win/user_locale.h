#pragma once
// The user's date, time and number settings, read from the environment the way the original
// read them from the operating system: LC_ALL, then LC_TIME or LC_NUMERIC, then LANG.

#include "platform/runtime/locale.h"

#include <functional>
#include <optional>
#include <string>

namespace win {

using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
std::optional<std::string> processEnvironment(const std::string& name);

// The settings of the named locales ("en_US.UTF-8", "de_DE"). Patterns come in the letters the
// operating system uses ("dd/MM/yyyy", "h:mm:ss tt"). A part the environment does not give
// ("C", "POSIX", unset, unknown) falls back to "dd/mm/yyyy", "HH:MM" and "." ",".
runtime::Locale readUserLocale(const Environment& environment = processEnvironment);

// Reads the user's locale and makes it the one conversions use (the command line does this once).
void useUserLocale();

}  // namespace win
