#pragma once
// The user's date, time and number settings that conversions and formats follow.
// The command line reads them from the user's environment (platform/win); tests inject them.

#include <string>

namespace runtime {

struct Locale {
    std::string shortDate = "dd/mm/yyyy";  // the short date pattern, in format-pattern letters
    std::string longTime = "HH:MM";        // the time pattern, in format-pattern letters
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";

    // Used when the environment gives nothing usable.
    static Locale fallback() { return Locale{}; }

    bool operator==(const Locale&) const = default;
};

// The locale conversions use unless told otherwise: the fallback until one is installed.
const Locale& currentLocale();
void setCurrentLocale(const Locale& locale);

// Installs a locale for the life of a scope (tests), then puts the previous one back.
class ScopedLocale {
public:
    explicit ScopedLocale(const Locale& locale) : previous_(currentLocale()) { setCurrentLocale(locale); }
    ~ScopedLocale() { setCurrentLocale(previous_); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    Locale previous_;
};

}  // namespace runtime
