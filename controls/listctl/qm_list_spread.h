#pragma once
// QMListSpread: a read-only grid listing, for one account or contact, its history (activities,
// mails, notes, tasks), its documents, its contacts or opportunities, straight from the database.
// The host sets the properties and calls List; a double-click or Enter on a row opens the mail
// client's item behind it, or says "This item has been moved or deleted." when there is none.
//
// Each List shows exactly its own rows: a shorter listing leaves no blank rows of the one before,
// and a combination the grid cannot list (contacts of a contact, anything but opportunities for
// all opportunities, an unknown option) shows the option's headers over no rows rather than a
// query the database refuses.

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/runtime/variant.h"
#include "platform/ui/colors.h"
#include "platform/ui/user_control.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {
class MSFlexGrid;
}

namespace listctl {

inline constexpr std::string_view ListSpreadClassId = "QMSpread.QMListSpread";

enum eQMType { Account = 0, Contact = 1, AllOpportunities = 2 };

// The item a click chose: column 0 of its row, its kind ("Activity", "Mail", ...) and, for a
// mail, its direction ("I" or "O").
struct ChosenItem {
    std::string id, kind, direction;
};

class QMListSpread : public ui::UserControl {
public:
    QMListSpread();
    ~QMListSpread() override;

    int QMType = Account;
    bool bFromHtm = false;
    std::string QMName, QMGetSql, QMAccountid, QMOpportunityID, QMOption;

    void List();
    void setDaoDatabase(dao::DatabasePtr database);
    void setIsDbPassed(bool passed) { database_.setIsDbPassed(passed); }

    ui::MSFlexGrid& grid() const { return grid_; }
    const ChosenItem& chosen() const { return chosen_; }
    // The rows the last List wrote from row 1 on, and, for "ALL", the first row of its documents
    // after the section's title and header (0 without documents) and how many there are.
    int listedRows() const { return listedRows_; }
    int documentsFrom() const { return documentsFrom_; }
    int documentRows() const { return documentRows_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void clearGrid();
    void layHeaders(const std::string& option);
    void fitLastColumn();
    void resized();
    // The statement of the option for the record; empty when the combination lists nothing.
    std::string query(const std::string& option) const;
    void fillRow(int row, dao::Recordset& rows, const std::string& option);
    void documentsSection();
    void ensureRow(int row);
    void clickRow();
    void highlight();
    void openChosen();

    common::QMQuill quill_{common::Component::ListCtl};
    common::ComponentDatabase database_{quill_};
    ui::MSFlexGrid& grid_;
    std::string lastQuery_;
    ChosenItem chosen_;
    int currentRow_ = 1;
    int highlightedRow_ = 0;
    ui::Color savedBack_ = 0, savedFore_ = 0;
    bool listed_ = false;
    bool noteSeen_ = false;
    bool painting_ = false;
    int listedRows_ = 0, documentsFrom_ = 0, documentRows_ = 0;
    std::vector<runtime::Connection> connections_;
};

// Registers ListSpreadClassId in runtime::registry().
void registerListSpreadClass();

}  // namespace listctl
