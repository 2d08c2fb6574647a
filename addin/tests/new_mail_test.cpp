// Mail that arrives, marked on arrival and recorded by the command.
#include "addin/tests/mail_fixture.h"

#include "platform/outlook/item.h"

#include <gtest/gtest.h>

namespace {

using addin::testing::MailFixture;

TEST(NewMail, AMailArrivesInTheInbox) {
    MailFixture fixture;
    auto mail = fixture.receive("Ann Lee", "ann@example.com", "Offer");
    EXPECT_FALSE(mail->entryId().empty());
}

}  // namespace
