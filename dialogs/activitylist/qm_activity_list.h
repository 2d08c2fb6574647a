#pragma once
// QMActivityList: the history of one account or contact in a window of its own, FrmActivityList,
// opened by the add-in's custom actions "Activities on Account" and "Activities on Contact". A
// switch bar chooses what the list grid lists; "&Search " switches to another account or contact
// through the small window SearchAccount. The window and the record it shows are shared by every
// object of the class in a process: a second Display brings the open window forward and leaves
// its list as it is.

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/form.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ComboBox;
class CommandButton;
class Label;
}  // namespace ui

namespace namectl {
class QMName;
}
namespace listctl {
class QMListSpread;
}
namespace switchbar {
class OVSwitchBar;
}

namespace activitylist {

inline constexpr std::string_view ActivityListClassId = "QMActivityListing.QMActivityList";

enum eQmType { Account = 0, Contact = 1 };

class FrmActivityList : public ui::Form {
public:
    FrmActivityList();
    ~FrmActivityList() override;

    ui::Label& nameLabel() const { return name_; }
    ui::CommandButton& searchButton() const { return search_; }
    switchbar::OVSwitchBar& switchBar() const { return switches_; }
    listctl::QMListSpread& listGrid() const { return grid_; }

private:
    void opening();
    void switchClicked(const runtime::Variant& code);
    void searchClicked();
    void resized();

    ui::Label& name_;
    ui::CommandButton& search_;
    switchbar::OVSwitchBar& switches_;
    listctl::QMListSpread& grid_;
    std::vector<runtime::Connection> connections_;
};

class SearchAccount : public ui::Form {
public:
    SearchAccount();
    ~SearchAccount() override;

    ui::ComboBox& typeList() const { return type_; }
    namectl::QMName& namePicker() const { return picker_; }
    ui::CommandButton& advancedButton() const { return advanced_; }
    ui::CommandButton& okButton() const { return ok_; }

private:
    void opening();
    void advancedSearch();
    void ok();
    void closing();

    ui::ComboBox& type_;
    namectl::QMName& picker_;
    ui::CommandButton& advanced_;
    ui::CommandButton& ok_;
    std::vector<runtime::Connection> connections_;
};

class QMActivityList : public runtime::Object {
public:
    QMActivityList();
    ~QMActivityList() override;
    std::string typeName() const override { return "QMActivityList"; }

    int QMType = Account;
    // Opens the listing window, or brings the open one forward, and returns at once.
    void Display();
    // Writing stores the value here and in the shared state; reading gives the shared value.
    std::string QMName() const;
    void setQMName(const std::string& name);
    std::string QMAccountID() const;
    void setQMAccountID(const std::string& code);
    std::string QMContactID() const;
    void setQMContactID(const std::string& code);
    void setDaoDatabase(dao::DatabasePtr database);
    void setIsDbPassed(bool passed) { passed_ = passed; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    bool passed_ = false;
    std::string name_, accountId_, contactId_;
};

// The listing window of the process, if one was opened; nullptr before.
FrmActivityList* listingWindow();
// Forgets the shared state and closes the window: for a new session in the same process.
void resetSharedState();

void registerActivityListClass();

}  // namespace activitylist
