/*
 * Checks the add-in's text helpers and the date and time patterns it reads from the user's locale.
 * Each helper is checked against a table of inputs and the results they must give.
 */
#include "addin/addin_helpers.h"

#include "platform/runtime/locale.h"

#include <gtest/gtest.h>

namespace {

TEST(AddinHelpers, QuoteFreeTextBlanksQuotesAndBarsKeepingTheLength) {
    struct Case {
        std::string text, expected;
    };
    for (const auto& c : std::vector<Case>{{"O'Brien \"Ltd\"|x", "O Brien  Ltd  x"},
                                           {"plain", "plain"},
                                           {"", ""},
                                           {"'''", "   "},
                                           {"Müller|Söhne", "Müller Söhne"}}) {
        // quoteFreeText changes the string in place, turning each single quote, double quote and
        // bar into a blank, so its size never changes. Non-ASCII letters pass through as they are.
        std::string text = c.text;
        addin::quoteFreeText(text);
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(text.size(), c.text.size());
    }
}

TEST(AddinHelpers, RemoveCharacterDeletesEveryOccurrenceAndTrims) {
    struct Case {
        std::string text, character, expected;
    };
    for (const auto& c : std::vector<Case>{{"|", "|", ""},
                                           {"|||", "|", ""},
                                           {" Acme | Corp |", "|", "Acme  Corp"},
                                           {"Acme", "|", "Acme"},
                                           {"a--b--c", "--", "abc"}}) {
        // removeCharacter deletes every occurrence of a string of any length, then trims blanks at
        // the ends only. So "a--b--c" without "--" gives "abc", and an inner double blank stays.
        EXPECT_EQ(addin::removeCharacter(c.text, c.character), c.expected) << c.text;
    }
}

TEST(AddinHelpers, DateAndTimeFormatsComeFromTheUsersLocale) {
    runtime::Locale locale;
    locale.shortDate = "mm/dd/yyyy";
    locale.longTime = "hh:mm:ss AMPM";
    // ScopedLocale puts the locale in force for this scope, and the helpers return its short date
    // and long time patterns unchanged.
    runtime::ScopedLocale scoped(locale);
    EXPECT_EQ(addin::userDateFormat(), "mm/dd/yyyy");
    EXPECT_EQ(addin::userTimeFormat(), "hh:mm:ss AMPM");
}

}  // namespace
