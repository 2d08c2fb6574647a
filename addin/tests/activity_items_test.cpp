// Activities as a person books them: the activity form with its details control, its checks, the
// rows a save writes, linked contacts, attachments, meetings, and moves in a calendar view.
#include "addin/tests/item_fixture.h"

#include "controls/activityctl/qm_appointment.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/masterdlg/qm_master.h"
#include "dialogs/opportunitydlg/qm_oppr.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/links.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace addin::testing {
namespace {

using activityctl::QMAppointment;

// Wording of the refusal that a save with a blank subject is expected to show.
inline constexpr const char* SubjectMandatory = "Entry of Subject is mandatory.";
// Wording of the refusal for an expected order date before 31/12/2001, the day the expected-date
// test treats as today.
inline constexpr const char* ExpectedDateInThePast = "Expected order date cannot be less than the current date.";

// Each test constructs its own fixture, so the class registrations and the bookable() data never
// carry over from one test to the next.
class ActivityItems : public ::testing::Test, public ItemFixture {
protected:
    // The three classes are registered before any window opens; control() later reaches the
    // Activity page's first control through a dynamic_cast to QMAppointment.
    ActivityItems() {
        activityctl::registerAppointmentClass();
        opportunitydlg::registerOpportunityClass();
        masterdlg::registerMasterClass();
    }
    outlook::FolderPtr calendar() { return session().store()->getDefaultFolder(outlook::DefaultFolder::Calendar); }
    // Start is typed before End, and End is one hour later because a serial counts days: 1.0/24
    // added to 31/12/2001 10:00 gives 11:00. The rows the tests expect carry this default start as
    // "31/12/2001" and "10:00".
    outlook::InspectorPtr newActivityWindow(runtime::DateValue start = runtime::makeDateTime(2001, 12, 31, 10, 0)) {
        session().click("Activity");
        auto window = session().application()->activeInspector();
        session().type(window, "Start", start);
        session().type(window, "End", runtime::DateValue{start.serial + 1.0 / 24});
        return window;
    }
    // Takes control 0 of the Activity page; a dynamic_cast on a reference throws std::bad_cast if
    // that control is not a QMAppointment.
    static QMAppointment& control(const outlook::InspectorPtr& window) {
        auto controls = window->modifiedFormPages()->item("Activity")->controls();
        return dynamic_cast<QMAppointment&>(*controls->item(std::size_t{0})->object());
    }
    // The text is set first and lost focus raised afterwards, as a person tabbing out would do;
    // after a save and reopen, the name box holds the full name, as with "O'Neil" becoming "O'Neil
    // Ltd".
    static void pick(namectl::QMName& picker, const std::string& text) {
        picker.nameBox().setText(text);
        picker.nameBox().onLostFocus.raise();
    }
    // bookable() adds one row each for Status, Appointment, Expense and Currency, matching the
    // values fillDetails() later sets.
    void addMaster(const std::string& type, const std::string& code, const std::string& value) {
        database().Execute("insert into QMCONTROL (TYPE, CODE, [Value]) values ('" + type + "', '" + code + "', '" +
                           value + "')");
    }
    // An account with a contact and an opportunity, in their forms and the database.
    void bookable() {
        // The contact's third argument, "O'Neil", is the company text typed on her form.
        oneil = enterAccount("O'Neil Ltd");
        ann = enterContact("Ann", "Lee", "O'Neil");
        accountId = code(*oneil, "Account Code");
        contactId = code(*ann, "Contact Code");
        // The apostrophe is doubled in the SQL literal. Probability 10 is set here and is still 10
        // after a save, while Status, Accountid, Contactid and Currency are filled by the save.
        database().Execute("insert into QMOPPORTUNITY (Opportunityid, Opportunity, Accountid, Account, Probability, "
                           "[Value]) values ('9001', 'Crates', '" + accountId + "', 'O''Neil Ltd', 10, 5)");
        addMaster("Status", "9101", "Open");
        addMaster("Appointment", "9102", "Visit");
        addMaster("Expense", "9103", "Taxi");
        addMaster("Currency", "9104", "EUR");
    }
    // The activity's details chosen as a person chooses them.
    void fillDetails(const outlook::InspectorPtr& window) {
        // The account and contact go through pick(), as a person would type them; the other
        // details are set as properties. An amount of "12.5" is stored as "12.5" but shown as
        // "12.50" on reopening.
        auto& details = control(window);
        pick(details.accounts(), "O'Neil");
        pick(details.contacts(), "Ann");
        details.setProperty("QMOpportunityID", "9001");
        details.setProperty("QMOpprStatus", "Open");
        details.setProperty("QMApptType", "Visit");
        details.setProperty("QMActyExpense", "Taxi");
        details.setProperty("QMCurrencyType", "EUR");
        details.amountBox().setText("12.5");
    }
    // The item is captured before Save and Close because the window is closed afterwards. done
    // ticks the completed box, which gives the subject its "* " marker.
    outlook::ItemPtr bookActivity(const std::string& subject, bool done = false) {
        auto window = newActivityWindow();
        session().type(window, "Subject", subject);
        fillDetails(window);
        if (done) control(window).completed().setValue(ui::vbChecked);
        const auto item = window->currentItem();
        session().press(window, "Save and Close");
        EXPECT_FALSE(window->isOpen());
        return item;
    }

    // Set by bookable(); tests that skip it leave these empty.
    outlook::ItemPtr oneil, ann;
    std::string accountId, contactId;
};

// Opening a plain appointment leaves either no window or a closed one; a different active window
// shows the Activity page in new mode with the same start.
TEST_F(ActivityItems, APlainNewAppointmentBecomesTheActivityFormWithItsStart) {
    const auto start = runtime::makeDateTime(2002, 1, 7, 9, 30);
    auto plain = session().application()->createItem(outlook::ItemType::Appointment);
    plain->set("Start", start);
    auto opened = session().open(plain);
    EXPECT_TRUE(!opened || !opened->isOpen());
    auto window = session().application()->activeInspector();
    ASSERT_TRUE(window && window != opened);
    EXPECT_EQ(window->currentItem()->get("Start").asDate(), start);
    EXPECT_TRUE(window->isFormPageShown("Activity"));
    EXPECT_EQ(control(window).QMMode, activityctl::QMNew);
    window->close(outlook::CloseMode::Discard);
}

// A plain appointment gets no subject check: clearing the subject and answering No keeps
// "Dentist", and no QMACTIVITY row is written.
TEST_F(ActivityItems, APlainAppointmentIsNoActivity) {
    auto plain = session().application()->createItem(outlook::ItemType::Appointment);
    plain->set("Subject", "Dentist");
    plain->save();
    auto window = openItem(plain);
    session().type(window, "Subject", "");
    user().expectBox({.text = "Do you want to save changes?", .answer = ui::vbNo, .caption = std::nullopt,
                      .buttons = std::nullopt});
    session().close(window);
    EXPECT_EQ(plain->text("Subject"), "Dentist");
    EXPECT_TRUE(rows("select AuditNumber from QMACTIVITY").empty());
}

// A subject of only spaces counts as blank: the save is refused with SubjectMandatory and no row
// is written.
TEST_F(ActivityItems, TheSubjectIsMandatoryAndItsMarkerIsNeverDoubled) {
    bookable();
    auto window = newActivityWindow();
    session().type(window, "Subject", "   ");
    expectMessage(SubjectMandatory);
    EXPECT_FALSE(session().save(window));
    EXPECT_TRUE(rows("select AuditNumber from QMACTIVITY").empty());
    // The completed box alone decides the first two characters: "* " when ticked, two spaces
    // otherwise. Any typed marker is replaced, so "* Visit" saved unticked becomes "  Visit" and
    // is never "* * Visit".
    for (const auto& [typed, done, shown] : std::vector<std::tuple<const char*, bool, const char*>>{
             {"* Visit", true, "* Visit"}, {"* Visit", false, "  Visit"}, {"  Visit", true, "* Visit"},
             {"Visit", false, "  Visit"}}) {
        session().type(window, "Subject", typed);
        control(window).completed().setValue(done ? ui::vbChecked : ui::vbUnchecked);
        EXPECT_TRUE(session().save(window)) << typed;
        EXPECT_EQ(window->currentItem()->text("Subject"), shown) << typed;
        // Exactly one row after each of the four saves shows that every later save updates the
        // same activity row.
        EXPECT_EQ(rows("select Activitydone from QMACTIVITY"), (Rows{{done ? "Y" : "N"}})) << typed;
    }
    session().close(window);
}

// The first save writes every detail and the second changes the amount; the single activity row
// shows Amount 20, and the single ACTIVITY history row takes the subject as its Summary and the
// appointment type as CallorType.
TEST_F(ActivityItems, TwoSavesMakeOneActivityAndOneHistoryRowWithEveryDetail) {
    bookable();
    auto window = newActivityWindow();
    session().type(window, "Subject", "Quay visit");
    fillDetails(window);
    EXPECT_TRUE(session().save(window));
    control(window).setProperty("QMOpprStatus", "Open");
    control(window).amountBox().setText("20");
    session().press(window, "Save and Close");
    const auto item = window->currentItem();
    // this-> is needed because the local named code hides the fixture's code() member.
    const std::string code = this->code(*item, "Activity Code");
    EXPECT_EQ(rows("select AuditNumber, Entryid, Accountid, Account, Contactid, Contact, Opportunityid, Opportunity, "
                   "Date, [Time], TypeofAppt, ExpenseType, Currency, Amount, Status, Createdon, Activitydone from QMACTIVITY"),
              (Rows{{code, item->entryId(), accountId, "O'Neil Ltd", contactId, "Ann Lee", "9001", "Crates",
                     "31/12/2001", "10:00", "Visit", "Taxi", "EUR", "20", "Open", "31/12/2001", "N"}}));
    EXPECT_EQ(rows("select Type, CallorType, Accountid, Contactid, Opportunityid, Date, Summary from QMAUDIT "
                   "where Type = 'ACTIVITY'"),
              (Rows{{"ACTIVITY", "Visit", accountId, contactId, "9001", "31/12/2001", "Quay visit"}}));
    // No expected date was picked, so Expecteddate stays empty while Probability keeps 10.
    EXPECT_EQ(rows("select Status, Probability, Accountid, Contactid, Currency, Expecteddate from QMOPPORTUNITY"),
              (Rows{{"Open", "10", accountId, contactId, "EUR", ""}}));
}

// After reopening, the completed flag reads back as "Yes" and the subject with its "* " marker.
// Unticking it and saving gives "  Quay visit" and Activitydone "N", and the history Summary has
// no marker.
TEST_F(ActivityItems, AnActivityOpenedAgainShowsItsDetailsAndItsSaveUpdatesTheSameRows) {
    bookable();
    const auto item = bookActivity("Quay visit", true);
    auto window = openItem(item);
    auto& details = control(window);
    EXPECT_EQ(details.QMMode, activityctl::QMEDit);
    EXPECT_EQ(details.accounts().nameBox().text(), "O'Neil Ltd");
    EXPECT_EQ(details.contacts().nameBox().text(), "Ann Lee");
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"QMOpportunityID", "9001"}, {"QMOpprStatus", "Open"}, {"QMApptType", "Visit"}, {"QMActyExpense", "Taxi"},
             {"QMCurrencyType", "EUR"}, {"QMActivityDone", "Yes"}, {"QMSubject", "* Quay visit"}}) {
        EXPECT_EQ(details.getProperty(name).asString(), value) << name;
    }
    EXPECT_EQ(details.amountBox().text(), "12.50");
    details.setProperty("QMActivityDone", "No");
    session().press(window, "Save and Close");
    EXPECT_EQ(item->text("Subject"), "  Quay visit");
    EXPECT_EQ(rows("select Activitydone, Amount from QMACTIVITY"), (Rows{{"N", "12.5"}}));
    EXPECT_EQ(rows("select Summary from QMAUDIT where Type = 'ACTIVITY'"), (Rows{{"Quay visit"}}));
}

// The expected date 30/12/2001 is refused with no row written, while 31/12/2001, taken as today
// here, is accepted and stored on the opportunity.
TEST_F(ActivityItems, AnExpectedDateOfTodayIsAcceptedAndYesterdayRefused) {
    bookable();
    auto window = newActivityWindow();
    session().type(window, "Subject", "Call");
    fillDetails(window);
    control(window).expectedDate().pick(runtime::dateSerial(2001, 12, 30));
    expectMessage(ExpectedDateInThePast);
    EXPECT_FALSE(session().save(window));
    EXPECT_TRUE(rows("select AuditNumber from QMACTIVITY").empty());
    control(window).expectedDate().pick(runtime::dateSerial(2001, 12, 31));
    EXPECT_TRUE(session().save(window));
    EXPECT_EQ(rows("select Expecteddate from QMOPPORTUNITY"), (Rows{{"31/12/2001"}}));
    session().close(window);
}

// dateSerial gives a start with no time part, so [Time] holds the whole date text "01/02/2002"
// rather than "00:00".
TEST_F(ActivityItems, AStartWithoutATimeKeepsItsWholeTextAsTheTime) {
    bookable();
    auto window = newActivityWindow(runtime::dateSerial(2002, 2, 1));
    session().type(window, "Subject", "All day");
    session().press(window, "Save and Close");
    EXPECT_EQ(rows("select Date, [Time] from QMACTIVITY"), (Rows{{"01/02/2002", "01/02/2002"}}));
}

// Bookings dated 10, 5 and 20 January leave 10/01/2002, then 10/01/2002 again, then 20/01/2002 on
// both the account and the contact, so an earlier booking never lowers the date.
TEST_F(ActivityItems, LastActivityDatesOnlyMoveForward) {
    bookable();
    for (const auto& [start, expected] : std::vector<std::pair<runtime::DateValue, const char*>>{
             {runtime::makeDateTime(2002, 1, 10, 9, 0), "10/01/2002"},
             {runtime::makeDateTime(2002, 1, 5, 9, 0), "10/01/2002"},
             {runtime::makeDateTime(2002, 1, 20, 9, 0), "20/01/2002"}}) {
        auto window = newActivityWindow(start);
        session().type(window, "Subject", "Visit");
        fillDetails(window);
        session().press(window, "Save and Close");
        EXPECT_EQ(rows("select LastActivitydate from QMACCOUNT where AccountId = '" + accountId + "'"), (Rows{{expected}}));
        EXPECT_EQ(rows("select LastActivitydate from QMCONTACT where ContactId = '" + contactId + "'"), (Rows{{expected}}));
    }
}

// Ann and O'Neil Ltd are already the activity's own contact and account, so only Bo and Kestrel
// Mills get LINK rows. Ordering by Account puts Bo, whose account is empty, first.
TEST_F(ActivityItems, LinkedContactsGetRowsRebuiltAtEverySaveButNotTheActivitysOwn) {
    bookable();
    const auto bo = enterContact("Bo", "Lund");
    const auto kestrel = enterAccount("Kestrel Mills");
    auto window = newActivityWindow();
    session().type(window, "Subject", "Joint visit");
    fillDetails(window);
    const auto item = window->currentItem();
    item->links()->add(ann);
    item->links()->add(bo);
    item->links()->add(kestrel);
    item->links()->add(oneil);
    EXPECT_TRUE(session().save(window));
    const std::string links = "select Accountid, Account, Contactid, Contact, Summary from QMAUDIT where CallorType = 'LINK' "
                              "order by Account, Contact";
    EXPECT_EQ(rows(links), (Rows{{"", "", code(*bo, "Contact Code"), "Bo Lund", "Joint visit"},
                                 {code(*kestrel, "Account Code"), "Kestrel Mills", "", "", "Joint visit"}}));
    // After this removal only Kestrel's row remains, so the link dropped is Bo, the second one
    // added, and his row is deleted rather than kept.
    item->links()->remove(2);
    EXPECT_TRUE(session().save(window));
    EXPECT_EQ(rows(links), (Rows{{code(*kestrel, "Account Code"), "Kestrel Mills", "", "", "Joint visit"}}));
    session().close(window);
}

// The second save adds terms.txt while prices.txt is still attached; the Documents folder holds
// only prices.txt, with no prices_1.txt copy, and there is one Document history row, whose
// Accountid is empty because no details were filled.
TEST_F(ActivityItems, AttachmentsReplaceTheFilesStoredBeforeWithOneDocumentRow) {
    bookable();
    write("D:\\prices.txt", "Price list");
    write("D:\\terms.txt", "Terms");
    auto window = newActivityWindow();
    session().type(window, "Subject", "Offer");
    const auto item = window->currentItem();
    item->attachments()->add("D:\\prices.txt");
    EXPECT_TRUE(session().save(window));
    item->attachments()->add("D:\\terms.txt");
    EXPECT_TRUE(session().save(window));
    session().close(window);
    EXPECT_EQ(rows("select OldFileName, NewFileName from QMATTACHMENT order by OldFileName"),
              (Rows{{"prices.txt", "prices.txt"}, {"terms.txt", "terms.txt"}}));
    EXPECT_EQ(rows("select Accountid, Summary from QMAUDIT where Type = 'Document'"), (Rows{{"", "prices.txt"}}));
    EXPECT_TRUE(exists("D:\\Documents\\prices.txt"));
    EXPECT_FALSE(exists("D:\\Documents\\prices_1.txt"));
}

// The page object is taken before the status changes, so the same page is seen losing its control
// at MeetingStatus 1 and getting exactly one back at 0; that control reads the subject typed
// earlier.
TEST_F(ActivityItems, AMeetingDropsThePageAndItsControlAndBackToAnAppointmentRestoresThem) {
    bookable();
    auto window = newActivityWindow();
    session().type(window, "Subject", "Review");
    const auto page = window->modifiedFormPages()->item("Activity");
    session().type(window, "MeetingStatus", 1);
    EXPECT_EQ(page->controls()->count(), 0u);
    EXPECT_FALSE(window->isFormPageShown("Activity"));
    session().type(window, "MeetingStatus", 0);
    EXPECT_TRUE(window->isFormPageShown("Activity"));
    ASSERT_EQ(page->controls()->count(), 1u);
    EXPECT_EQ(control(window).getProperty("QMSubject").asString(), "Review");
    window->close(outlook::CloseMode::Discard);
}

// The attachment save dates the Document row 31/12/2001. The move then goes straight through the
// item in the calendar view, with no form: Date and Time follow the new start, and the ACTIVITY
// row moves to 15/01/2002 while the Document row keeps its date.
TEST_F(ActivityItems, ACalendarMoveChangesDateAndTimeAndOnlyTheFirstHistoryRow) {
    bookable();
    const auto item = bookActivity("Quay visit");
    write("D:\\plan.txt", "Plan");
    auto window = openItem(item);
    item->attachments()->add("D:\\plan.txt");
    session().press(window, "Save and Close");
    session().switchFolder(calendar());
    session().select({item});
    item->set("Start", runtime::makeDateTime(2002, 1, 15, 14, 30));
    item->set("End", runtime::makeDateTime(2002, 1, 15, 15, 30));
    item->save();
    EXPECT_EQ(rows("select Date, [Time] from QMACTIVITY"), (Rows{{"15/01/2002", "14:30"}}));
    EXPECT_EQ(rows("select Type, Date from QMAUDIT order by Type"),
              (Rows{{"ACTIVITY", "15/01/2002"}, {"Document", "31/12/2001"}}));
}

// The selected item is the other activity, yet the unselected first one follows its own change,
// and the other keeps its default 31/12/2001 10:00.
TEST_F(ActivityItems, AnActivityChangedElsewhereWhileTheCalendarIsInUseFollowsToo) {
    bookable();
    const auto first = bookActivity("Quay visit");
    const auto other = bookActivity("Call back");
    session().switchFolder(calendar());
    session().select({other});
    first->set("Start", runtime::makeDateTime(2002, 2, 3, 8, 5));
    first->set("End", runtime::makeDateTime(2002, 2, 3, 9, 5));
    first->save();
    EXPECT_EQ(rows("select Date, [Time] from QMACTIVITY where Entryid = '" + first->entryId() + "'"),
              (Rows{{"03/02/2002", "08:05"}}));
    EXPECT_EQ(rows("select Date, [Time] from QMACTIVITY where Entryid = '" + other->entryId() + "'"),
              (Rows{{"31/12/2001", "10:00"}}));
}

}  // namespace
}  // namespace addin::testing
