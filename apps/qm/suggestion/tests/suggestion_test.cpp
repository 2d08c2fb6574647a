#include "apps/qm/suggestion/suggestion.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> Commands = {"commandbars", "db", "demo", "help", "import", "install", "items",
                                           "outlook", "sql"};

TEST(ClosestName, FindsTheNameASlipOfTheKeyboardMadeAndNothingFromAWordTooFar) {
    struct Case {
        const char* typed;
        std::optional<std::string> meant;
    } cases[] = {
        {"improt", "import"},      // two letters swapped
        {"instal", "install"},     // one left out
        {"itemss", "items"},       // one added
        {"OUTLOOK", "outlook"},    // case is no slip
        {"sqk", "sql"},            // one changed
        {"dm", "db"},              // a short word allows one edit
        {"xyz", std::nullopt},     // nothing near
        {"mails", std::nullopt},   // two edits from items is too many for five letters
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(qm::closestName(c.typed, Commands), c.meant) << c.typed;
}

TEST(ClosestName, FindsAFolderByNameOrPath) {
    const std::vector<std::string> folders{"Inbox", "Inbox/Archive", "Sent Items", "Notes", "Tasks"};
    struct Case {
        const char* typed;
        std::optional<std::string> meant;
    } cases[] = {
        {"Inbx", "Inbox"},
        {"inbox/archiv", "Inbox/Archive"},
        {"SENT ITMES", "Sent Items"},
        {"Note", "Notes"},
        {"Nots", "Notes"},
        {"Tsk", std::nullopt},
        {"Nowhere", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(qm::closestName(c.typed, folders), c.meant) << c.typed;
}

TEST(ClosestName, EndsARefusalWithTheSuggestionOrWithNothing) {
    EXPECT_EQ(qm::didYouMean("Inbx", {"Inbox", "Outbox"}), "; did you mean Inbox?");
    EXPECT_EQ(qm::didYouMean("Archive", {"Inbox", "Outbox"}), "");
}

}  // namespace
