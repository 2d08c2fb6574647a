/*
 * Checks the Application that a started session gives: its registration as the running object, its
 * namespace, the items it creates, delivered and sent mail, the resolution of recipients, the
 * profile's user, and the profile lock between sessions. The fixture starts a session in SetUp;
 * most checks read the store's default folders and the manual clock that ClientTest provides.
 */
#include "platform/outlook/session/tests/client_fixture.h"

#include "platform/outlook/address_lists.h"
#include "platform/outlook/recipients.h"
#include "platform/runtime/registry.h"
#include "testkit/error_of.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace outlook::testing {
namespace {

using runtime::err::InvalidCall;

class ApplicationTest : public ClientTest {
protected:
    void SetUp() override { user.startSession(); }
};

TEST_F(ApplicationTest, IsTheRunningObjectWhileTheSessionRuns) {
    Application::registerClass("Test");
    // While a session runs, the registry answers both the class identifier and the lower-case name
    // with the running application, not a new one.
    EXPECT_EQ(runtime::registry().getObject(ApplicationClassId), application());
    EXPECT_EQ(runtime::registry().createObject("outlook.application"), application());
    // Starting a second client while one runs is refused with InvalidCall.
    EXPECT_EQ(testkit::errorOf([] { Application::start("Test"); }), InvalidCall);

    ASSERT_TRUE(user.endSession());
    EXPECT_EQ(Application::running(), nullptr);
    // Another program starting the client now gets one without a window.
    auto started = std::dynamic_pointer_cast<Application>(runtime::registry().createObject(ApplicationClassId));
    ASSERT_NE(started, nullptr);
    EXPECT_FALSE(started->hasWindow());
    EXPECT_EQ(started->activeExplorer()->caption(), "");
    EXPECT_EQ(started->explorers()->count(), 0u);
    // Terminated here because no SessionUser owns this client.
    started->terminate();
}

TEST_F(ApplicationTest, GivesTheStoresNamespaceForMapiOnly) {
    EXPECT_EQ(application()->getNamespace("mapi"), store());
    // Any name other than MAPI, without case, is refused.
    EXPECT_EQ(testkit::errorOf([&] { application()->getNamespace("LDAP"); }), InvalidCall);
}

TEST_F(ApplicationTest, AnotherProgramLogsOnToTheRunningClientsStore) {
    Application::registerClass("Other");
    auto client = std::dynamic_pointer_cast<Application>(runtime::registry().createObject(ApplicationClassId));
    auto ns = client->getNamespace("MAPI");
    // Logon, called directly or by name through invoke, attaches to the running client's store
    // rather than a new one.
    ns->logon("", "", true, false);
    std::vector<runtime::Variant> none;
    ns->invoke("Logon", none);
    EXPECT_EQ(ns, store());
    EXPECT_EQ(ns->getDefaultFolder(DefaultFolder::Inbox), folder(DefaultFolder::Inbox));
    // The fault makes logon raise ServerUnavailable; it is cleared so it does not outlast this
    // test.
    store()->faults().setApplicationGone();
    EXPECT_EQ(testkit::errorOf([&] { ns->logon(); }), runtime::err::ServerUnavailable);
    store()->faults().setApplicationGone(false);
}

TEST_F(ApplicationTest, CreatesUnsavedItemsOfEachType) {
    const std::vector<std::pair<ItemType, std::string>> types{
        {ItemType::Mail, "IPM.Note"},         {ItemType::Appointment, "IPM.Appointment"},
        {ItemType::Contact, "IPM.Contact"},   {ItemType::Task, "IPM.Task"},
        {ItemType::Note, "IPM.StickyNote"},   {ItemType::Post, "IPM.Post"},
        {ItemType::DistributionList, "IPM.DistList"}};
    for (const auto& [type, messageClass] : types) {
        ItemPtr item = application()->createItem(type);
        EXPECT_EQ(item->messageClass(), messageClass);
        // An empty EntryID shows that the item has not been saved.
        EXPECT_EQ(item->entryId(), "");
    }
    ItemPtr contact = application()->createItem(ItemType::Contact);
    contact->save();
    // Saving an unsaved contact places it in the default Contacts folder.
    EXPECT_EQ(contact->parent()->id(), folder(DefaultFolder::Contacts)->id());
}

TEST_F(ApplicationTest, DeliveredMailIsReceivedNowUnreadAndAnnouncedWhenIdle) {
    int announced = 0;
    auto onNewMail = application()->NewMail.connect([&] { ++announced; });
    ItemPtr mail = folder(DefaultFolder::Drafts)->items()->add();
    mail->set("Subject", "Hello");
    user.deliver(mail);
    EXPECT_EQ(mail->parent()->id(), folder(DefaultFolder::Inbox)->id());
    EXPECT_TRUE(mail->get("UnRead").asBoolean());
    EXPECT_TRUE(mail->get("Sent").asBoolean());
    EXPECT_EQ(mail->get("ReceivedTime").asDate(), manualClock.now());
    // Delivery does not raise NewMail at once. The first wait raises it once, and a second wait
    // with nothing new raises nothing.
    EXPECT_EQ(announced, 0);
    user.wait();
    EXPECT_EQ(announced, 1);
    user.wait();
    EXPECT_EQ(announced, 1);
}

TEST_F(ApplicationTest, DeliversTheMailOfAFile) {
    const auto file = installation.root() / "offer.eml";
    std::ofstream(file) << "From: Ann Lee <ann@example.com>\nTo: me@example.com\nSubject: Offer\n\nHi\n";
    int announced = 0;
    auto onNewMail = application()->NewMail.connect([&] { ++announced; });
    EXPECT_EQ(user.deliver(file).imported, 1u);
    user.wait();
    EXPECT_EQ(announced, 1);
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->item(1);
    EXPECT_EQ(mail->text("Subject"), "Offer");
    EXPECT_EQ(mail->text("SenderEmailAddress"), "ann@example.com");
}

TEST_F(ApplicationTest, SentMailCarriesSentAndSentOn) {
    ItemPtr mail = application()->createItem(ItemType::Mail);
    mail->recipients()->add("ann@example.com");
    mail->set("Subject", "Offer");
    std::string entryIdAtSend = "unset";
    auto onSend = application()->ItemSend.connect([&](const ItemPtr& sent, bool&) {
        EXPECT_EQ(sent, mail);
        // A handler that needs an EntryID saves the item itself, as the client's handlers do.
        sent->save();
        entryIdAtSend = sent->entryId();
    });
    ASSERT_TRUE(user.send(mail));
    EXPECT_TRUE(mail->get("Sent").asBoolean());
    EXPECT_EQ(mail->get("SentOn").asDate(), manualClock.now());
    EXPECT_FALSE(mail->get("UnRead").asBoolean());
    EXPECT_EQ(mail->parent()->id(), folder(DefaultFolder::SentItems)->id());
    EXPECT_EQ(folder(DefaultFolder::Drafts)->items()->count(), 0u);
    EXPECT_NE(entryIdAtSend, "");
    EXPECT_NE(mail->entryId(), entryIdAtSend) << "moving into Sent Items gives a new EntryID";
}

TEST_F(ApplicationTest, ADistributionListNameResolvesToTheList) {
    // The first address list gets an entry named "Sales Team" with two SMTP members.
    store()->addressLists()->item(1)->add({"Sales Team", "", ""},
                                          {{"Ann Lee", "ann@example.com", "SMTP"}, {"Bob Roe", "bob@example.com", "SMTP"}});
    ItemPtr mail = application()->createItem(ItemType::Mail);
    // The lower-case name still resolves to the list, which ItemSend sees as a distribution list.
    mail->recipients()->add("sales team");
    mail->set("Subject", "Plan");
    DisplayType seen = DisplayType::User;
    auto onSend = application()->ItemSend.connect(
        [&](const ItemPtr& sent, bool&) { seen = sent->recipients()->item(1)->displayType(); });
    ASSERT_TRUE(user.send(mail));
    EXPECT_EQ(seen, DisplayType::DistributionList);
}

TEST_F(ApplicationTest, MailWithoutKnownRecipientsIsNotSent) {
    int sends = 0;
    auto onSend = application()->ItemSend.connect([&](const ItemPtr&, bool&) { ++sends; });
    // The boxes are expected in order: the first send has no recipients, and the second has a name
    // that does not resolve.
    desktop.user()
        .expectBox("There must be at least one name or distribution list in the To, Cc, or Bcc box.", ui::vbOK)
        .expectBox("Outlook does not recognize one or more names.", ui::vbOK);
    ItemPtr mail = application()->createItem(ItemType::Mail);
    EXPECT_FALSE(user.send(mail));
    mail->recipients()->add("Nobody Known");
    EXPECT_FALSE(user.send(mail));
    EXPECT_EQ(sends, 0);
    EXPECT_EQ(folder(DefaultFolder::SentItems)->items()->count(), 0u);
}

TEST(ApplicationUser, TheProfilesUserMayBeGivenInTheExchangeForm) {
    testkit::TempInstallation installation;
    testkit::ScriptedDesktop desktop;
    // Its own installation and desktop, because the profile here carries a user in the Exchange
    // form, which the fixture's profile does not.
    SessionUser user{testProfile(true, "/O=ACME/OU=SITE/CN=RECIPIENTS/CN=alee")};
    user.startSession();
    auto ns = user.application()->getNamespace("MAPI");
    EXPECT_EQ(ns->currentUser(), "/O=ACME/OU=SITE/CN=RECIPIENTS/CN=alee");
    EXPECT_EQ(ns->getProperty("CurrentUser").asString(), "/O=ACME/OU=SITE/CN=RECIPIENTS/CN=alee");
}

// The lock is the system's, per open file: a second take in this process meets it as another
// process's session would.
TEST_F(ApplicationTest, AProfileIsUsedByOneSessionAtATime) {
    // Returns the error code of a non-waiting take, or 0 when the take succeeded; the lock then
    // goes with the temporary.
    const auto refused = [](std::string_view profile) {
        return testkit::errorOf([&] { ProfileLock::take(profile, {.wait = false, .waiting = {}}); });
    };
    EXPECT_EQ(refused("Test"), runtime::err::PermissionDenied);
    EXPECT_EQ(refused(" Test "), runtime::err::PermissionDenied);
    // A different profile is taken at once while "Test" is held.
    EXPECT_EQ(refused("Other"), 0) << "another profile does not wait";

    std::promise<std::string> toldToWait;
    // This take blocks on another thread; the promise is fulfilled by the waiting callback before
    // the block begins.
    auto waited = std::async(std::launch::async, [&] {
        ProfileLock::take("Test", {.wait = true, .waiting = [&](const std::string& profile) { toldToWait.set_value(profile); }});
        return true;
    });
    // Blocks until the other thread has reached its wait, so ending the session below really
    // releases a waiter.
    EXPECT_EQ(toldToWait.get_future().get(), "Test");
    EXPECT_TRUE(user.endSession());
    EXPECT_TRUE(waited.get()) << "the waiting session starts when the first ends";
    // The lock taken in the other thread went with its temporary, so the profile is free again.
    EXPECT_EQ(refused("Test"), 0);
}

}  // namespace
}  // namespace outlook::testing
