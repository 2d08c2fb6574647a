#pragma once
// QMAcctCont: a one-page summary of one account or contact at a time (name, address, telephone,
// fax, web or e-mail, last activity, the notes of its item) with the items linked to it in an
// embedded list grid chosen by an embedded switch bar; Previous, Next, Go (a name's start) and
// Advanced Search move through the records. A third view totals the opportunities of a status
// over a date range above a probability.

#include "common/qm_quill.h"
#include "platform/runtime/variant.h"
#include "platform/ui/user_control.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ComboBox;
class DTPicker;
class Frame;
class Label;
class TextBox;
}  // namespace ui

namespace datacomp {
class Masters;
class RecordSet;
}  // namespace datacomp

namespace listctl {
class QMListSpread;
}

namespace switchbar {
class OVSwitchBar;
}

namespace accountctl {

inline constexpr std::string_view AcctContClassId = "QMAccountContact.QMAcctCont";

enum eQMListType { Account = 0, Contact = 1, AllOpportunity = 2 };

// The opportunity view's figures as its labels show them, and its two sentences.
struct OpportunityTotals {
    std::string gross, net, probability, withoutContact, large;
};

class QMAcctCont : public ui::UserControl {
public:
    QMAcctCont();
    ~QMAcctCont() override;

    int QMListType = Account;
    void Display();
    void Load();

    // As the user: the view labels, the search strip and the opportunity view's Go.
    void clickView(int view);
    void previous();
    void next();
    void go();
    void advancedSearch();
    void refreshOpportunities();

    ui::Label& label(std::string_view name) const;
    ui::TextBox& searchBox() const { return search_; }
    ui::ComboBox& statusList() const { return status_; }
    ui::ComboBox& probabilityList() const { return percent_; }
    ui::DTPicker& fromDate() const { return from_; }
    ui::DTPicker& toDate() const { return to_; }
    switchbar::OVSwitchBar& switchBar() const { return switches_; }
    listctl::QMListSpread& listGrid() const { return grid_; }
    const OpportunityTotals& totals() const { return totals_; }
    // The code of the record shown; empty when none.
    const std::string& shownCode() const { return shownCode_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    datacomp::Masters& masters();
    datacomp::RecordSet& records();
    void showRecord();
    void showAccount();
    void showContact();
    void clearDetails();
    void refreshList();
    void switchClicked(const runtime::Variant& code);
    void fillFilterLists();
    void summarise();
    std::string condition() const;
    void resized();

    common::QMQuill quill_{common::Component::AccountCtl};
    std::shared_ptr<datacomp::Masters> masters_;
    ui::Frame& views_;
    ui::Frame& strip_;
    ui::TextBox& search_;
    ui::Frame& opportunity_;
    ui::ComboBox& status_;
    ui::ComboBox& percent_;
    ui::DTPicker& from_;
    ui::DTPicker& to_;
    switchbar::OVSwitchBar& switches_;
    listctl::QMListSpread& grid_;
    std::string switchKey_;
    std::string telephone_;
    int threshold_ = 10;
    std::string shownCode_;
    OpportunityTotals totals_;
    std::vector<runtime::Connection> connections_;
};

void registerAcctContClass();

}  // namespace accountctl
