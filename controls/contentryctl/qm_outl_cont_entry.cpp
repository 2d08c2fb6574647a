/*
 * Shows an account's synchronised QMCONTACT rows in a flex grid and lets the user add, edit or
 * detach these contacts through Outlook. The host sets Customer, the database (accepted only after
 * IsDBPassed is true) and the Outlook objects through the member table, then calls Display, which
 * fills the grid and enables the buttons. Each selection change runs selectionStep, which
 * highlights the row and keeps selectedCode_, the contact id taken from the hidden column 0. Edit
 * and remove use that code to find the Outlook contact by its "Contact Code" property. Each action
 * first writes the marker file CallContact.txt on the data drive.
 */
#include "controls/contentryctl/qm_outl_cont_entry.h"

#include "common/directories.h"
#include "common/fit_width.h"
#include "common/form_names.h"
#include "common/join_lines.h"
#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace contentryctl {

using runtime::skipErrors;
using runtime::Variant;

namespace {

constexpr int GridColumns = 6;
// The grid starts with this many rows, header included. fill adds rows when there are more
// contacts.
constexpr int GridRows = 60;
constexpr int RowHeight = 225;
// Column 0 holds the contact id and then the account id, each fitted to this width. The first
// KeyWidth characters therefore give the contact id.
constexpr int KeyWidth = 10;
constexpr const char* SelectAContact = "Select a contact";
constexpr const char* RemoveQuestion = "Are you sure you want to remove this contact.";
// Column 0 has no header and is kept at width 0, which hides the key from the user.
constexpr const char* Headers[] = {"", "First Name", "Last Name", "Business Address", "Home Address", "Home Phone"};

// Shows the hourglass for the lifetime of the scope and restores the default pointer however the
// scope ends.
struct Hourglass {
    Hourglass() { ui::desktop().setMousePointer(ui::vbHourglass); }
    ~Hourglass() { ui::desktop().setMousePointer(ui::vbDefault); }
};

std::string text(dao::Recordset& rows, const char* field) { return runtime::textOrEmpty(rows[field].Value()); }

}  // namespace

// Builds the grid: header row, row heights, alternating back colours, and the cursor on cell (1,
// 1). Every handler runs inside skipErrors, so no error escapes an event.
QMOUTLContEntry::QMOUTLContEntry()
    : ui::UserControl("QMOUTLContEntry"),
      frame_(add<ui::Frame>("Cont__Frm")),
      grid_(add<ui::MSFlexGrid>("conp__spd")),
      add_(add<ui::CommandButton>("Add__cmd")),
      edit_(add<ui::CommandButton>("edit__cmd")),
      remove_(add<ui::CommandButton>("Dele__cmd")) {
    grid_.setContainer(&frame_);
    add_.setCaption("&Add");
    edit_.setCaption("&Edit");
    remove_.setCaption("&Remove");
    grid_.setCols(GridColumns);
    grid_.setRows(GridRows);
    for (int col = 0; col < GridColumns; ++col) grid_.setTextMatrix(0, col, Headers[col]);
    for (int row = 0; row < GridRows; ++row) grid_.setRowHeight(row, RowHeight);
    grid_.setColWidth(0, 0);
    for (int row = 1; row < GridRows; ++row) {
        for (int col = 0; col < GridColumns; ++col) {
            grid_.setRow(row);
            grid_.setCol(col);
            // Odd rows (1, 3, 5, ...) take rowColor_ and even rows take Spreadbackcolor, using the
            // values the members hold at this point.
            grid_.setCellBackColor(row % 2 == 1 ? rowColor_ : Spreadbackcolor);
        }
    }
    grid_.setRow(1);
    grid_.setCol(1);
    // A starting size of 9000 by 2400; resized then lays out the frame, grid and buttons inside
    // it.
    Control::move(0, 0, 9000, 2400);
    resized();
    auto guarded = [](const std::function<void()>& step) { return [step] { skipErrors(step); }; };
    connections_.push_back(onResize.connect(guarded([this] { resized(); })));
    connections_.push_back(grid_.onSelChange.connect(guarded([this] {
        // selectionStep moves the row and column itself to paint cells. painting_ stops the
        // selection changes it causes from running it again.
        if (!painting_) selectionStep();
    })));
    connections_.push_back(grid_.onDblClick.connect(guarded([this] { editContact(); })));
    // Enter reads the code straight from the current row before editing, so the row under the
    // cursor is the one opened.
    connections_.push_back(grid_.onKeyPress.connect([this](int& key) {
        if (key != ui::vbKeyReturn) return;
        skipErrors([this] {
            selectedCode_ = runtime::trim(grid_.textMatrix(grid_.row(), 0).substr(0, KeyWidth));
            editContact();
        });
    }));
    connections_.push_back(add_.onClick.connect(guarded([this] { addContact(); })));
    connections_.push_back(edit_.onClick.connect(guarded([this] { editContact(); })));
    connections_.push_back(remove_.onClick.connect(guarded([this] { removeContact(); })));
}

QMOUTLContEntry::~QMOUTLContEntry() = default;

// A blank or whitespace-only code becomes empty. The flag makes the next Display skip
// selectionStep once.
void QMOUTLContEntry::setCustomer(const std::string& code) {
    customer_ = runtime::trim(code).empty() ? std::string() : code;
    customerJustSet_ = true;
}

void QMOUTLContEntry::setIsDbPassed(bool passed) {
    database_.setIsDbPassed(passed);
    // When the host does not pass a database, the control loads its own and ignores any failure.
    if (!passed) skipErrors([this] { database_.load(); });
}

void QMOUTLContEntry::setDaoDatabase(dao::DatabasePtr database) {
    // The host's database is taken only while IsDBPassed is true, so the host must set IsDBPassed
    // before DAODatabase.
    if (!database_.isDbPassed()) return;
    database_.setDaoDatabase(std::move(database));
    skipErrors([this] { quill_.readConfiguration(); });
}

double QMOUTLContEntry::spreadWidth() const { return grid_.width(); }
double QMOUTLContEntry::spreadHeight() const { return grid_.height(); }

// The frame and the grid change together; the grid sits at (0, 0) inside the frame.
void QMOUTLContEntry::setSpreadWidth(double width) {
    frame_.move(frame_.left(), frame_.top(), width, frame_.height());
    grid_.move(0, 0, width, grid_.height());
}

void QMOUTLContEntry::setSpreadHeight(double height) {
    frame_.move(frame_.left(), frame_.top(), frame_.width(), height);
    grid_.move(0, 0, grid_.width(), height);
}

Variant QMOUTLContEntry::Display() {
    runtime::atBoundary(runtime::writeNoLine, [this] {
        // Any failure while filling, such as a missing database, is skipped, and the grid keeps
        // whatever it held.
        skipErrors([this] { fill(); });
        for (ui::CommandButton* button : {&add_, &edit_, &remove_}) button->setEnabled(enabled_);
        skipErrors([this] {
            grid_.setRow(1);
            if (!customerJustSet_) selectionStep();
        });
        // The skip applies to a single Display only.
        customerJustSet_ = false;
        columnWidths(0.195);
        toFirstCell();
    });
    return {};
}

// Columns 1 to 4 each get 20% of the grid width less 300, and column 5 gets the share in last. For
// a width of 8400, the unit is 8100, so columns 1 to 4 get 1620 each and column 5 gets 1579 at
// 0.195.
void QMOUTLContEntry::columnWidths(double last) {
    const double unit = grid_.width() - 300;
    for (int col = 1; col <= 4; ++col) grid_.setColWidth(col, static_cast<int>(0.2 * unit));
    grid_.setColWidth(5, static_cast<int>(last * unit));
}

void QMOUTLContEntry::toFirstCell() {
    skipErrors([this] {
        grid_.setRow(1);
        grid_.setCol(1);
    });
    skipErrors([this] { grid_.setFocus(); });
}

// Raises ObjectNotSet when there is no database. It blanks every row below the header, then writes
// one row per synchronised contact of customer_, starting at row 1. The grid grows one row at a
// time when it is full and never shrinks.
void QMOUTLContEntry::fill() {
    if (!quill_.database()) runtime::raise(runtime::err::ObjectNotSet);
    auto rows = quill_.database()->CreateDynaset("Select * from QMCONTACT where AccountId =" + db::sqlText(customer_) +
                                                 " and IsSynchronised = '1'");
    for (int row = 1; row < grid_.rows(); ++row) {
        for (int col = 0; col < GridColumns; ++col) grid_.setTextMatrix(row, col, "");
    }
    int row = 1;
    for (; !rows->Eof(); rows->MoveNext(), ++row) {
        if (row == grid_.rows()) grid_.setRows(row + 1);
        grid_.setTextMatrix(row, 0, common::fitToWidth(text(*rows, "ContactId"), KeyWidth) +
                                        common::fitToWidth(text(*rows, "AccountId"), KeyWidth));
        grid_.setTextMatrix(row, 1, text(*rows, "FirstName"));
        grid_.setTextMatrix(row, 2, text(*rows, "LastName"));
        grid_.setTextMatrix(row, 3, common::joinAddressLines((*rows)["BusinessAddress"].Value()));
        grid_.setTextMatrix(row, 4, common::joinAddressLines((*rows)["HomeAddress"].Value()));
        grid_.setTextMatrix(row, 5, text(*rows, "HomeTelephoneNumber"));
    }
    rows->Close();
    // Column 0 is set to width 0 again so the key stays hidden.
    grid_.setColWidth(0, 0);
}

// The row chosen is painted in the highlight colours; the one chosen before gets its own back.
void QMOUTLContEntry::selectionStep() {
    // On every exit, the early return included, this puts the cursor back on the cell it was on at
    // entry and clears painting_.
    struct Painting {
        bool& flag;
        int row, col;
        ui::MSFlexGrid& grid;
        ~Painting() {
            grid.setRow(row);
            grid.setCol(col);
            flag = false;
        }
    } painting{painting_, grid_.row(), grid_.col(), grid_};
    painting_ = true;
    const int current = painting.row;
    auto paint = [&](int row, ui::Color back, ui::Color fore) {
        for (int col = 1; col < GridColumns; ++col) {
            grid_.setRow(row);
            grid_.setCol(col);
            grid_.setCellBackColor(back);
            grid_.setCellForeColor(fore);
        }
    };
    // The row highlighted last time gets its saved colours back, but only if that row still
    // exists.
    if (paintedRow_ > 0 && paintedRow_ < grid_.rows()) paint(paintedRow_, paintedBack_, paintedFore_);
    paintedRow_ = 0;
    // Saves the current row's colours before painting it. Column 2 stands for the whole row, since
    // columns 1 to 5 of a row are painted alike.
    paintedBack_ = grid_.backColorAt(current, 2);
    paintedFore_ = grid_.foreColorAt(current, 2);
    const std::string key = grid_.textMatrix(current, 0);
    // A blank key means a row past the contacts. The selection is cleared and nothing is
    // highlighted, so paintedRow_ stays 0 and the next call restores nothing.
    if (runtime::trim(key).empty()) {
        selectedCode_.clear();
        return;
    }
    paint(current, Highlightbackcolor, Highlightforecolor);
    paintedRow_ = current;
    selectedCode_ = runtime::trim(key.substr(0, KeyWidth));
}

void QMOUTLContEntry::writeMarker() const {
    // Creates CallContact.txt on the data drive, or empties it if it exists; the path is mapped
    // through hostPath.
    std::ofstream(common::hostPath(quill_.dataDrive() + "\\CallContact.txt"), std::ios::trunc);
}

void QMOUTLContEntry::removeMarker() const {
    std::error_code ignored;
    // Removing a marker that is not there is not an error here; the error_code absorbs it.
    std::filesystem::remove(common::hostPath(quill_.dataDrive() + "\\CallContact.txt"), ignored);
}

// Filters the default Contacts folder on "Contact Code", doubling any quotes in the code. It
// returns the first match (Outlook items count from 1), or nullptr when nothing matches.
outlook::ItemPtr QMOUTLContEntry::contactItem(const std::string& code) const {
    const auto contacts = OutlookNameSpace->getDefaultFolder(outlook::DefaultFolder::Contacts)->items();
    const auto found = contacts->restrict("[Contact Code] = \"" + runtime::replaceAll(code, "\"", "\"\"") + "\"");
    return found->count() > 0 ? found->item(1) : nullptr;
}

// Opens a new, empty Outlook contact and keeps it in OutlookItemObject, so the host can reach it.
void QMOUTLContEntry::addContact() {
    Hourglass hourglass;
    skipErrors([this] { writeMarker(); });
    toFirstCell();
    skipErrors([this] {
        OutlookItemObject = OutlookObject->createItem(outlook::ItemType::Contact);
        outlook::display(OutlookItemObject);
    });
}

void QMOUTLContEntry::editContact() {
    // Without a selection, the user is told to choose a contact and nothing else happens.
    if (selectedCode_.empty()) {
        ui::msgBox(SelectAContact, ui::vbInformation, MessageCaption);
        skipErrors([this] { grid_.setFocus(); });
        return;
    }
    Hourglass hourglass;
    skipErrors([this] { writeMarker(); });
    toFirstCell();
    skipErrors([this] {
        // When no Outlook contact carries the code, nothing is shown, and the marker written above
        // stays.
        if (auto item = contactItem(selectedCode_)) {
            OutlookItemObject = item;
            outlook::display(item);
        }
    });
}

void QMOUTLContEntry::removeContact() {
    if (selectedCode_.empty()) {
        ui::msgBox(SelectAContact, ui::vbInformation, MessageCaption);
        skipErrors([this] { grid_.setFocus(); });
        return;
    }
    // Answering No leaves everything unchanged.
    if (ui::msgBox(RemoveQuestion, ui::vbQuestion | ui::vbYesNo, MessageCaption) == ui::vbNo) return;
    // Copied because toFirstCell moves the grid to row 1, which can run selectionStep and replace
    // selectedCode_.
    const std::string code = selectedCode_;
    toFirstCell();
    Hourglass hourglass;
    // Detaches the Outlook contact by clearing its account code, account name and company, then
    // saving. The marker is removed only after a successful save, so a failure on the way leaves
    // it in place.
    skipErrors([&] {
        auto item = contactItem(code);
        if (!item) return;
        writeMarker();
        item->userProperties()->add("Account Code")->setValue(std::string());
        item->userProperties()->add("Account Name")->setValue(std::string());
        item->set("CompanyName", std::string());
        item->save();
        removeMarker();
    });
    // The database side runs even when the Outlook side failed: it blanks AccountId and Account of
    // the contact's row.
    skipErrors([&] {
        auto row = quill_.database()->CreateDynaset("Select AccountId,Account from QMCONTACT where ContactId=" +
                                                    db::sqlText(code));
        if (!row->Eof()) {
            row->Edit();
            (*row)["AccountId"] = std::string();
            (*row)["Account"] = std::string();
            row->Update();
        }
        row->Close();
    });
    // Blanks the current row, which is row 1 after toFirstCell, before Display refills the grid.
    skipErrors([this] {
        for (int col = 0; col < GridColumns; ++col) grid_.setTextMatrix(grid_.row(), col, "");
    });
    Display();
}

void QMOUTLContEntry::resized() {
    // The control is kept at least 2000 by 700. The frame leaves 600 on the right for the buttons,
    // and the grid is at least 2000 wide.
    Control::move(left(), top(), std::max(width(), 2000.0), std::max(height(), 700.0));
    frame_.move(0, 0, width() - 600, height());
    grid_.move(0, 0, std::max(frame_.width() - 600, 2000.0), frame_.height());
    double top = 120;
    // Buttons are stacked 100 right of the grid, starting at 120 from the top and spaced 480
    // apart.
    for (ui::CommandButton* button : {&add_, &edit_, &remove_}) {
        button->move(grid_.left() + grid_.width() + 100, top, 975, 375);
        top += 480;
    }
    columnWidths(0.198);
}

Variant QMOUTLContEntry::UnloadForms() {
    // Unloads the component database and ignores any error.
    skipErrors([this] { database_.unload(); });
    return {};
}

const runtime::MemberTable& QMOUTLContEntry::memberTable() const {
    using Self = QMOUTLContEntry;
    // Built once and shared by every instance. Each Outlook property keeps the object only if it
    // is of the expected Outlook type; any other object leaves a null pointer. Colour properties
    // convert through toLong.
    static const runtime::MemberTable table =
        runtime::Members<Self>(UserControl::memberTable())
            .property("MessageCaption", &Self::MessageCaption,
                      [](Self& c, const Variant& v) { c.MessageCaption = runtime::textOrEmpty(v); })
            .property("OutlookObject", [](Self& c) { return runtime::ObjectPtr(c.OutlookObject); },
                      [](Self& c, const Variant& v) {
                          c.OutlookObject = std::dynamic_pointer_cast<outlook::Application>(v.asObject());
                      })
            .property("OutlookNameSpace", [](Self& c) { return runtime::ObjectPtr(c.OutlookNameSpace); },
                      [](Self& c, const Variant& v) {
                          c.OutlookNameSpace = std::dynamic_pointer_cast<outlook::Namespace>(v.asObject());
                      })
            .property("OutlookMapiFolder", [](Self& c) { return runtime::ObjectPtr(c.OutlookMapiFolder); },
                      [](Self& c, const Variant& v) {
                          c.OutlookMapiFolder = std::dynamic_pointer_cast<outlook::Folder>(v.asObject());
                      })
            .property("OutlookItemsObject", [](Self& c) { return runtime::ObjectPtr(c.OutlookItemsObject); },
                      [](Self& c, const Variant& v) {
                          c.OutlookItemsObject = std::dynamic_pointer_cast<outlook::Items>(v.asObject());
                      })
            .property("OutlookItemObject", [](Self& c) { return runtime::ObjectPtr(c.OutlookItemObject); },
                      [](Self& c, const Variant& v) {
                          c.OutlookItemObject = std::dynamic_pointer_cast<outlook::Item>(v.asObject());
                      })
            .property("SpreadWidth", &Self::spreadWidth, &Self::setSpreadWidth)
            .property("SpreadHeight", &Self::spreadHeight, &Self::setSpreadHeight)
            .property("Customer", [](Self& c) { return c.customer_; },
                      [](Self& c, const Variant& v) { c.setCustomer(runtime::textOrEmpty(v)); })
            .method("Display", &Self::Display)
            .method("UnloadForms", &Self::UnloadForms)
            .property("Spreadforecolor", &Self::Spreadforecolor, [](Self& c, const Variant& v) {
                c.Spreadforecolor = static_cast<ui::Color>(runtime::toLong(v));
            })
            .property("Spreadbackcolor", &Self::Spreadbackcolor, [](Self& c, const Variant& v) {
                c.Spreadbackcolor = static_cast<ui::Color>(runtime::toLong(v));
            })
            .property("Highlightforecolor", &Self::Highlightforecolor, [](Self& c, const Variant& v) {
                c.Highlightforecolor = static_cast<ui::Color>(runtime::toLong(v));
            })
            .property("Highlightbackcolor", &Self::Highlightbackcolor, [](Self& c, const Variant& v) {
                c.Highlightbackcolor = static_cast<ui::Color>(runtime::toLong(v));
            })
            .property("RowColor", [](Self& c) { return static_cast<std::int64_t>(c.rowColor_); },
                      [](Self& c, const Variant& v) { c.setRowColor(static_cast<ui::Color>(runtime::toLong(v))); })
            .property("IsDBPassed", &Self::isDbPassed, &Self::setIsDbPassed)
            .property("IsDirty", &Self::isDirty)
            .property("FieldName", &Self::FieldName, [](Self& c, const Variant& v) { c.FieldName = v; })
            .property("DAODatabase", [](Self& c) { return runtime::ObjectPtr(c.quill_.database()); },
                      &Self::setDaoDatabase)
            .property("Enabled", &Self::enabledButtons, &Self::setEnabledButtons);
    return table;
}

void registerContactEntryClass() {
    // Each creation by class id makes a new, separate control.
    runtime::registry().registerClass(common::form::ContactEntryClassId,
                                      [] { return std::make_shared<QMOUTLContEntry>(); });
}

}  // namespace contentryctl
