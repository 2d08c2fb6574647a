/*
 * Tests readUserLocale against fake environments built from maps, so no case reads or changes the
 * process environment. The cases check the patterns and separators ICU data gives for a few
 * locales, the precedence of LC_ALL over the category over LANG, and the fallback used when
 * nothing names a usable locale.
 */
#include "platform/win/user_locale.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The lambda keeps its own copy of the map; a name missing from it reads as an unset variable,
// that is, nullopt.
win::Environment environment(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(UserLocale, ReadFromTheLocaleTheEnvironmentNames) {
    struct Case {
        std::map<std::string, std::string> env;
        runtime::Locale expected;
    } cases[] = {
        {{{"LANG", "en_GB.UTF-8"}}, {"dd/MM/yyyy", "HH:mm:ss", "/", ":", ".", ","}},
        {{{"LANG", "en_US.UTF-8"}}, {"M/d/yyyy", "h:mm:ss tt", "/", ":", ".", ","}},
        {{{"LANG", "de_DE.UTF-8"}}, {"dd.MM.yyyy", "HH:mm:ss", ".", ":", ",", "."}},
        // LC_ALL wins over the category, the category over LANG.
        {{{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE"}}, {"dd.MM.yyyy", "HH:mm:ss", ".", ":", ".", ","}},
        {{{"LC_ALL", "en_GB"}, {"LC_TIME", "de_DE"}, {"LC_NUMERIC", "de_DE"}},
         {"dd/MM/yyyy", "HH:mm:ss", "/", ":", ".", ","}},
    };
    for (const auto& c : cases) {
        // The message shows the value of the alphabetically first variable, enough to tell the
        // cases apart when one fails.
        EXPECT_EQ(win::readUserLocale(environment(c.env)), c.expected) << c.env.begin()->second;
    }
}

TEST(UserLocale, NothingUsableGivesTheFallback) {
    // Each of these reaches the fallback by a different path: no variables, the C and POSIX names,
    // C after its ".UTF-8" is stripped, an empty value that counts as unset, and a language ICU
    // has no data for.
    for (auto env : {std::map<std::string, std::string>{}, {{"LANG", "C"}}, {{"LANG", "POSIX"}},
                     {{"LANG", "C.UTF-8"}}, {{"LANG", ""}}, {{"LANG", "zz_QQ.UTF-8"}}}) {
        runtime::Locale read = win::readUserLocale(environment(env));
        // The fallback's own letters ("dd/mm/yyyy", "HH:MM") are checked as literals, since they
        // differ from the system letters the real locales produce.
        EXPECT_EQ(read.shortDate, "dd/mm/yyyy");
        EXPECT_EQ(read.longTime, "HH:MM");
        EXPECT_EQ(read, runtime::Locale::fallback());
    }
}

}  // namespace
