/*
 * Edits one activity against the database: a subject, account and contact pickers, six drop-down
 * lists (opportunity, status, appointment type, expense, probability, currency), value and amount
 * boxes, an expected date and a done box. The host sets properties through memberTable, then calls
 * Load, Display, Update and Unload. Load must come before Display, because Load turns QMMode into
 * the modeText_ that Display reads. Display fills the lists and, for an edit, reads the activity
 * by QMAuditNumber. Update writes QMActivity, the chosen opportunity and a QMAudit row. The
 * account and contact id and name fields are shared by the picker handlers, showActivity and the
 * write helpers.
 */
#include "controls/activityctl/qm_appointment.h"

#include "common/code_generator.h"
#include "common/form_names.h"
#include "common/harmless_failures.h"
#include "common/list_entries.h"
#include "controls/namectl/qm_name.h"
#include "db/sql_text.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/win/clock.h"

#include <memory>

namespace activityctl {

namespace {

using common::passHarmless;
using runtime::Variant;

constexpr const char* ProductTitle = "Quillmark";
constexpr const char* AccountMandatory = "Entry of Account is mandatory";
// Registry class ids of the objects that createOpportunity and masterList create and drive.
constexpr std::string_view OpportunityClassId = "QMOpportunity.QMOppr";
constexpr std::string_view MasterClassId = "QMMasterDll.QMMaster";

// The master list behind lists 1, 2, 3 and 5, and its type in the master data window.
struct MasterOfList {
    // The QMControl Type that fill selects by. It is empty for entries 0 and 4, because fill
    // handles those two lists another way.
    const char* type;
    // Passed as QMType to the master data window. It is -1 where masterList is never connected.
    int masterType;
    // Tooltip of the list's "..." button. Entry 4 has none, because the constructor gives that
    // list no button.
    const char* tip;
};
// Indexed in the same order as the constructor's captions, tops and lefts arrays.
constexpr MasterOfList Masters[6] = {{"", -1, "Create Opportunity"},   {"Status", 0, "Activity Status"},
                                     {"Appointment", 1, "Appointment Type"}, {"Expense", 3, "Expense Type"},
                                     {"", -1, ""},                           {"Currency", 2, "Currency Type"}};

std::string text(dao::Recordset& rows, const char* field) { return runtime::textOrEmpty(rows[field].Value()); }

// Every label made this way has the same 1200 by 255 size, placed at the given left and top.
void label(ui::ControlSet& set, const char* name, const char* caption, double left, double top) {
    set.addAt<ui::Label>(name, left, top, 1200, 255).setCaption(caption);
}

// Any failure of the host's own property calls ends the call without reaching the host.
void quietly(const std::function<void()>& work) { common::endQuietly([&] { passHarmless(work); }); }

}  // namespace

// Builds every child at a fixed position, then connects each event to a handler that runs under
// quietly.
QMAppointment::QMAppointment()
    : ui::UserControl("QMAppointment"),
      subject_(addAt<ui::TextBox>("Subj__Txt", 1320, 60, 6600, 285)),
      accounts_(addAt<namectl::QMName>("Accounts", 1320, 420, 2600, 285)),
      contacts_(addAt<namectl::QMName>("Contacts", 5320, 420, 2600, 285)),
      expected_(addAt<ui::DTPicker>("Expd__Dtp", 5320, 1140, 1500, 315)),
      value_(addAt<ui::TextBox>("Valu__Txt", 1320, 1500, 1500, 285)),
      amount_(addAt<ui::TextBox>("Amnt__Txt", 5320, 2220, 1500, 285)),
      done_(addAt<ui::CheckBox>("Done__Chk", 1320, 2580, 2600, 255)) {
    Control::move(0, 0, 8010, 2850);
    label(*this, "Subj__Lbl", "Subject", 60, 60);
    label(*this, "Acct__Lbl", "Account", 60, 420);
    label(*this, "Cont__Lbl", "Contact", 4060, 420);
    const char* captions[6] = {"Opportunity", "Status", "Appointment Type", "Expense", "Probability", "Currency type"};
    const double tops[6] = {780, 1860, 1860, 2220, 1140, 2580};
    const double lefts[6] = {1320, 1320, 5320, 1320, 1320, 5320};
    // Combo i is element i of the "Acty__Com" control array. Its caption label sits 1260 to its
    // left.
    for (int i = 0; i < 6; ++i) {
        auto& combo = addElement<ui::ComboBox>("Acty__Com", i);
        // The probability combo is narrower and gets no "..." button, so its buttons_ slot stays
        // null and button() raises for it.
        combo.move(lefts[i], tops[i], i == ProbabilityList ? 1500 : 2300, 315);
        combo.setStyle(ui::vbComboDropdownList);
        lists_[i] = &combo;
        addAt<ui::Label>(("Acty__Lbl" + std::to_string(i)).c_str(), lefts[i] - 1260, tops[i], 1200, 255)
            .setCaption(captions[i]);
        if (i == ProbabilityList) continue;
        auto& more = addElement<ui::CommandButton>("Mast__Cmd", i);
        // The button sits 2330 right of the combo's left edge, just past the combo's 2300 width.
        more.move(lefts[i] + 2330, tops[i], 295, 270);
        more.setCaption("...");
        more.setToolTipText(Masters[i].tip);
        buttons_[i] = &more;
    }
    label(*this, "Expd__Lbl", "Expected date", 4060, 1140);
    label(*this, "Valu__Lbl", "Value", 60, 1500);
    label(*this, "Amnt__Lbl", "Amount", 4060, 2220);
    done_.setCaption("Activity completed");
    // The subject can only be set through QMSubject, never typed.
    subject_.setEnabled(false);
    // Value and amount share these rules: at most 12 characters, reformatted by amountText when
    // focus arrives or leaves, and filtered key by key.
    for (ui::TextBox* box : {&value_, &amount_}) {
        box->setMaxLength(12);
        box->setAlignment(1);
        auto reformat = [box] {
            // Text that will not convert is left as typed, because skipErrors swallows the
            // failure.
            runtime::skipErrors([box] { box->setText(common::amountText(runtime::toDouble(box->text()))); });
        };
        connections_.push_back(box->onGotFocus.connect(reformat));
        connections_.push_back(box->onLostFocus.connect(reformat));
        connections_.push_back(box->onKeyPress.connect([box](int& key) {
            // Setting key to 0 drops a keystroke that amountKeyAccepted rejects for the current
            // text.
            if (!common::amountKeyAccepted(box->text(), key)) key = 0;
        }));
    }
    connections_.push_back(accounts_.QmNameLostFocus.connect([this] { quietly([this] { accountLeft(); }); }));
    connections_.push_back(contacts_.QmNameLostFocus.connect([this] { quietly([this] { contactLeft(); }); }));
    connections_.push_back(list(OpportunityList).onClick.connect([this] { quietly([this] { opportunityChosen(); }); }));
    connections_.push_back(button(OpportunityList).onClick.connect([this] { quietly([this] { createOpportunity(); }); }));
    // Only these four lists have a master data window behind their button.
    for (int i : {StatusList, AppointmentList, ExpenseList, CurrencyList}) {
        connections_.push_back(button(i).onClick.connect([this, i] { quietly([this, i] { masterList(i); }); }));
    }
}

QMAppointment::~QMAppointment() = default;

ui::CommandButton& QMAppointment::button(int list) const {
    // Raises for an index outside 0 to 5, and also for the probability list, which has no button.
    if (list < 0 || list > 5 || !buttons_[list]) runtime::raise(runtime::err::ControlArrayElementMissing);
    return *buttons_[list];
}

dao::Database& QMAppointment::database() const {
    // Raises ObjectNotSet while quill_ holds no database, so every query here needs a database
    // first.
    if (!quill_.database()) runtime::raise(runtime::err::ObjectNotSet);
    return *quill_.database();
}

std::string QMAppointment::qmSubject() const { return runtime::trim(subject_.text()); }

void QMAppointment::setQMSubject(const std::string& subject) { subject_.setText(runtime::trim(subject)); }

void QMAppointment::setQMAccount(const std::string& name) {
    account_ = name;
    accounts_.setQMName(name);
    // Clearing the account also disables probability, value and expected date, and blanks the
    // date.
    if (accounts_.qmName().empty()) enableFigures(false);
}

void QMAppointment::setQMContact(const std::string& name) {
    contact_ = name;
    contacts_.setQMName(name);
}

std::string QMAppointment::qmOpportunityId() const {
    const auto& opportunities = list(OpportunityList);
    // An entry's code is its last 10 characters, trimmed. The result is empty when nothing is
    // chosen.
    if (opportunities.listIndex() < 0) return {};
    return runtime::trim(runtime::right(opportunities.text(), 10));
}

void QMAppointment::setQMOpportunityId(const std::string& code) {
    auto& opportunities = list(OpportunityList);
    for (int i = 0; i < opportunities.listCount(); ++i) {
        // Selects the first entry whose code matches exactly. With no match, the current choice
        // stays.
        if (common::entryCode(opportunities.list(i)) == code) return opportunities.setListIndex(i);
    }
}

std::string QMAppointment::qmOpportunity() const {
    const auto& opportunities = list(OpportunityList);
    return opportunities.listIndex() < 0 ? std::string() : common::entryText(opportunities.text());
}

std::string QMAppointment::listText(int index) const {
    const auto& shown = list(index);
    return shown.listIndex() < 0 ? std::string() : common::entryText(shown.text());
}

void QMAppointment::selectText(int index, const std::string& wanted) {
    auto& shown = list(index);
    for (int i = 0; i < shown.listCount(); ++i) {
        // Compares entry text with the trimmed wanted text, ignoring case. With no match, the
        // selection is unchanged.
        if (runtime::equalsNoCase(common::entryText(shown.list(i)), runtime::trim(wanted))) return shown.setListIndex(i);
    }
}

std::string QMAppointment::qmProbability() const {
    const auto& chances = list(ProbabilityList);
    // The first three characters hold the number: "10 %" gives "10 " and then "10"; "100 %" gives
    // "100".
    return chances.listIndex() < 0 ? std::string() : runtime::trim(runtime::left(chances.text(), 3));
}

void QMAppointment::setQMProbability(const std::string& chance) {
    auto& chances = list(ProbabilityList);
    for (int i = 0; i < chances.listCount(); ++i) {
        // "50" matches the entry "50 %", because both sides are trimmed after the first three
        // characters are taken.
        if (runtime::trim(runtime::left(chances.list(i), 3)) == runtime::trim(chance)) return chances.setListIndex(i);
    }
}

double QMAppointment::qmAmount() const {
    // An empty box reads as 0. Otherwise the text is converted, including text that amountText has
    // formatted.
    return amount_.text().empty() ? 0.0 : runtime::toDouble(amount_.text());
}

// Written unformatted. showActivity then reformats the amount when it is positive.
void QMAppointment::setQMAmount(double amount) { amount_.setText(runtime::toText(amount)); }

double QMAppointment::qmValue() const { return value_.text().empty() ? 0.0 : runtime::toDouble(value_.text()); }

void QMAppointment::setQMValue(double value) { value_.setText(runtime::toText(value)); }

Variant QMAppointment::qmExpectedDate() const { return expected_.value(); }

void QMAppointment::setQMExpectedDate(const Variant& date) {
    // The raw value is kept in storedExpected_ even when showing it fails.
    storedExpected_ = date;
    // Shown too, so that an activity opened again shows its opportunity's date.
    runtime::skipErrors([&] {
        if (date.isNull() || date.isEmpty()) {
            // A Null or empty date clears the picker only while its check box is on.
            if (expected_.checkBox()) expected_.setValue(Variant(runtime::Null));
        } else {
            expected_.setValue(runtime::toDate(date));
        }
    });
}

std::string QMAppointment::qmActivityDone() const { return done_.value() == ui::vbChecked ? "Yes" : "No"; }

void QMAppointment::setQMActivityDone(const std::string& done) {
    // Text other than "Yes" or "No" is stored but leaves the check box as it was.
    doneText_ = done;
    if (done == "Yes") done_.setValue(ui::vbChecked);
    else if (done == "No") done_.setValue(ui::vbUnchecked);
}

// Probability, expected date and value are enabled together. Disabling also turns on the date's
// check box and blanks the date. Amount is never touched.
void QMAppointment::enableFigures(bool enabled) {
    list(ProbabilityList).setEnabled(enabled);
    if (!enabled) {
        runtime::skipErrors([this] {
            expected_.setCheckBox(true);
            expected_.setValue(Variant(runtime::Null));
        });
    }
    expected_.setEnabled(enabled);
    value_.setEnabled(enabled);
}

void QMAppointment::Load() {
    quietly([this] {
        // A failure to open the database is passed over, so Load still sets the mode.
        passHarmless([this] { database_.load(); });
        // Any QMMode other than QMNew or QMEDit means VIEW, for which Display only fills the
        // lists.
        modeText_ = QMMode == QMNew ? "NEW" : QMMode == QMEDit ? "EDIT" : "VIEW";
        enableFigures(!accounts_.qmName().empty());
        subject_.setEnabled(false);
    });
}

void QMAppointment::fill(int index) {
    auto& shown = list(index);
    // The chosen text is kept before clearing, so the same entry can be chosen again after the
    // refill.
    const std::string chosen = shown.listIndex() < 0 ? std::string() : shown.text();
    shown.clear();
    if (index == ProbabilityList) {
        // Ten fixed entries: i = 1 gives "10 %" and i = 10 gives "100 %".
        for (int i = 1; i <= 10; ++i) shown.addItem(std::to_string(i) + "0 %");
    } else if (index == OpportunityList) {
        // Without an account name the opportunity list stays empty, and the query is never run.
        if (accounts_.qmName().empty()) return;
        auto rows = database().CreateSnapshot("Select * from QMOpportunity where accountid = " + db::sqlText(accountId_));
        for (; !rows->Eof(); rows->MoveNext()) shown.addItem(common::listEntry(text(*rows, "Opportunity"), text(*rows, "OpportunityID")));
        rows->Close();
    } else {
        // The status, appointment, expense and currency lists come from QMControl rows of their
        // type, sorted by Value.
        auto rows = database().CreateSnapshot("Select *  from QMControl where Type =" + db::sqlText(Masters[index].type) +
                                              " order by Value");
        for (; !rows->Eof(); rows->MoveNext()) shown.addItem(common::listEntry(text(*rows, "Value"), text(*rows, "Code")));
        rows->Close();
    }
    // An entry chosen before stays chosen while the list still holds it.
    if (chosen.empty() || index == OpportunityList) return;
    for (int i = 0; i < shown.listCount(); ++i) {
        if (shown.list(i) == chosen) return shown.setListIndex(i);
    }
}

void QMAppointment::fillAll() {
    // Each list is filled on its own, so one failing query leaves the other lists filled.
    for (int i = 0; i < 6; ++i) passHarmless([&] { fill(i); });
}

void QMAppointment::Display() {
    quietly([this] {
        fillAll();
        // A new activity starts with a blank expected date. An account id seeds the account picker
        // and its opportunities. A contact id seeds the contact picker only when there is no
        // account id.
        if (modeText_ == "NEW") {
            passHarmless([this] {
                expected_.setCheckBox(true);
                expected_.setValue(Variant(runtime::Null));
            });
            if (!accountId_.empty()) {
                accounts_.QMId = accountId_;
                accounts_.setQMName(account_);
                passHarmless([this] { fill(OpportunityList); });
            } else if (!contactId_.empty()) {
                contacts_.QMId = contactId_;
                contacts_.setQMName(contact_);
            }
        } else if (modeText_ == "EDIT") {
            showActivity();
        }
    });
}

// Reads the activity by audit number and shows it. The account is set before fillAll so that the
// opportunity list holds that account's opportunities before one is chosen by id.
void QMAppointment::showActivity() {
    if (!accountId_.empty()) {
        accounts_.QMId = accountId_;
        accounts_.setQMName(account_);
    }
    if (!subject_.text().empty()) subject_.setText(subject_.text());
    auto row = database().CreateSnapshot("Select * from QMActivity where AuditNumber = " + db::sqlText(QMAuditNumber));
    // With no stored activity, only the account seeded from accountId_ is shown.
    if (row->Eof()) return;
    passHarmless([&] {
        accountId_ = text(*row, "Accountid");
        setQMAccount(text(*row, "Account"));
        accounts_.QMId = accountId_;
    });
    fillAll();
    passHarmless([&] {
        contactId_ = text(*row, "Contactid");
        setQMContact(text(*row, "Contact"));
        contacts_.QMId = contactId_;
    });
    passHarmless([&] { setQMOpportunityId(text(*row, "Opportunityid")); });
    passHarmless([&] { opportunity_ = text(*row, "Opportunity"); });
    passHarmless([&] { selectText(StatusList, text(*row, "Status")); });
    passHarmless([&] { selectText(CurrencyList, text(*row, "Currency")); });
    passHarmless([&] {
        const double amount = runtime::toDouble((*row)["Amount"].Value());
        setQMAmount(amount);
        // 1234.5 is first shown as plain text by setQMAmount, then as amountText's format. An
        // amount of 0 or less stays plain.
        if (amount > 0) amount_.setText(common::amountText(amount));
    });
    passHarmless([&] { selectText(AppointmentList, text(*row, "TypeofAppt")); });
    passHarmless([&] { selectText(ExpenseList, text(*row, "ExpenseType")); });
    passHarmless([&] {
        const std::string done = text(*row, "Activitydone");
        // Only "Y" and "N" change the done box. Any other stored value leaves it as it was.
        if (done == "Y") setQMActivityDone("Yes");
        else if (done == "N") setQMActivityDone("No");
    });
    // An activity without an account shows no expected date and reads no opportunity figures.
    if (runtime::trim(account_).empty()) {
        passHarmless([this] { expected_.setValue(Variant(runtime::Null)); });
        return;
    }
    // Probability, value and expected date come from the opportunity row, not from the activity
    // row.
    auto opportunity = database().CreateSnapshot("Select * from QMOpportunity where OpportunityID = " +
                                                 db::sqlText(text(*row, "Opportunityid")));
    if (opportunity->Eof()) return;
    passHarmless([&] { setQMProbability(text(*opportunity, "Probability")); });
    passHarmless([&] {
        const double value = runtime::toDouble((*opportunity)["Value"].Value());
        setQMValue(value);
        if (value > 0) value_.setText(common::amountText(value));
    });
    passHarmless([&] { setQMExpectedDate((*opportunity)["ExpectedDate"].Value()); });
}

// Runs when the account picker loses focus. It clears value and date, asks the picker to look the
// account up, and takes its id and name. An empty sName clears both, so fillAll leaves the
// opportunity list empty and the figures are disabled.
void QMAppointment::accountLeft() {
    accounts_.QMType = searchdlg::Account;
    accounts_.setIsDbPassed(true);
    value_.setText("");
    passHarmless([this] {
        expected_.setCheckBox(true);
        expected_.setValue(Variant(runtime::Null));
    });
    accounts_.setDaoDatabase(quill_.database());
    accounts_.Load();
    accounts_.GetRecords();
    accountId_ = runtime::textOrEmpty(accounts_.QMId);
    account_ = accounts_.qmName();
    if (accounts_.sName().empty()) {
        accountId_.clear();
        account_.clear();
    }
    fillAll();
    if (account_.empty()) enableFigures(false);
}

void QMAppointment::contactLeft() {
    // An empty contact name ends the handler without clearing the stored contact.
    if (contacts_.sName().empty()) return;
    contacts_.setIsDbPassed(true);
    contacts_.setDaoDatabase(quill_.database());
    contacts_.QMType = searchdlg::Contact;
    // The contact search is limited to the current account id.
    contacts_.QMAccountId = accountId_;
    contacts_.Load();
    contacts_.GetRecords();
    contact_ = contacts_.qmName();
    contactId_ = runtime::textOrEmpty(contacts_.QMId);
}

void QMAppointment::opportunityChosen() {
    // The code is read from characters 101 to 110 of the chosen entry. An entry without them
    // yields an empty code, and the handler does nothing.
    const std::string code = runtime::trim(runtime::mid(list(OpportunityList).text(), 101, 10));
    if (code.empty()) return;
    enableFigures(true);
    passHarmless([this] {
        expected_.setCheckBox(true);
        expected_.setValue(Variant(runtime::Null));
    });
    auto row = database().CreateSnapshot("Select Value, Probability, ExpectedDate from QMOpportunity where OpportunityID= " +
                                         db::sqlText(code));
    if (row->Eof()) return;
    passHarmless([&] {
        const Variant date = (*row)["ExpectedDate"].Value();
        expected_.setValue(date.isNull() ? Variant(runtime::Null) : Variant(runtime::toDate(date)));
    });
    passHarmless([&] { value_.setText(common::amountText(runtime::toDouble((*row)["Value"].Value()))); });
    passHarmless([&] {
        const double chance = runtime::toDouble((*row)["Probability"].Value());
        auto& chances = list(ProbabilityList);
        for (int i = 0; i < chances.listCount(); ++i) {
            // The stored probability is matched against the number in each entry: 50 selects "50
            // %". A value such as 55 selects nothing, and the earlier choice stays.
            if (runtime::val(runtime::left(chances.list(i), 3)) == chance) return chances.setListIndex(i);
        }
    });
}

void QMAppointment::createOpportunity() {
    // An opportunity needs an account, so without one the user is told and nothing is created.
    if (runtime::trim(accounts_.qmName()).empty()) {
        ui::msgBox(AccountMandatory, ui::vbInformation, ProductTitle);
        return;
    }
    auto dialog = runtime::registry().createObject(OpportunityClassId);
    dialog->setProperty("IsDbPassed", true);
    dialog->setProperty("DaoDatabase", Variant(runtime::ObjectPtr(quill_.database())));
    dialog->setProperty("QMID", runtime::textOrEmpty(accounts_.QMId));
    dialog->setProperty("QMName", accounts_.qmName());
    std::vector<Variant> none;
    dialog->invoke("Load", none);
    // Failures while unloading the dialog's forms are skipped, so the lists are still refilled.
    runtime::skipErrors([&] { dialog->invoke("UnloadForms", none); });
    auto& opportunities = list(OpportunityList);
    const int before = opportunities.listCount();
    const std::string chosen = qmOpportunityId();
    fill(OpportunityList);
    // When the list has grown, its last entry is chosen. Otherwise the opportunity chosen before
    // is chosen again by its id.
    if (opportunities.listCount() > before) opportunities.setListIndex(opportunities.listCount() - 1);
    else if (!chosen.empty()) setQMOpportunityId(chosen);
    fill(CurrencyList);
}

void QMAppointment::masterList(int index) {
    auto master = runtime::registry().createObject(MasterClassId);
    master->setProperty("IsDbPassed", true);
    master->setProperty("DaoDatabase", Variant(runtime::ObjectPtr(quill_.database())));
    // masterType selects which master list the window edits, for example 1 for Appointment.
    master->setProperty("QMType", Masters[index].masterType);
    std::vector<Variant> none;
    master->invoke("Load", none);
    auto& shown = list(index);
    const int before = shown.listCount();
    fill(index);
    // The last entry is chosen only when the refill added entries. Otherwise fill's own choice
    // stands.
    if (shown.listCount() > before) shown.setListIndex(shown.listCount() - 1);
}

void QMAppointment::writeOpportunity(const std::string& code) {
    auto row = database().CreateDynaset("Select * from QMOpportunity where Opportunityid = " + db::sqlText(code));
    // An empty or unknown code finds no row, and nothing is written.
    if (row->Eof()) return;
    row->Edit();
    passHarmless([&] { (*row)["Probability"] = runtime::val(qmProbability()); });
    passHarmless([&] { (*row)["Value"] = qmValue(); });
    passHarmless([&] { (*row)["Status"] = listText(StatusList); });
    (*row)["Createdon"] = win::today();
    const Variant expected = qmExpectedDate();
    (*row)["Expecteddate"] = expected.isNull() ? Variant(runtime::Null) : expected;
    row->Update();
    row->Close();
}

void QMAppointment::raiseLastActivity(const std::string& table, const std::string& key, const std::string& id) {
    // The table and key name are joined into the SQL as given. Only the id goes through sqlText.
    auto row = database().CreateDynaset("Select * from " + table + " where " + key + "  = " + db::sqlText(id));
    if (row->Eof()) return;
    const Variant last = (*row)["LastActivitydate"].Value();
    // Compared with Null nothing is later: a date never set stays unset here.
    if (last.isNull() || !(runtime::toDate(QMDate).serial > runtime::toDate(last).serial)) return;
    row->Edit();
    (*row)["LastActivitydate"] = runtime::toDate(QMDate);
    row->Update();
    row->Close();
}

// The account, contact and opportunity an activity's rows name.
void QMAppointment::writeParties(dao::Recordset& row) {
    row["Accountid"] = accountId_;
    row["Account"] = account_;
    row["Contactid"] = contactId_;
    row["Contact"] = contact_;
    row["Opportunityid"] = qmOpportunityId();
    row["Opportunity"] = qmOpportunity();
}

// When, what kind, what it cost and how it stands: what a first save and a later one both write.
void QMAppointment::writeFigures(dao::Recordset& row) {
    row["Date"] = QMDate;
    row["Time"] = runtime::textOrEmpty(QMTime);
    row["TypeofAppt"] = listText(AppointmentList);
    row["ExpenseType"] = listText(ExpenseList);
    row["Currency"] = listText(CurrencyList);
    row["Amount"] = qmAmount();
    row["Status"] = listText(StatusList);
    row["Createdon"] = win::today();
}

void QMAppointment::Update() {
    quietly([this] {
        // Each write runs under its own passHarmless, so a failed activity insert still lets the
        // opportunity and audit writes run.
        if (QMMode == QMNew) {
            passHarmless([this] {
                // "1 = 2" selects no rows and yields an empty recordset that is used only for
                // AddNew.
                auto row = database().CreateDynaset("Select * from QMActivity where 1 = 2");
                row->AddNew();
                writeParties(*row);
                (*row)["AuditNumber"] = common::newUniqueCode(&database());
                (*row)["Entryid"] = runtime::textOrEmpty(QMEntryid);
                writeFigures(*row);
                row->Update();
                row->Close();
            });
            // Writes probability, value, status and date onto the opportunity chosen in the list.
            passHarmless([this] { writeOpportunity(qmOpportunityId()); });
            passHarmless([this] {
                auto row = database().CreateDynaset("Select * from QMAudit where 1 = 2");
                row->AddNew();
                writeParties(*row);
                (*row)["Date"] = QMDate;
                (*row)["Entryid"] = runtime::textOrEmpty(QMEntryid);
                (*row)["Type"] = listText(AppointmentList);
                (*row)["CallorType"] = "A";
                (*row)["Createdon"] = win::today();
                (*row)["Createdtime"] = win::timeOfDay();
                (*row)["Summary"] = qmSubject();
                row->Update();
                row->Close();
            });
        } else if (QMMode == QMEDit) {
            std::string opportunity;
            passHarmless([&] {
                auto row = database().CreateDynaset("Select * from QMActivity where AuditNumber = " + db::sqlText(QMAuditNumber));
                if (row->Eof()) return;
                opportunity = text(*row, "Opportunityid");
                row->Edit();
                writeFigures(*row);
                row->Update();
                row->Close();
            });
            passHarmless([&] { writeOpportunity(opportunity); });
            passHarmless([this] {
                auto row = database().CreateDynaset("Select * from QMAudit where EntryId = " +
                                                    db::sqlText(runtime::textOrEmpty(QMEntryid)));
                // A new audit row is added on every edit, while the earlier rows are kept.
                row->AddNew();
                (*row)["Date"] = QMDate;
                (*row)["Type"] = listText(AppointmentList);
                (*row)["CallorType"] = "A";
                (*row)["Createdon"] = win::today();
                (*row)["Createdtime"] = win::timeOfDay();
                (*row)["Summary"] = qmSubject();
                row->Update();
                row->Close();
            });
        }
        // Runs in every mode, VIEW included, with the ids the pickers hold.
        passHarmless([this] { raiseLastActivity("QMAccount", "Accountid", runtime::textOrEmpty(accounts_.QMId)); });
        passHarmless([this] { raiseLastActivity("QMContact", "Contactid", runtime::textOrEmpty(contacts_.QMId)); });
    });
}

void QMAppointment::Unload() {
    // A database passed in by the host is left for the host to close.
    if (database_.isDbPassed()) return;
    runtime::skipErrors([this] { database_.unload(); });
}

// The table is built once, on the first call, and maps the host's property and method names onto
// this control. List setters run under quietly so that an unmatched value never reaches the host.
const runtime::MemberTable& QMAppointment::memberTable() const {
    using A = QMAppointment;
    // Makes the getter and setter pair for a list chosen by its text.
    auto listProperty = [](int index) {
        return std::make_pair([index](A& a) { return a.listText(index); },
                              [index](A& a, const Variant& v) { quietly([&] { a.selectText(index, runtime::toText(v)); }); });
    };
    static const auto status = listProperty(StatusList);
    static const auto appointment = listProperty(AppointmentList);
    static const auto expense = listProperty(ExpenseList);
    static const auto currency = listProperty(CurrencyList);
    static const runtime::MemberTable table =
        runtime::Members<A>(ui::UserControl::memberTable())
            .property("QMMode", [](A& a) { return a.QMMode; }, [](A& a, const Variant& v) { a.QMMode = static_cast<int>(runtime::toLong(v)); })
            .property("DaoDatabase", [](A& a) { return runtime::ObjectPtr(a.quill_.database()); }, &A::setDaoDatabase)
            .property("IsDbPassed", [](A& a) { return a.database_.isDbPassed(); }, &A::setIsDbPassed)
            .property("QMSubject", &A::qmSubject, &A::setQMSubject)
            .property("QMSummary", [](A&) -> std::string { runtime::raise(runtime::err::NotSupported); },
                      [](A& a, const Variant& v) { a.QMSummary = runtime::textOrEmpty(v); })
            .property("QMAuditNumber", [](A& a) { return a.QMAuditNumber; },
                      [](A& a, const Variant& v) { a.QMAuditNumber = runtime::textOrEmpty(v); })
            .property("QMEntryid", [](A& a) { return a.QMEntryid; }, [](A& a, const Variant& v) { a.QMEntryid = v; })
            .property("QMDate", [](A& a) { return a.QMDate; }, [](A& a, const Variant& v) { a.QMDate = v; })
            .property("QMTime", [](A& a) { return a.QMTime; }, [](A& a, const Variant& v) { a.QMTime = v; })
            .property("QMAccountID", &A::qmAccountId, &A::setQMAccountId)
            .property("QMAccount", &A::qmAccount, [](A& a, const Variant& v) { quietly([&] { a.setQMAccount(runtime::textOrEmpty(v)); }); })
            .property("QMContactID", &A::qmContactId, &A::setQMContactId)
            .property("QMContact", &A::qmContact, [](A& a, const Variant& v) { quietly([&] { a.setQMContact(runtime::textOrEmpty(v)); }); })
            .property("QMOpportunityID", &A::qmOpportunityId,
                      [](A& a, const Variant& v) { quietly([&] { a.setQMOpportunityId(runtime::textOrEmpty(v)); }); })
            .property("QMOpportunity", &A::qmOpportunity, &A::setQMOpportunity)
            .property("QMOpprStatus", status.first, status.second)
            .property("QMApptType", appointment.first, appointment.second)
            .property("QMActyExpense", expense.first, expense.second)
            .property("QMCurrencyType", currency.first, currency.second)
            .property("QMProbability", &A::qmProbability,
                      [](A& a, const Variant& v) { quietly([&] { a.setQMProbability(runtime::textOrEmpty(v)); }); })
            .property("QMAmount", &A::qmAmount, &A::setQMAmount)
            .property("QMValue", &A::qmValue, &A::setQMValue)
            .property("QMExpectedDate", &A::qmExpectedDate, &A::setQMExpectedDate)
            .property("QMActivityDone", &A::qmActivityDone, &A::setQMActivityDone)
            .method("Load", &A::Load)
            .method("Display", &A::Display)
            .method("Update", &A::Update)
            .method("Unload", &A::Unload);
    return table;
}

void registerAppointmentClass() {
    // Each createObject for this class id yields a new QMAppointment.
    runtime::registry().registerClass(common::form::ActivityControlClassId,
                                      [] { return std::make_shared<QMAppointment>(); });
}

}  // namespace activityctl
