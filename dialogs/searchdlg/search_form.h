#pragma once
// SearchFrm: the search window. It searches the accounts or contacts of the shared search state
// by one field, shows them in a grid of at least 8 rows, and closes when the user chooses a row
// (double-click or Enter: the row's identifier, entry identifier and name go to the shared state)
// or cancels (Esc, the close box: identifier and name are cleared, the entry identifier kept).

#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/ui/form.h"

#include <string>
#include <vector>

namespace ui {
class CheckBox;
class ComboBox;
class MSFlexGrid;
class TextBox;
}  // namespace ui

namespace searchdlg {

// One record as the grid shows it.
struct ShownRecord {
    int row;             // of the grid
    std::string identifier;
    std::string name;    // an account's name; a contact's first and last name
    std::string value;   // of the search field
};

class SearchFrm : public ui::Form {
public:
    SearchFrm();
    ~SearchFrm() override;

    // The records the grid shows, top to bottom.
    std::vector<ShownRecord> shownRecords() const;

private:
    bool forContacts() const;
    void opening();
    void fillFieldList();
    void fillOperatorList();
    void fieldChosen();
    void search();
    void prepareGrid();
    void fillRows(dao::Recordset& rows);
    void clickRow(int row);
    void chooseRow(int row);
    void cursorMoved();
    void closing();
    void paintRow(int row, int firstCol, ui::Color back, ui::Color fore);

    ui::ComboBox& fields_;
    ui::ComboBox& operators_;
    ui::TextBox& text_;
    ui::MSFlexGrid& grid_;
    ui::CheckBox& sorted_;

    int highlightedRow_ = 1;
    int paintedRow_ = 0;       // painted by the cursor's moving
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    bool loading_ = false;
    bool painting_ = false;
    bool showsContacts_ = false;
    std::string closingMode_;
    std::string lastQuery_;
    dao::RecordsetPtr fieldRows_;
    dao::RecordsetPtr resultRows_;
    std::vector<runtime::Connection> connections_;
};

}  // namespace searchdlg
