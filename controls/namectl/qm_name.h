#pragma once
// QMName: the name picker, a one-line box in which the user types an account or contact name and
// which resolves it to one record. A unique prefix is taken at once; several matches, none, or a
// text starting with "*" open the search window for the user to pick from.
//
// In Outlook mode (QMOutlook) leaving the box resolves the name; otherwise leaving it only raises
// QmNameLostFocus and the host decides (it reads sName or calls GetRecords).

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/runtime/variant.h"
#include "platform/ui/user_control.h"

#include <memory>
#include <string>

namespace ui {
class TextBox;
}

namespace namectl {

class QMName : public ui::UserControl {
public:
    QMName();
    ~QMName() override;

    // Resolved by GetRecords or given by the host.
    int QMType = searchdlg::Account;
    runtime::Variant QMId;
    runtime::Variant QMAccountId;    // not empty: a contact lookup keeps to this account
    runtime::Variant QMSearchField;  // kept for the host

    // The stored name becomes empty.
    void QMInitialise();
    // With a handed-in database only the configuration is read; otherwise the database is opened.
    void Load();
    // Resolves the typed text; never fails to the host.
    void GetRecords();
    // The last confirmed name, not what was typed since; writing it shows it in the box.
    std::string qmName();
    void setQMName(const std::string& name);
    // What the box holds now, untrimmed.
    std::string sName() const;
    void setDaoDatabase(dao::DatabasePtr database) { database_.setDaoDatabase(std::move(database)); }
    void setIsDbPassed(bool passed) { database_.setIsDbPassed(passed); }
    bool isDbPassed() const { return database_.isDbPassed(); }
    void setQMOutlook(bool outlook) { outlook_ = outlook; }
    bool qmOutlook() const { return outlook_; }
    // Closes the lookup result and, unless it was handed in, the database.
    void unloadForms();

    ui::TextBox& nameBox() const { return box_; }

    // The box lost the focus outside Outlook mode.
    runtime::Event<> QmNameLostFocus;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void textChanged();
    void focusLeft();
    // The search window for the trimmed text; a cancelled window empties the name and QMId
    // unless the text asked for the window itself (a leading "*").
    void searchWindow(const std::string& text, bool asked);
    dao::Database& database() const;

    common::QMQuill quill_{common::Component::NameCtl};
    common::ComponentDatabase database_{quill_};
    ui::TextBox& box_;
    std::string storedName_;
    bool outlook_ = false;
    std::string nameField_ = "Account";
    std::string idField_ = "AccountID";
    std::string lookupQuery_;
    dao::RecordsetPtr lookup_;
    std::shared_ptr<searchdlg::SearchEngine> engine_;
    runtime::Connection changed_, left_, resized_;
};

// Registers common::form::NamePickerClassId ("QMName_Proj.QMName") in runtime::registry().
void registerQMNameClass();

}  // namespace namectl
