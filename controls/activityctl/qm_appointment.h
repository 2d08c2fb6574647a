#pragma once
// QMAppointment: what makes an appointment an activity, on the "Activity" page of the activity
// form: account and contact (two name pickers), the account's opportunity with its probability,
// value and expected order date, status, appointment type, expense and amount, currency, and
// whether the activity is completed. The host gives and reads the values through the QM…
// properties and writes the database itself; Update can write them too.
//
// Lists 0 to 5 (the control array Acty__Com): opportunity, status, appointment type, expense,
// probability, currency. Their entries other than probability's are the text padded to 100
// characters and the code (common/list_entries.h).

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/runtime/variant.h"
#include "platform/ui/user_control.h"

#include <array>
#include <string>
#include <vector>

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class DTPicker;
class TextBox;
}  // namespace ui

namespace namectl {
class QMName;
}

namespace activityctl {

// QMMode
inline constexpr int QMNew = 0;
inline constexpr int QMEDit = 1;
inline constexpr int QMView = 2;

// The lists by index.
inline constexpr int OpportunityList = 0;
inline constexpr int StatusList = 1;
inline constexpr int AppointmentList = 2;
inline constexpr int ExpenseList = 3;
inline constexpr int ProbabilityList = 4;
inline constexpr int CurrencyList = 5;

class QMAppointment : public ui::UserControl {
public:
    QMAppointment();
    ~QMAppointment() override;

    int QMMode = QMNew;
    std::string QMSummary;       // kept for the host; shown nowhere
    std::string QMAuditNumber;
    runtime::Variant QMEntryid, QMDate, QMTime;

    void setDaoDatabase(dao::DatabasePtr database) { database_.setDaoDatabase(std::move(database)); }
    void setIsDbPassed(bool passed) { database_.setIsDbPassed(passed); }

    std::string qmSubject() const;
    void setQMSubject(const std::string& subject);
    const std::string& qmAccountId() const { return accountId_; }
    void setQMAccountId(const std::string& id) { accountId_ = id; }
    const std::string& qmAccount() const { return account_; }
    void setQMAccount(const std::string& name);
    const std::string& qmContactId() const { return contactId_; }
    void setQMContactId(const std::string& id) { contactId_ = id; }
    const std::string& qmContact() const { return contact_; }
    void setQMContact(const std::string& name);
    std::string qmOpportunityId() const;
    void setQMOpportunityId(const std::string& code);
    std::string qmOpportunity() const;
    void setQMOpportunity(const std::string& name) { opportunity_ = name; }
    // The texts of lists 1, 2, 3 and 5; set selects the entry of that text (trimmed, any case).
    std::string listText(int list) const;
    void selectText(int list, const std::string& text);
    std::string qmProbability() const;
    void setQMProbability(const std::string& chance);
    double qmAmount() const;
    void setQMAmount(double amount);
    double qmValue() const;
    void setQMValue(double value);
    runtime::Variant qmExpectedDate() const;
    void setQMExpectedDate(const runtime::Variant& date);
    std::string qmActivityDone() const;
    void setQMActivityDone(const std::string& done);

    void Load();
    void Display();
    void Update();
    void Unload();

    namectl::QMName& accounts() const { return accounts_; }
    namectl::QMName& contacts() const { return contacts_; }
    ui::ComboBox& list(int index) const { return *lists_[index]; }
    // The "..." button of a list (0, 1, 2, 3 or 5).
    ui::CommandButton& button(int list) const;
    ui::TextBox& subjectBox() const { return subject_; }
    ui::TextBox& amountBox() const { return amount_; }
    ui::TextBox& valueBox() const { return value_; }
    ui::DTPicker& expectedDate() const { return expected_; }
    ui::CheckBox& completed() const { return done_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void fill(int list);
    void fillAll();
    void enableFigures(bool enabled);
    void accountLeft();
    void contactLeft();
    void opportunityChosen();
    void createOpportunity();
    void masterList(int list);
    void showActivity();
    void writeOpportunity(const std::string& code);
    void raiseLastActivity(const std::string& table, const std::string& key, const std::string& id);
    void writeParties(dao::Recordset& row);
    void writeFigures(dao::Recordset& row);
    dao::Database& database() const;

    common::QMQuill quill_{common::Component::ActivityCtl};
    common::ComponentDatabase database_{quill_};
    ui::TextBox& subject_;
    namectl::QMName& accounts_;
    namectl::QMName& contacts_;
    std::array<ui::ComboBox*, 6> lists_{};
    std::array<ui::CommandButton*, 6> buttons_{};
    ui::DTPicker& expected_;
    ui::TextBox& value_;
    ui::TextBox& amount_;
    ui::CheckBox& done_;
    std::string modeText_;
    std::string accountId_, account_, contactId_, contact_, opportunity_, doneText_;
    runtime::Variant storedExpected_;
    std::vector<runtime::Connection> connections_;
};

// Registers common::form::ActivityControlClassId ("QMAppointments.QMAppointment") in runtime::registry().
void registerAppointmentClass();

}  // namespace activityctl
