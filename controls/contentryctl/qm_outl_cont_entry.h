#pragma once
// QMOUTLContEntry: the contacts of one account in a grid, with buttons to add a contact (in the
// mail client's contact form), edit the selected one (its item opened) and remove it from the
// account (the contact itself stays). While it makes or changes a contact item it leaves the
// marker "\CallContact.txt" on the data drive, so the add-in stands aside.

#include "common/component_database.h"
#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"
#include "platform/ui/colors.h"
#include "platform/ui/user_control.h"

#include <memory>
#include <string>

namespace outlook {
class Application;
class Namespace;
}  // namespace outlook

namespace ui {
class CommandButton;
class Frame;
class MSFlexGrid;
}  // namespace ui

namespace contentryctl {

class QMOUTLContEntry : public ui::UserControl {
public:
    QMOUTLContEntry();
    ~QMOUTLContEntry() override;

    std::string MessageCaption;
    std::shared_ptr<outlook::Application> OutlookObject;
    std::shared_ptr<outlook::Namespace> OutlookNameSpace;
    outlook::FolderPtr OutlookMapiFolder;
    outlook::ItemsPtr OutlookItemsObject;
    outlook::ItemPtr OutlookItemObject;
    runtime::Variant FieldName = std::string("ContactEntry");
    ui::Color Spreadforecolor = ui::vbWindowText;
    ui::Color Spreadbackcolor = ui::vbWindowBackground;
    ui::Color Highlightforecolor = ui::vbHighlightText;
    ui::Color Highlightbackcolor = ui::vbHighlight;

    const std::string& customer() const { return customer_; }
    void setCustomer(const std::string& code);
    bool enabledButtons() const { return enabled_; }
    void setEnabledButtons(bool enabled) { enabled_ = enabled; }
    void setRowColor(ui::Color color) { rowColor_ = color; }
    double spreadWidth() const;
    double spreadHeight() const;
    void setSpreadWidth(double width);
    void setSpreadHeight(double height);
    bool isDbPassed() const { return database_.isDbPassed(); }
    // Turned false, the control opens its own database at once.
    void setIsDbPassed(bool passed);
    void setDaoDatabase(dao::DatabasePtr database);
    bool isDirty() const { return false; }

    runtime::Variant Display();
    runtime::Variant UnloadForms();
    // The contact code of the row chosen last; empty when none.
    const std::string& selectedCode() const { return selectedCode_; }

    ui::MSFlexGrid& grid() const { return grid_; }
    ui::CommandButton& addButton() const { return add_; }
    ui::CommandButton& editButton() const { return edit_; }
    ui::CommandButton& removeButton() const { return remove_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void fill();
    void selectionStep();
    void columnWidths(double last);
    void addContact();
    void editContact();
    void removeContact();
    void writeMarker() const;
    void removeMarker() const;
    // The contact's item in the default Contacts folder; nullptr when there is none.
    outlook::ItemPtr contactItem(const std::string& code) const;
    void toFirstCell();
    void resized();

    common::QMQuill quill_{common::Component::ContEntryCtl};
    common::ComponentDatabase database_{quill_};
    ui::Frame& frame_;
    ui::MSFlexGrid& grid_;
    ui::CommandButton& add_;
    ui::CommandButton& edit_;
    ui::CommandButton& remove_;
    std::string customer_;
    bool customerJustSet_ = false;
    bool enabled_ = false;
    ui::Color rowColor_ = ui::rgb(232, 232, 232);
    std::string selectedCode_;
    // The row painted as selected, with the colours it had before.
    int paintedRow_ = 0;
    ui::Color paintedBack_ = 0, paintedFore_ = 0;
    bool painting_ = false;
    std::vector<runtime::Connection> connections_;
};

// Registers common::form::ContactEntryClassId ("QMOutlookContactEntry.QMOUTLContEntry") in runtime::registry().
void registerContactEntryClass();

}  // namespace contentryctl
