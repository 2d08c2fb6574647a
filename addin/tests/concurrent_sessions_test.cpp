// Mail sessions in processes of their own at the same time, as two mail clients would run.
#include "addin/tests/mail_fixture.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/session_user.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using addin::testing::MailFixture;

// The child's whole life: a session that refuses to wait, the mails sent, the session ended. The
// exit status says where it stopped (0: all sent).
int sendMails(const std::string& profile, int count) {
    try {
        outlook::SessionOptions options;
        options.profile = profile;
        options.currentUser = addin::testing::ProfileUser;
        options.whenProfileInUse = {.wait = false, .waiting = {}};
        outlook::SessionUser user(options);
        user.startSession();
        if (!user.application()->addIns().problems().empty()) return 2;
        for (int i = 0; i < count; ++i) {
            const std::string address = "buyer" + std::to_string(i) + "@" + profile + ".example";
            auto mail = user.store()->createItem(outlook::ItemType::Mail);
            mail->recipients()->add(outlook::AddressData{address, address, "SMTP"}, outlook::RecipientType::To);
            mail->set("Subject", "Offer " + std::to_string(i));
            if (!user.send(mail)) return 3;
        }
        return user.endSession() ? 0 : 4;
    } catch (...) {
        return 1;
    }
}

// Two profiles of one user share the installation's database; neither session waits for the
// other, and the codes they draw from the one counter never meet.
TEST(ConcurrentSessions, TwoProfilesSharingTheDatabaseSendAtOnceUnderDistinctCodes) {
    MailFixture fixture;
    ASSERT_TRUE(fixture.session().endSession());
    {
        // The second profile's store as the synchroniser would leave it: the accounts folder there.
        auto second = outlook::Namespace::openProfile("Second");
        second->setCurrentUser(addin::testing::ProfileUser);
        second->getDefaultFolder(outlook::DefaultFolder::Contacts)
            ->parent()
            ->folders()
            ->add("Quillmark Accounts", outlook::DefaultFolder::Contacts);
    }
    constexpr int MailsEach = 20;
    std::vector<pid_t> children;
    for (const std::string profile : {addin::testing::Profile, "Second"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) ::_exit(sendMails(profile, MailsEach));
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    const auto rows = fixture.mailRows();
    std::set<long long> codes;
    for (const auto& row : rows) codes.insert(row.mailId);
    EXPECT_EQ(rows.size(), 2u * MailsEach);
    EXPECT_EQ(codes.size(), 2u * MailsEach);
}

}  // namespace
