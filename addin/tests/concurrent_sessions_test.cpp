// Mail sessions in processes of their own at the same time, as two mail clients would run.
#include "addin/tests/mail_fixture.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/session/session_user.h"
#include "platform/ui/desktop.h"
#include "platform/ui/scripted_user.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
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

// A person who pulls the plug once the mail pass's window shows the percentage, as a kill would.
class PullsThePlug : public ui::ScriptedUser {
public:
    explicit PullsThePlug(int percent) : percent_(percent) {}
    bool armed = false;
    void seeProgress(const ui::Progress& progress) override {
        if (armed && progress.percent >= percent_) ::raise(SIGKILL);
    }

private:
    int percent_;
};

// The child's whole life: a session whose Process Mails is killed halfway through the Inbox.
int recordUntilKilled() {
    PullsThePlug person(50);
    ui::desktop().setUser(&person);
    outlook::SessionOptions options;
    options.profile = addin::testing::Profile;
    options.currentUser = addin::testing::ProfileUser;
    outlook::SessionUser user(options);
    user.startSession();
    person.armed = true;
    user.click("Process Mails");
    return 1;  // never killed
}

// Every mail a killed pass recorded keeps its rows; the next pass records the others and puts
// back the marks the kill took, and no mail has two records.
TEST(ConcurrentSessions, APassKilledHalfwayLosesNothingItRecordedAndTheNextOneEndsTheWork) {
    constexpr std::size_t Mails = 30;
    MailFixture fixture;
    std::vector<outlook::ItemPtr> mails;
    for (std::size_t i = 0; i < Mails; ++i) {
        const std::string n = std::to_string(i);
        mails.push_back(fixture.receive("Sender " + n, "sender" + n + "@example.com", "Mail " + n));
    }
    fixture.session().wait();
    ASSERT_TRUE(fixture.session().endSession());

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(recordUntilKilled());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the pass ended before the kill";

    const auto kept = fixture.mailRows();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), Mails);

    outlook::SessionOptions options;
    options.profile = addin::testing::Profile;
    options.currentUser = addin::testing::ProfileUser;
    outlook::SessionUser again(options);
    again.startSession();
    again.click("Process Mails");

    std::map<std::string, long long> codeOf;
    for (const auto& row : fixture.mailRows()) EXPECT_TRUE(codeOf.emplace(row.entryId, row.mailId).second) << row.summary;
    for (const auto& row : kept) EXPECT_EQ(codeOf[row.entryId], row.mailId) << "a recorded mail was recorded again";
    ASSERT_EQ(codeOf.size(), Mails);
    for (const auto& mail : mails) {
        const auto read = again.store()->getItemFromId(mail->entryId());
        EXPECT_EQ(MailFixture::userProperty(*read, "ORVAKPROCESSED"), "1") << read->text("Subject");
        EXPECT_EQ(MailFixture::userProperty(*read, "ZIVAZIZAVIZ"), std::to_string(codeOf[mail->entryId()]));
    }
    EXPECT_TRUE(again.endSession());
}

}  // namespace
