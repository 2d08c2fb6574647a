// The activity details control on a window, through the scripted user: the lists it fills, the
// pickers, the opportunity's figures, the amount box's keys, the "..." buttons, Display of an
// activity and its own Update.
#include "controls/activityctl/qm_appointment.h"

#include "common/list_entries.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/masterdlg/qm_master.h"
#include "dialogs/opportunitydlg/qm_oppr.h"
#include "dialogs/searchdlg/tests/search_fixture.h"
#include "platform/runtime/convert.h"
#include "testkit/error_of.h"
#include "platform/runtime/datetime.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

namespace activityctl {
namespace {

using Texts = std::vector<std::string>;

// Fixture for every test below. It builds on the search fixture's database and registers the
// master, opportunity and search engine classes, so the "..." buttons and the pickers can open
// their windows. It then seeds two accounts, a contact for each account, a few QMCONTROL entries
// and two opportunities, and shows the host form with the control on it.
class ActivityControl : public searchdlg::testing::SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        masterdlg::registerMasterClass();
        opportunitydlg::registerOpportunityClass();
        searchdlg::registerSearchEngineClass();
        // The apostrophe in "O'Neil Ltd" passes through every query the control builds from the
        // account name. The inserts below write it doubled, as 'O''Neil Ltd'.
        addAccount("100", "O'Neil Ltd");
        addAccount("200", "Omega");
        addContact("300", "Ann", "Lee", "100");
        addContact("400", "Bo", "Lund", "200");
        // Each triple is the TYPE, CODE and Value of one QMCONTROL row. Status gets two rows so
        // the list order can be checked. Currency gets one, which is all that list 5 then shows.
        for (const auto& [type, code, value] : std::vector<std::array<const char*, 3>>{
                 {"Status", "11", "Open"}, {"Status", "12", "Won"}, {"Appointment", "21", "Visit"},
                 {"Expense", "31", "Taxi"}, {"Currency", "41", "EUR"}}) {
            database->Execute(std::string("insert into QMCONTROL (TYPE, CODE, [Value]) values ('") + type + "', '" +
                              code + "', '" + value + "')");
        }
        // Opportunity 51 belongs to account 100: probability 60, value 1234.5 and an expected date
        // of 1 March 2002. Opportunity 52 belongs to account 200: probability 100, value 0 and no
        // expected date.
        database->Execute("insert into QMOPPORTUNITY (Opportunityid, Opportunity, Accountid, Account, Probability, "
                          "[Value], Expecteddate) values ('51', 'Crates', '100', 'O''Neil Ltd', 60, 1234.5, #2002-03-01#)");
        database->Execute("insert into QMOPPORTUNITY (Opportunityid, Opportunity, Accountid, Account, Probability, "
                          "[Value]) values ('52', 'Boats', '200', 'Omega', 100, 0)");
        // Marks the database as one the host supplies, then supplies it, in that order.
        control.setIsDbPassed(true);
        control.setDaoDatabase(database);
        host.show();
    }
    // Unloads the control first, then the host form, then lets the base fixture tear down.
    void TearDown() override {
        control.Unload();
        host.unload();
        SearchTest::TearDown();
    }
    // Sets QMMode before Load and Display, so both run in the mode under test.
    void open(int mode) {
        control.QMMode = mode;
        control.Load();
        control.Display();
    }
    // List entries are the text padded to 100 characters plus the code. entryText turns each entry
    // back into its text, so the "Open" entry with code 11 compares as "Open".
    static Texts texts(ui::ComboBox& list) {
        Texts shown;
        for (int i = 0; i < list.listCount(); ++i) shown.push_back(common::entryText(list.list(i)));
        return shown;
    }
    // Clears the account picker's box (select all, then Backspace if it holds text) and types a
    // prefix. Moving the focus to the amount box ends the entry. The tests then expect the account
    // to be resolved, so "O'N" gives id 100 and name "O'Neil Ltd".
    void typeAccount(const std::string& name) {
        auto& box = control.accounts().nameBox();
        box.setFocus();
        box.selectAll();
        if (!box.text().empty()) box.pressKey(ui::vbKeyBack);
        box.type(name);
        control.amountBox().setFocus();
    }

    ui::Form host{"Host"};
    // The control lives inside the host form, so this reference is valid only while host exists.
    QMAppointment& control = host.add<QMAppointment>("QMAppointment1");
};

// A new activity with no account: no opportunities, and probability, expected date, value and
// subject are all disabled. Lists 1 and 5 come from QMCONTROL. The probability list's tenth entry
// is "100 %".
TEST_F(ActivityControl, WithoutAnAccountTheOpportunityListIsEmptyAndItsFiguresDisabled) {
    open(QMNew);
    EXPECT_TRUE(control.list(OpportunityList).listCount() == 0);
    EXPECT_FALSE(control.list(ProbabilityList).enabled());
    EXPECT_FALSE(control.expectedDate().enabled());
    EXPECT_FALSE(control.valueBox().enabled());
    EXPECT_TRUE(control.expectedDate().value().isNull());
    EXPECT_FALSE(control.subjectBox().enabled());
    EXPECT_EQ(texts(control.list(StatusList)), (Texts{"Open", "Won"}));
    EXPECT_EQ(texts(control.list(CurrencyList)), (Texts{"EUR"}));
    EXPECT_EQ(control.list(ProbabilityList).list(9), "100 %");
    // The expected box must be queued before the click, so the scripted user can answer it with
    // OK.
    desktop.user().expectBox({.text = "Entry of Account is mandatory", .answer = ui::vbOK, .caption = "Quillmark",
                              .buttons = ui::vbOKOnly});
    control.button(OpportunityList).click();
}

// Typing "O'N" resolves to account 100, and only its opportunity "Crates" is listed. Choosing 51
// shows its value with a thousands separator and two decimals, its probability and its date.
// Switching to "Ome" replaces the list with "Boats". Choosing 52, which has no date, leaves the
// picker null and the probability at 100.
TEST_F(ActivityControl, ChoosingAnAccountListsItsOpportunitiesOnlyAndAnOpportunityShowsItsFigures) {
    open(QMNew);
    typeAccount("O'N");
    EXPECT_EQ(control.getProperty("QMAccountID").asString(), "100");
    EXPECT_EQ(control.getProperty("QMAccount").asString(), "O'Neil Ltd");
    EXPECT_EQ(texts(control.list(OpportunityList)), (Texts{"Crates"}));
    control.setProperty("QMOpportunityID", "51");
    EXPECT_EQ(control.getProperty("QMOpportunity").asString(), "Crates");
    EXPECT_EQ(control.valueBox().text(), "1,234.50");
    EXPECT_EQ(control.getProperty("QMProbability").asString(), "60");
    EXPECT_EQ(runtime::toDate(control.expectedDate().value()), runtime::dateSerial(2002, 3, 1));
    EXPECT_TRUE(control.valueBox().enabled());
    typeAccount("Ome");   // another account: its opportunity has no expected date
    EXPECT_EQ(texts(control.list(OpportunityList)), (Texts{"Boats"}));
    control.setProperty("QMOpportunityID", "52");
    EXPECT_TRUE(control.expectedDate().value().isNull());
    EXPECT_EQ(control.getProperty("QMProbability").asString(), "100");
}

// With account Omega chosen, "Bo" resolves to contact 400. The name is read back as first and last
// name, "Bo Lund".
TEST_F(ActivityControl, TheContactPickerKeepsToTheChosenAccount) {
    open(QMNew);
    typeAccount("Omega");
    control.contacts().nameBox().setFocus();
    control.contacts().nameBox().type("Bo");
    control.amountBox().setFocus();
    EXPECT_EQ(control.getProperty("QMContactID").asString(), "400");
    EXPECT_EQ(control.getProperty("QMContact").asString(), "Bo Lund");
}

// Typing "1.2.3x-" keeps only digits and the first point, giving "1.23". Leaving the box formats
// it, so 12345.6 shows as "12,345.60", and QMAmount still returns the plain number.
TEST_F(ActivityControl, TheAmountBoxTakesDigitsAndOnePointAndShowsTwoDecimals) {
    open(QMNew);
    auto& amount = control.amountBox();
    amount.setFocus();
    amount.type("1.2.3x-");
    EXPECT_EQ(amount.text(), "1.23");
    control.contacts().nameBox().setFocus();
    EXPECT_EQ(amount.text(), "1.23");
    amount.setFocus();
    amount.selectAll();
    amount.type("12345.6");
    control.contacts().nameBox().setFocus();
    EXPECT_EQ(amount.text(), "12,345.60");
    EXPECT_DOUBLE_EQ(control.getProperty("QMAmount").asDouble(), 12345.6);
}

// " won " selects "Won", since the match is trimmed and ignores case. Closing the master window
// without a change keeps that choice.
TEST_F(ActivityControl, AMasterListThatGrowsSelectsItsNewestEntryAndOneThatDidNotKeepsItsChoice) {
    open(QMNew);
    control.setProperty("QMOpprStatus", " won ");
    EXPECT_EQ(control.getProperty("QMOpprStatus").asString(), "Won");
    desktop.user().expectWindow("FrmQMMaster", [](ui::Form& w) { w.close(); });
    control.button(StatusList).click();
    EXPECT_EQ(control.getProperty("QMOpprStatus").asString(), "Won");
    // The window's caption names the list being edited. The script adds "Pending" with Newc, Desc
    // and Okay, then closes with Clos, and the control refills list 1 after the window closes.
    desktop.user().expectWindow("FrmQMMaster", [](ui::Form& w) {
        EXPECT_EQ(w.caption(), "Activity Status");
        w.get<ui::CommandButton>("Newc__Cmd").click();
        w.get<ui::TextBox>("Desc__Txt").type("Pending");
        w.get<ui::CommandButton>("Okay__Cmd").click();
        w.get<ui::CommandButton>("Clos__Cmd").click();
    });
    control.button(StatusList).click();
    EXPECT_EQ(texts(control.list(StatusList)), (Texts{"Open", "Pending", "Won"}));
    EXPECT_EQ(control.getProperty("QMOpprStatus").asString(), "Won");   // the last in order of Value
}

// The "..." button of list 0 opens "Create opportunity" with the chosen account already in its
// picker. After "Pallets" is saved, the list holds both opportunities and the new one is selected.
TEST_F(ActivityControl, CreateOpportunityOpensTheWindowForTheAccountAndSelectsTheNewOne) {
    open(QMNew);
    typeAccount("O'N");
    desktop.user().expectWindow("Create opportunity", [](ui::Form& w) {
        EXPECT_EQ(w.get<namectl::QMName>("QMName__Txt").nameBox().text(), "O'Neil Ltd");
        w.get<ui::TextBox>("Oppr__Txt").type("Pallets");
        w.get<ui::CommandButton>("Okay__Cmd").click();
    });
    control.button(OpportunityList).click();
    EXPECT_EQ(texts(control.list(OpportunityList)), (Texts{"Crates", "Pallets"}));
    EXPECT_EQ(control.getProperty("QMOpportunity").asString(), "Pallets");
}

// Edit mode reads activity 61 by QMAuditNumber. QMSubject comes back trimmed. Activitydone 'Y'
// reads as "Yes". Value, probability and expected date come from opportunity 51, which the
// activity row does not hold. Reading QMSummary raises NotSupported.
TEST_F(ActivityControl, DisplayOfAnActivityShowsItsRowAndItsOpportunity) {
    database->Execute("insert into QMACTIVITY (AuditNumber, Accountid, Account, Contactid, Contact, Opportunityid, "
                      "Opportunity, Status, Currency, Amount, TypeofAppt, ExpenseType, Activitydone) values ('61', '100', "
                      "'O''Neil Ltd', '300', 'Ann Lee', '51', 'Crates', 'Won', 'EUR', 1234.5, 'Visit', 'Taxi', 'Y')");
    control.setProperty("QMAuditNumber", "61");
    control.setProperty("QMSubject", "  Visit at the quay ");
    open(QMEDit);
    EXPECT_EQ(control.getProperty("QMSubject").asString(), "Visit at the quay");
    EXPECT_EQ(control.accounts().nameBox().text(), "O'Neil Ltd");
    EXPECT_EQ(control.contacts().nameBox().text(), "Ann Lee");
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"QMAccountID", "100"}, {"QMContactID", "300"}, {"QMOpportunityID", "51"}, {"QMOpprStatus", "Won"},
             {"QMCurrencyType", "EUR"}, {"QMApptType", "Visit"}, {"QMActyExpense", "Taxi"},
             {"QMActivityDone", "Yes"}, {"QMProbability", "60"}}) {
        EXPECT_EQ(control.getProperty(name).asString(), value) << name;
    }
    EXPECT_EQ(control.amountBox().text(), "1,234.50");
    EXPECT_EQ(control.valueBox().text(), "1,234.50");
    EXPECT_EQ(runtime::toDate(control.getProperty("QMExpectedDate")), runtime::dateSerial(2002, 3, 1));
    EXPECT_EQ(testkit::errorOf([&] { control.getProperty("QMSummary"); }), runtime::err::NotSupported);
}

// The account's LastActivitydate (1 December 2001) is earlier than the activity date of 24
// December, so Update replaces it. The contact's date was null and is expected to stay null.
// Update also writes the activity row, an audit row with CallorType "A" and the subject as
// Summary, and the chosen status into opportunity 51.
TEST_F(ActivityControl, UpdateWritesTheActivityTheOpportunityTheHistoryAndOnlyALaterLastActivityDate) {
    database->Execute("update QMACCOUNT set LastActivitydate = #2001-12-01# where AccountId = '100'");
    open(QMNew);
    typeAccount("O'N");
    control.contacts().nameBox().setFocus();
    control.contacts().nameBox().type("Ann");
    control.amountBox().setFocus();
    control.setProperty("QMOpportunityID", "51");
    control.setProperty("QMOpprStatus", "Open");
    control.setProperty("QMApptType", "Visit");
    control.setProperty("QMSubject", "Quay visit");
    control.setProperty("QMDate", runtime::DateValue(runtime::dateSerial(2001, 12, 24)));
    control.setProperty("QMTime", "10:00");
    control.setProperty("QMEntryid", "E1");
    control.Update();
    auto activity = database->CreateSnapshot("select Account, Contact, Opportunity, Status, TypeofAppt, [Time] from QMACTIVITY");
    ASSERT_FALSE(activity->Eof());
    EXPECT_EQ(runtime::textOrEmpty((*activity)["Contact"].Value()), "Ann Lee");
    EXPECT_EQ(runtime::textOrEmpty((*activity)["Opportunity"].Value()), "Crates");
    EXPECT_EQ(runtime::textOrEmpty((*activity)["Time"].Value()), "10:00");
    auto audit = database->CreateSnapshot("select Type, CallorType, Summary from QMAUDIT");
    ASSERT_FALSE(audit->Eof());
    EXPECT_EQ(runtime::textOrEmpty((*audit)["CallorType"].Value()), "A");
    EXPECT_EQ(runtime::textOrEmpty((*audit)["Summary"].Value()), "Quay visit");
    auto chance = database->CreateSnapshot("select Status, Probability from QMOPPORTUNITY where Opportunityid = '51'");
    EXPECT_EQ(runtime::textOrEmpty((*chance)["Status"].Value()), "Open");
    auto account = database->CreateSnapshot("select LastActivitydate from QMACCOUNT where AccountId = '100'");
    EXPECT_EQ(runtime::toDate((*account)["LastActivitydate"].Value()), runtime::dateSerial(2001, 12, 24));
    auto contact = database->CreateSnapshot("select LastActivitydate from QMCONTACT where ContactId = '300'");
    EXPECT_TRUE((*contact)["LastActivitydate"].Value().isNull());
}

}  // namespace
}  // namespace activityctl
