// The sender text a received mail is matched by.
#include "addin/sender_text.h"

#include <gtest/gtest.h>

namespace {

using addin::MailPass;
using addin::senderText;

// A complete directory-form sender address, so each case using it has no plain Internet address
// and must fall back to the sender name or the entry text.
constexpr const char* Exchange = "/O=ORG/OU=SITE/CN=RECIPIENTS/CN=ALEE";

struct Case {
    const char* what;
    const char* address;
    const char* entryText;
    const char* senderName;
    MailPass pass;
    const char* expected;
};

// Each row lists the address, entry text, sender name and pass, then the text expected. Worked
// cases: a bare entry "Ann Lee" gives "Ann Lee (E-Mail)" on a command pass but "" on arrival.
// "Ann(E-mail)" is kept as it is on a command pass. On arrival it only counts as display form with
// the blank, so it gets a second suffix.
const Case Cases[] = {
    {"an Internet address", "ann@example.com", "Ann Lee", "Ann Lee", MailPass::Command, "ann@example.com"},
    {"an Exchange sender by name", Exchange, "Ann Lee", "Ann Lee", MailPass::Command, "Ann Lee (E-mail)"},
    {"an Exchange name that is a display form already", Exchange, "x", "Ann Lee (E-mail)", MailPass::Command,
     "Ann Lee (E-mail)"},
    {"the display form found in any case", Exchange, "x", "Ann Lee (e-MAIL)", MailPass::Command, "Ann Lee (e-MAIL)"},
    {"an address entry holding the address", "", "ann@example.com", "Ann Lee", MailPass::Command, "ann@example.com"},
    {"a bare address entry, command", "", "Ann Lee", "Ann Lee", MailPass::Command, "Ann Lee (E-Mail)"},
    {"a bare address entry, arrival", "", "Ann Lee", "Ann Lee", MailPass::Arrival, ""},
    {"nothing to go by", "  ", "", "Ann Lee", MailPass::Command, ""},
    {"an address between apostrophes", "'ann@example.com'", "", "Ann Lee", MailPass::Command, "ann@example.com"},
    {"an apostrophe inside a name stays", Exchange, "x", "O'Brien", MailPass::Command, "O'Brien (E-mail)"},
    {"a name between double quotation marks", Exchange, "x", "\"Ann Lee\"", MailPass::Command, "Ann Lee (E-mail)"},
    {"an address behind two apostrophes", "''ann@example.com", "", "Ann Lee", MailPass::Command, "ann@example.com"},
    {"the display form without its blank, command", Exchange, "x", "Ann(E-mail)", MailPass::Command, "Ann(E-mail)"},
    {"the display form without its blank, arrival", Exchange, "x", "Ann(E-mail)", MailPass::Arrival,
     "Ann(E-mail) (E-mail)"},
};

TEST(SenderText, FollowsTheRuleCaseByCase) {
    for (const auto& c : Cases) {
        // The case description is streamed in, so a failing row names itself instead of only its
        // index in the loop.
        EXPECT_EQ(senderText(c.address, c.entryText, c.senderName, c.pass), c.expected) << c.what;
    }
}

}  // namespace
