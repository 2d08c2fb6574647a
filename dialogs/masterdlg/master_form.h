#pragma once
// FrmQMMaster: one master list in a grid (code hidden in column 0, description in column 1), with
// New and Edit turning the window into a one-line editor of the description and OK saving it.

#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/ui/form.h"

#include <string>
#include <vector>

namespace ui {
class CommandButton;
class Label;
class MSFlexGrid;
class TextBox;
}  // namespace ui

namespace masterdlg {

class FrmQMMaster : public ui::Form {
public:
    // The list is QMCONTROL's TYPE; the database stays the caller's.
    FrmQMMaster(std::string listName, dao::DatabasePtr database);
    ~FrmQMMaster() override;

private:
    void opening();
    void fill();
    void selectRow(int row);
    void startEditing(bool fresh);
    void save();
    void backToList();
    void closeOrCancel();
    dao::Database& database() const;

    std::string list_;
    dao::DatabasePtr database_;
    ui::MSFlexGrid& grid_;
    ui::CommandButton& new_;
    ui::CommandButton& edit_;
    ui::CommandButton& okay_;
    ui::CommandButton& close_;
    ui::Label& label_;
    ui::TextBox& description_;
    std::string code_;
    std::string currentDescription_;
    std::string editMode_;
    std::string closeMode_ = "Close";
    dao::RecordsetPtr rows_;
    std::vector<runtime::Connection> connections_;
};

}  // namespace masterdlg
