// Mail the person sends, recorded as it goes.
#include "addin/tests/mail_fixture.h"

#include <gtest/gtest.h>

namespace {

using addin::testing::MailFixture;

TEST(SentMail, NothingIsRecordedBeforeAnythingIsSent) {
    MailFixture fixture;
    EXPECT_TRUE(fixture.mailRows().empty());
}

}  // namespace
