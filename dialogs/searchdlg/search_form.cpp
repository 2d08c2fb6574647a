/*
 * Builds the search window's controls and wires their events to the shared search state. When the
 * window opens, it fills the field and operator lists and runs a first search. search rebuilds the
 * grid's headers and widths, asks searchQuery for a statement and fills rows from a snapshot.
 * Clicks and cursor moves only repaint rows and record the identifier. Double-click or Enter
 * writes the row to the shared state and unloads, and closing then keeps or clears the choice by
 * closingMode_. The loading_ and painting_ flags silence the handlers that the code's own list and
 * cursor changes would fire.
 */
#include "dialogs/searchdlg/search_form.h"

#include "common/harmless_failures.h"
#include "common/join_lines.h"
#include "common/screen_texts.h"
#include "dialogs/searchdlg/search_query.h"
#include "dialogs/searchdlg/search_state.h"
#include "dialogs/searchdlg/search_types.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/colors.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"


namespace searchdlg {

using common::endQuietly;
using common::passHarmless;

namespace {

// Each search resets the grid to this many rows, and fillRows adds rows past it. Twelve results
// give 13 rows.
constexpr int ShownRows = 9;   // the header and 8 rows, however few the results

// Every query goes through the shared state's database. Without one, this raises instead of
// dereferencing null.
dao::Database& database() {
    if (!searchState().database) runtime::raise(runtime::err::ObjectNotSet);
    return *searchState().database;
}

}  // namespace

SearchFrm::SearchFrm()
    : ui::Form("SearchFrm"),
      fields_(addAt<ui::ComboBox>("Type__Com", 1560, 210, 2535, 315)),
      operators_(addAt<ui::ComboBox>("Oper__Com", 4200, 210, 1455, 315)),
      text_(addAt<ui::TextBox>("Srch__Txt", 5760, 240, 2175, 285)),
      grid_(addAt<ui::MSFlexGrid>("Sear__Grd", 120, 720, 7815, 2310)),
      sorted_(addAt<ui::CheckBox>("Sort__Chk", 120, 3120, 3855, 255)) {
    move(0, 0, 7992, 3480);
    setCaption("Search");
    addAt<ui::Label>("Scrn__Lbl", 120, 240, 1215, 255).setTag("2");
    fields_.setStyle(ui::vbComboDropdownList);
    operators_.setStyle(ui::vbComboDropdownList);
    sorted_.setTag("3");
    // With no fixed column, row painting and selection can start at column 0, the identifier
    // column.
    grid_.setFixedCols(0);

    connections_.push_back(onLoad.connect([this] { opening(); }));
    // The cancel flag passed to the unload handler is ignored, so closing never stops the unload.
    connections_.push_back(onUnload.connect([this](int&) { closing(); }));
    connections_.push_back(fields_.onClick.connect([this] { fieldChosen(); }));
    connections_.push_back(sorted_.onClick.connect([this] { search(); }));
    connections_.push_back(text_.onKeyPress.connect([this](int& key) {
        if (key == ui::vbKeyReturn) search();
    }));
    // Leaving the text box re-reads the field list's current text and searches again, unless the
    // lists are being filled.
    connections_.push_back(text_.onLostFocus.connect([this] {
        searchState().searchField.clear();
        fieldChosen();
    }));
    // mouseRow is the row under the pointer, so a click on the header gives row 0.
    connections_.push_back(grid_.onClick.connect([this] { clickRow(grid_.mouseRow()); }));
    connections_.push_back(grid_.onDblClick.connect([this] { chooseRow(grid_.mouseRow()); }));
    connections_.push_back(grid_.onRowColChange.connect([this] { cursorMoved(); }));
    connections_.push_back(grid_.onKeyPress.connect([this](int& key) {
        // Enter chooses the cursor row, not the row under the pointer. Escape unloads with
        // closingMode_ still empty, so closing treats it as a cancel.
        if (key == ui::vbKeyReturn) chooseRow(grid_.row());
        else if (key == ui::vbKeyEscape) unload();
    }));
}

SearchFrm::~SearchFrm() = default;

// The type text is trimmed, so a padded "Contact" still counts.
bool SearchFrm::forContacts() const { return runtime::trim(searchState().typeText) == "Contact"; }

void SearchFrm::opening() {
    endQuietly([this] {
        auto& state = searchState();
        // If localisation fails, the window still opens with its built-in texts.
        passHarmless([this] { common::localiseWindow(*this); });
        if (state.typeText == "Account") setCaption(caption() + " Accounts");
        else if (state.typeText == "Contact") setCaption(caption() + " Contacts");
        // While loading_ is set, any click event raised by fillFieldList's index changes does not
        // search before the operator list and text exist.
        loading_ = true;
        passHarmless([this] { fillFieldList(); });
        loading_ = false;
        // An empty text becomes "*", which searchQuery treats as no filter.
        if (state.searchText.empty()) {
            state.searchText = "*";
            text_.setText("*");
        }
        // This branch runs only while no Load has stored a valid operator. "Like" is only stored
        // here, and fillOperatorList then shows it.
        if (state.operatorText.empty()) {
            // The third entry of the field list, as the system has it; choosing it searches.
            passHarmless([this] { fields_.setListIndex(2); });
            state.operatorText = "Like";
        }
        passHarmless([this] { fillOperatorList(); });
        text_.setText(runtime::trim(state.searchText));
        // This search runs even when the field choice above has already searched once.
        search();
    });
}

void SearchFrm::fillFieldList() {
    fields_.clear();
    // The snapshot stays in fieldRows_ until closing closes it.
    fieldRows_ = database().CreateSnapshot(fieldListQuery(searchState().typeText));
    // With no offered fields, the list stays empty and no index is set.
    if (fieldRows_->Eof()) return;
    for (; !fieldRows_->Eof(); fieldRows_->MoveNext()) fields_.addItem(runtime::textOrEmpty((*fieldRows_)["FieldName"].Value()));
    const std::string& field = searchState().searchField;
    // An empty field selects index 0. Otherwise the last matching item is selected, and no match
    // sets no index. After a search the stored field may be bracketed, as in "[E-Mail]", and then
    // matches no item.
    for (int i = 0; i < fields_.listCount(); ++i) {
        if (field.empty()) fields_.setListIndex(0);
        else if (fields_.list(i) == field) fields_.setListIndex(i);
    }
}

void SearchFrm::fillOperatorList() {
    operators_.clear();
    for (const char* text : OperatorTexts) operators_.addItem(text);
    for (int i = 0; i < operators_.listCount(); ++i) {
        if (operators_.list(i) == searchState().operatorText) {
            operators_.setListIndex(i);
            return;
        }
    }
    // No match falls back to index 2, which is "Equal" in OperatorTexts.
    operators_.setListIndex(2);
}

void SearchFrm::fieldChosen() {
    // This ignores the click events that filling the list raises.
    if (loading_) return;
    searchState().searchField = fields_.text();
    search();
}

void SearchFrm::search() {
    endQuietly([this] {
        auto& state = searchState();
        // The headers are built from the stored field before it is rewritten. Choosing "Email"
        // shows "Email", and the next search shows "[E-Mail]".
        runtime::skipErrors([this] { prepareGrid(); });
        // The rewritten name is stored back. rewrittenField leaves a bracketed name unchanged, so
        // repeated searches keep it.
        state.searchField = rewrittenField(state.searchField);
        const std::string& field = state.searchField;
        runtime::skipErrors([&] {
            grid_.setRowHeight(0, 300);
            // Identifier and entry identifier get zero width, which hides them, but clickRow and
            // chooseRow still read their text.
            grid_.setColWidth(0, 0);
            grid_.setColWidth(1, 0);
            // For accounts, columns 2 to 5 get 2566 each when searching by Account and 1925
            // otherwise. For contacts searched by Contact, column 4 is hidden because it would
            // repeat the name.
            if (!forContacts()) {
                for (int col = 2; col <= 5; ++col) grid_.setColWidth(col, field == "Account" ? 2566 : 1925);
            } else if (field == "Contact") {
                for (int col : {2, 3, 5, 6}) grid_.setColWidth(col, 1925);
                grid_.setColWidth(4, 0);
            } else {
                grid_.setColWidth(2, 1557);
                for (int col = 3; col <= 5; ++col) grid_.setColWidth(col, 1537);
                grid_.setColWidth(6, 1538);
            }
        });
        // The typed text is used as it stands, untrimmed, while the type text is trimmed.
        const auto query = searchQuery({.typeText = runtime::trim(state.typeText),
                                        .field = field,
                                        .text = text_.text(),
                                        .accountRestriction = state.accountRestriction,
                                        .sorted = sorted_.value() == ui::vbChecked});
        // If the type text is neither kind, the grid stays cleared and the earlier snapshot stays
        // open.
        if (!query) return;
        lastQuery_ = *query;
        passHarmless([this] {
            // The previous result snapshot is closed before it is replaced. A failure to close it
            // is ignored.
            if (resultRows_) runtime::skipErrors([this] { resultRows_->Close(); });
            resultRows_ = database().CreateSnapshot(lastQuery_);
            if (!resultRows_->Eof()) fillRows(*resultRows_);
        });
        passHarmless([this] {
            // painting_ keeps the cursor handler quiet during setRow. clickRow(1) then records row
            // 1's identifier, which may be empty, and highlights that row if it has one.
            painting_ = true;
            runtime::skipErrors([this] { grid_.setRow(1); });
            painting_ = false;
            clickRow(1);
        });
    });
}

// The header row is rewritten on every search, with the search field's name in column 4 for
// contacts and column 3 for accounts.
void SearchFrm::prepareGrid() {
    const bool contacts = forContacts();
    // This is kept so that shownRecords reads the columns the grid was built for, even if typeText
    // changes later.
    showsContacts_ = contacts;
    grid_.setCols(contacts ? 7 : 6);
    // Resetting to ShownRows drops extra rows left by an earlier, longer result.
    grid_.setRows(ShownRows);
    for (int row = 1; row < grid_.rows(); ++row) {
        for (int col = 0; col < grid_.cols(); ++col) grid_.setTextMatrix(row, col, "");
    }
    const std::string field = searchState().searchField;
    const std::vector<std::string> headers =
        contacts ? std::vector<std::string>{"Contact ID", "Entry ID", "First Name", "Last Name", field, "Telephone", "Address"}
                 : std::vector<std::string>{"Account ID", "Entry ID", "Account Name", field, "Telephone", "Address"};
    for (int col = 0; col < static_cast<int>(headers.size()); ++col) grid_.setTextMatrix(0, col, headers[col]);
}

void SearchFrm::fillRows(dao::Recordset& rows) {
    const bool contacts = forContacts();
    const bool byName = searchState().searchField == (contacts ? "Contact" : "Account");
    const int valueCol = contacts ? 4 : 3;
    // Indices follow searchQuery's select order. For accounts: id 0, name 1, entry 2, address 3,
    // telephones 4 and 5, search column 6. For contacts: id 0, first 1, last 2, entry 3,
    // telephones 4 and 5, address 6, search column 7.
    auto field = [&](int index) { return rows.Fields()[index].Value(); };
    for (int row = 1; !rows.Eof(); ++row, rows.MoveNext()) {
        // Past the initial rows, the grid grows one row per result.
        if (grid_.rows() <= row) grid_.setRows(grid_.rows() + 1);
        const int first = contacts ? 3 : 2;   // the entry identifier's field
        // A failure within one row leaves that row partly filled, and the remaining rows are still
        // filled.
        passHarmless([&] {
            grid_.setTextMatrix(row, 0, runtime::textOrEmpty(field(0)));
            grid_.setTextMatrix(row, 1, runtime::textOrEmpty(field(first)));
            grid_.setTextMatrix(row, 2, runtime::textOrEmpty(field(1)));
            if (contacts) grid_.setTextMatrix(row, 3, runtime::textOrEmpty(field(2)));
            // The search field's value goes through joinAddressLines as well, so multi-line values
            // show on one line.
            grid_.setTextMatrix(row, valueCol, common::joinAddressLines(field(contacts ? 7 : 6)));
            // When searching by name, the value column is hidden because it repeats the name.
            if (byName) grid_.setColWidth(valueCol, 0);
            // The two telephone numbers are joined with no separator, so "555-1" and "555-2" show
            // as "555-1555-2".
            grid_.setTextMatrix(row, valueCol + 1, runtime::textOrEmpty(field(4)) + runtime::textOrEmpty(field(5)));
            grid_.setTextMatrix(row, valueCol + 2, common::joinAddressLines(field(contacts ? 6 : 3)));
        });
    }
}

// Selects the row from firstCol to the last column and colours it with repeat fill. It then
// restores single-cell fill and the previous cursor position. painting_ stops cursorMoved from
// reacting to these moves.
void SearchFrm::paintRow(int row, int firstCol, ui::Color back, ui::Color fore) {
    painting_ = true;
    const int keptRow = grid_.row();
    const int keptCol = grid_.col();
    runtime::skipErrors([&] {
        grid_.setRow(row);
        grid_.setCol(firstCol);
        grid_.setRowSel(row);
        grid_.setColSel(grid_.cols() - 1);
        grid_.setFillStyle(ui::flexFillRepeat);
        grid_.setCellBackColor(back);
        grid_.setCellForeColor(fore);
    });
    runtime::skipErrors([&] {
        grid_.setFillStyle(ui::flexFillSingle);
        grid_.setRow(keptRow);
        grid_.setCol(keptCol);
    });
    painting_ = false;
}

void SearchFrm::clickRow(int row) {
    std::string identifier;
    // A failed read leaves the identifier empty. It is stored even when empty, so a click on an
    // empty row clears the shared identifier.
    runtime::skipErrors([&] { identifier = grid_.textMatrix(row, 0); });
    searchState().identifier = identifier;
    // The earlier highlight is always removed. A header or empty row then leaves no row
    // highlighted, though highlightedRow_ keeps the old value.
    paintRow(highlightedRow_, 0, ui::vbWindowBackground, ui::vbWindowText);
    if (identifier.empty() || row < grid_.fixedRows()) return;
    paintRow(row, 0, ui::vbHighlight, ui::vbHighlightText);
    highlightedRow_ = row;
}

void SearchFrm::chooseRow(int row) {
    endQuietly([&] {
        paintRow(highlightedRow_, 0, ui::vbWindowBackground, ui::vbWindowText);
        // A header row neither chooses nor closes the window.
        if (row < grid_.fixedRows()) return;
        auto& state = searchState();
        closingMode_ = "DblClick";
        state.identifier = grid_.textMatrix(row, 0);
        // An empty row still closes the window as a choice. The name is cleared, and the entry
        // identifier from an earlier choice is kept.
        if (state.identifier.empty()) {
            state.name.clear();
        } else {
            paintRow(row, 0, ui::vbHighlight, ui::vbHighlightText);
            state.entryId = grid_.textMatrix(row, 1);
            state.name = grid_.textMatrix(row, 2);
            // A contact's name is its first and last names joined by a space.
            if (forContacts()) state.name += " " + grid_.textMatrix(row, 3);
        }
        unload();
    });
}

void SearchFrm::cursorMoved() {
    if (painting_) return;
    const int row = grid_.row();
    const int col = grid_.col();
    // A column change, or a move within the same row, only records the position. Only a vertical
    // move in the same column repaints.
    if (col != cursorCol_ || row == cursorRow_) {
        cursorCol_ = col;
        cursorRow_ = row;
        return;
    }
    cursorRow_ = row;
    std::string identifier;
    runtime::skipErrors([&] { identifier = grid_.textMatrix(row, 0); });
    // A header or empty row is reset to colour 0, and paintedRow_ keeps its value.
    if (row < grid_.fixedRows() || identifier.empty()) return paintRow(row, 1, 0, 0);
    // Rows are painted from column 1, so column 0 keeps clickRow's colouring. With the cursor at
    // row 2, column 2, moving to row 1 paints row 1; moving back to row 2 paints row 2 and returns
    // row 1 to colour 0.
    paintRow(row, 1, ui::vbHighlight, ui::vbHighlightText);
    if (paintedRow_ != 0 && paintedRow_ != row) paintRow(paintedRow_, 1, 0, 0);
    paintedRow_ = row;
}

void SearchFrm::closing() {
    auto& state = searchState();
    if (closingMode_ == "DblClick") {
        state.closingMode = "DblClick";
    } else {
        // A cancel clears the identifier and name but keeps entryId.
        state.identifier.clear();
        state.name.clear();
        state.closingMode.clear();
    }
    for (dao::RecordsetPtr* rows : {&fieldRows_, &resultRows_}) {
        // Both snapshots are closed, ignoring failures, and released, so the database holds none
        // once the window has gone.
        if (*rows) runtime::skipErrors([&] { (*rows)->Close(); });
        rows->reset();
    }
}

std::vector<ShownRecord> SearchFrm::shownRecords() const {
    const bool contacts = showsContacts_;
    std::vector<ShownRecord> records;
    // Rows with an empty identifier, such as padding rows, are skipped.
    for (int row = grid_.fixedRows(); row < grid_.rows(); ++row) {
        std::string identifier = grid_.textMatrix(row, 0);
        if (identifier.empty()) continue;
        records.push_back({.row = row,
                           .identifier = std::move(identifier),
                           .name = contacts ? grid_.textMatrix(row, 2) + " " + grid_.textMatrix(row, 3)
                                            : grid_.textMatrix(row, 2),
                           .value = grid_.textMatrix(row, contacts ? 4 : 3)});
    }
    return records;
}

}  // namespace searchdlg
