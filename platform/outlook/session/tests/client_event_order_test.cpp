// The order in which the client raises its events, case by case, as an add-in hears them.

#include "platform/outlook/session/tests/client_fixture.h"

#include "platform/outlook/recipients.h"
#include "platform/ui/desktop.h"

#include <functional>

namespace outlook::testing {
namespace {

// Declared early because OrderCase's action takes the fixture by reference.
class EventOrderTest;

// One case: a name for the test, the action run on the started session, and the event log expected
// after it.
struct OrderCase {
    std::string name;
    std::function<void(EventOrderTest&, SessionUser&)> act;
    std::vector<std::string> events;
};

// Lets gtest print a case by its name when it reports a failure.
void PrintTo(const OrderCase& orderCase, std::ostream* out) { *out << orderCase.name; }

class EventOrderTest : public ClientTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        user.startSession();
        // Listening begins after startSession, so each expected list starts with what the case
        // itself does.
        listen();
    }
    void act() { GetParam().act(*this, user); }

public:
    // The cases reach the fixture through these.
    std::vector<std::string>& events() { return log; }
    // Returns a saved item in the folder with the one property set.
    ItemPtr stored(DefaultFolder in, std::string_view property, std::string_view value) {
        return savedItem(in, property, value);
    }
    FolderPtr defaultFolder(DefaultFolder number) const { return folder(number); }
};

TEST_P(EventOrderTest, RaisesTheEventsInTheClientsOrder) {
    act();
    EXPECT_EQ(log, GetParam().events);
}

// Every case that opens a window shows these three events first.
const std::vector<std::string> opened{"NewInspector", "Open", "Inspector Activate"};

std::vector<std::string> openedThen(std::vector<std::string> rest) {
    std::vector<std::string> all = opened;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventOrderTest,
    ::testing::Values(
        OrderCase{"NewItemRefusedInOpenIsNotShown",
                  [](EventOrderTest&, SessionUser& user) {
                      // Cancelling Open returns no window, leaves no inspector, and keeps the main
                      // window active; the log stops at Open.
                      ItemPtr contact = user.application()->createItem(ItemType::Contact);
                      auto refuse = contact->Open.connect([](bool& cancel) { cancel = true; });
                      EXPECT_EQ(user.open(contact), nullptr);
                      EXPECT_EQ(user.application()->inspectors()->count(), 0u);
                      EXPECT_EQ(win::windows().active(), user.mainWindow()->window());
                  },
                  {"NewInspector", "Open"}},
        OrderCase{"SaveAndClose",
                  [](EventOrderTest& self, SessionUser& user) {
                      ItemPtr contact = self.stored(DefaultFolder::Contacts, "FirstName", "Ann");
                      InspectorPtr window = user.open(contact);
                      user.type(window, "LastName", "Lee");
                      // Pressed by caption. Saving raises Write before the window's close events,
                      // and the main window is reactivated last.
                      user.press(window, "Save and Close");
                      EXPECT_TRUE(contact->saved());
                      EXPECT_FALSE(window->isOpen());
                      EXPECT_EQ(user.application()->inspectors()->count(), 0u);
                  },
                  openedThen({"Save and Close Click", "Write", "Close", "Inspector Close", "Explorer Activate"})},
        OrderCase{"SaveAndCloseWhoseClickCancelsTheDefault",
                  [](EventOrderTest& self, SessionUser& user) {
                      ItemPtr contact = self.stored(DefaultFolder::Contacts, "FirstName", "Ann");
                      InspectorPtr window = user.open(contact);
                      auto button = window->commandBars()->findControl(std::nullopt, builtin::SaveAndClose);
                      // The Click handler sets cancelDefault, so only the click is logged and the
                      // contact stays unsaved.
                      auto standIn = button->Click.connect(
                          [](const CommandBarControlPtr&, bool& cancelDefault) { cancelDefault = true; });
                      user.type(window, "LastName", "Lee");
                      user.press(window, builtin::SaveAndClose);
                      EXPECT_TRUE(window->isShown());
                      EXPECT_FALSE(contact->saved());
                  },
                  openedThen({"Save and Close Click"})},
        OrderCase{"SaveAndCloseRefusedInWriteKeepsTheWindow",
                  [](EventOrderTest& self, SessionUser& user) {
                      ItemPtr contact = self.stored(DefaultFolder::Contacts, "FirstName", "Ann");
                      InspectorPtr window = user.open(contact);
                      auto refuse = contact->Write.connect([](bool& cancel) { cancel = true; });
                      user.type(window, "LastName", "Lee");
                      // A lower-case caption still finds the button. The refused Write leaves the
                      // window shown with nothing logged after it.
                      user.press(window, "save and close");
                      EXPECT_TRUE(window->isShown());
                  },
                  openedThen({"Save and Close Click", "Write"})},
        OrderCase{"CloseDiscardingChanges",
                  [](EventOrderTest& self, SessionUser& user) {
                      ItemPtr contact = self.stored(DefaultFolder::Contacts, "FirstName", "Ann");
                      InspectorPtr window = user.open(contact);
                      user.type(window, "FirstName", "Bea");
                      // Discarding closes without Write; the typed change is lost and the stored
                      // item stays saved.
                      EXPECT_TRUE(window->close(CloseMode::Discard));
                      EXPECT_EQ(contact->text("FirstName"), "Ann");
                      EXPECT_TRUE(contact->saved());
                  },
                  openedThen({"Close", "Inspector Close", "Explorer Activate"})},
        OrderCase{"SendCancelledInItemSend",
                  [](EventOrderTest& self, SessionUser& user) {
                      InspectorPtr window = user.compose(ItemType::Mail);
                      ItemPtr mail = window->currentItem();
                      mail->recipients()->add("ann@example.com");
                      user.type(window, "Subject", "Offer");
                      // Cancelling ItemSend keeps the window, leaves the mail unsent, and leaves
                      // Sent Items empty.
                      auto refuse = user.application()->ItemSend.connect(
                          [](const ItemPtr&, bool& cancel) { cancel = true; });
                      // The '&' in the caption is ignored when the button is looked up.
                      user.press(window, "&Send");
                      EXPECT_TRUE(window->isShown());
                      EXPECT_FALSE(mail->get("Sent").asBoolean());
                      EXPECT_EQ(self.defaultFolder(DefaultFolder::SentItems)->items()->count(), 0u);
                  },
                  openedThen({"Send Click", "ItemSend"})},
        OrderCase{"SendGoesToSentItemsAndClosesTheWindow",
                  [](EventOrderTest& self, SessionUser& user) {
                      InspectorPtr window = user.compose(ItemType::Mail);
                      ItemPtr mail = window->currentItem();
                      mail->recipients()->add("ann@example.com");
                      user.type(window, "Subject", "Offer");
                      // A successful send writes the mail into Sent Items and then closes its
                      // window.
                      user.press(window, "Send");
                      EXPECT_FALSE(window->isOpen());
                      EXPECT_TRUE(mail->get("Sent").asBoolean());
                      EXPECT_EQ(mail->parent()->id(), self.defaultFolder(DefaultFolder::SentItems)->id());
                  },
                  openedThen({"Send Click", "ItemSend", "Write", "Close", "Inspector Close", "Explorer Activate"})},
        OrderCase{"MailDeliveredWhileAHandlerYields",
                  [](EventOrderTest& self, SessionUser& user) {
                      // The first NewMail pass delivers a second mail and calls doEvents, which
                      // runs the second NewMail nested inside it. So "second pass" is logged
                      // before "first pass resumes".
                      int passes = 0;
                      auto pass = user.application()->NewMail.connect([&] {
                          if (++passes > 1) {
                              self.events().push_back("second pass");
                              return;
                          }
                          self.events().push_back("first pass delivers and yields");
                          user.deliver(self.stored(DefaultFolder::Drafts, "Subject", "two"));
                          ui::desktop().doEvents();
                          self.events().push_back("first pass resumes");
                      });
                      user.deliver(self.stored(DefaultFolder::Drafts, "Subject", "one"));
                      // Delivering alone logs nothing; the handler runs only at the wait below.
                      EXPECT_TRUE(self.events().empty()) << "NewMail waits for the client to be idle";
                      user.wait();
                      // Both deliveries, the outer one and the nested one, end in the Inbox.
                      EXPECT_EQ(self.defaultFolder(DefaultFolder::Inbox)->items()->count(), 2u);
                  },
                  {"NewMail", "first pass delivers and yields", "NewMail", "second pass", "first pass resumes"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
}  // namespace outlook::testing
