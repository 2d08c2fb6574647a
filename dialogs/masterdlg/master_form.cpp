/*
 * Shows one QMControl list, chosen by its Type, in a two-column grid: the narrow column 0 holds
 * each row's code and column 1 its value. The user can add or rename entries. The form switches
 * between two states that share the same buttons. In list state the grid, New and Edit show, and
 * Close unloads the form. In edit state, set by startEditing, the description box and OK show and
 * Close becomes Cancel. closeMode_ records the current state, while code_ and currentDescription_
 * carry the chosen row from selectRow into startEditing and save.
 */
#include "dialogs/masterdlg/master_form.h"

#include "common/code_generator.h"
#include "common/harmless_failures.h"
#include "common/screen_texts.h"
#include "db/sql_text.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

namespace masterdlg {

namespace {

// The test for a blank description expects exactly this text.
constexpr const char* DescriptionMandatory = "Entry of Description is mandatory";

// Supplies both the window caption and the grid header. Any other list name gives an empty string,
// so both stay blank.
std::string titleOf(const std::string& list) {
    if (list == "Status") return "Activity Status";
    if (list == "Appointment") return "Type of Appointment";
    if (list == "Currency") return "Currency type";
    if (list == "Expense") return "Expense type";
    return {};
}

// The key-press handler sets these keys to 0. In the tests, typing U'S"D|X leaves USDX.
bool refusedInDescriptions(int key) { return key == '|' || key == '\'' || key == '"'; }

}  // namespace

// Places every control at a fixed position and wires each event. The grid, buttons, label and box
// are held as the references that addAt returns.
FrmQMMaster::FrmQMMaster(std::string listName, dao::DatabasePtr database)
    : ui::Form("FrmQMMaster"),
      list_(std::move(listName)),
      database_(std::move(database)),
      grid_(addAt<ui::MSFlexGrid>("Mast__Grd", 120, 120, 4212, 2360)),
      new_(addAt<ui::CommandButton>("Newc__Cmd", 4560, 120, 975, 375)),
      edit_(addAt<ui::CommandButton>("Edit__Cmd", 4560, 600, 975, 375)),
      okay_(addAt<ui::CommandButton>("Okay__Cmd", 4560, 1640, 975, 375)),
      close_(addAt<ui::CommandButton>("Clos__Cmd", 4560, 2120, 975, 375)),
      label_(addAt<ui::Label>("Label1", 120, 600, 855, 255)),
      description_(addAt<ui::TextBox>("Desc__Txt", 1080, 585, 3255, 285)) {
    move(0, 0, 5760, 3165);
    new_.setCaption("&New");
    new_.setTag("32");
    edit_.setCaption("&Edit");
    edit_.setTag("33");
    okay_.setCaption("&OK");
    okay_.setTag("13");
    close_.setCaption("&Close");
    label_.setCaption("Description");
    label_.setTag("37");
    description_.setMaxLength(100);
    // These two zero-width lines stand at 4455 and 4440, between the grid's right edge (120 + 4212
    // = 4332) and the buttons at 4560.
    addAt<ui::Line>("Scrn__Lin", 4455, 0, 0, 2760);
    addAt<ui::Line>("Scrn__Lin2", 4440, 0, 0, 2760);
    grid_.setTabIndex(0);

    connections_.push_back(onLoad.connect([this] { opening(); }));
    // Any error raised while closing the snapshot is skipped, so the unload goes on.
    connections_.push_back(onUnload.connect([this](int&) { runtime::skipErrors([this] { rows_->Close(); }); }));
    connections_.push_back(grid_.onClick.connect([this] { selectRow(grid_.row()); }));
    // Enter works like a click on the row under the cursor. If that row has a code, it then opens
    // for editing as the Edit button would. Other keys pass through unchanged.
    connections_.push_back(grid_.onKeyPress.connect([this](int& key) {
        if (key != ui::vbKeyReturn) return;
        selectRow(grid_.row());
        edit_.setDefault(true);
        if (edit_.enabled()) startEditing(false);
    }));
    connections_.push_back(new_.onClick.connect([this] { startEditing(true); }));
    connections_.push_back(edit_.onClick.connect([this] { startEditing(false); }));
    connections_.push_back(okay_.onClick.connect([this] { save(); }));
    connections_.push_back(close_.onClick.connect([this] { closeOrCancel(); }));
    connections_.push_back(description_.onKeyPress.connect([](int& key) {
        if (refusedInDescriptions(key)) key = 0;
    }));
}

FrmQMMaster::~FrmQMMaster() = default;

// Raises ObjectNotSet instead of dereferencing, so fill and save fail through the runtime's error
// path when no database was handed in.
dao::Database& FrmQMMaster::database() const {
    if (!database_) runtime::raise(runtime::err::ObjectNotSet);
    return *database_;
}

void FrmQMMaster::opening() {
    common::endQuietly([this] {
        runtime::skipErrors([this] { common::localiseWindow(*this); });
        edit_.setEnabled(false);
        okay_.setVisible(false);
        label_.setVisible(false);
        description_.setVisible(false);
        closeMode_ = "Close";
        setCaption(titleOf(list_));
        grid_.setCols(2);
        grid_.setRows(1);
        grid_.setTextMatrix(0, 1, titleOf(list_));
        grid_.setRow(0);
        grid_.setCol(1);
        grid_.setCellAlignment(ui::flexAlignCenterCenter);
        grid_.setRowHeight(0, 290);
        // Column 0 is one unit wide, which keeps the codes out of sight while selectRow still
        // reads them.
        grid_.setColWidth(0, 1);
        grid_.setColWidth(1, 3940);
        fill();
        // Escape triggers this button, so in list state it closes the form.
        close_.setCancel(true);
        // With an empty list the grid has only the header row, and selectRow ignores row 1.
        common::passHarmless([this] { selectRow(1); });
    });
}

// Reloads from a new snapshot ordered by Value, after closing the previous one. The grid only
// grows here: a row is added once the record count passes the grid's rows, and none is removed.
void FrmQMMaster::fill() {
    common::endQuietly([this] {
        runtime::skipErrors([this] {
            if (rows_) rows_->Close();
        });
        rows_ = database().CreateSnapshot("Select * from QMControl where Type = " + db::sqlText(list_) +
                                          " Order by Value");
        // Row 0 is the header, so records start at row 1.
        int row = 1;
        for (; !rows_->Eof(); rows_->MoveNext(), ++row) {
            common::passHarmless([&] {
                if (grid_.rows() <= row) grid_.setRows(row + 1);
                grid_.setTextMatrix(row, 0, runtime::textOrEmpty((*rows_)["CODE"].Value()));
                grid_.setTextMatrix(row, 1, runtime::textOrEmpty((*rows_)["Value"].Value()));
            });
        }
        // With 11 or more entries (rows() of 12 or more) the column becomes 4240. With 9 or 10
        // entries (rows() of 10 or 11) it becomes 4130. Fewer entries keep the 3940 set by
        // opening.
        if (grid_.rows() - 1 > 10) grid_.setColWidth(1, 4240);
        else if (grid_.rows() >= 10) grid_.setColWidth(1, 4130);
        common::passHarmless([this] { selectRow(1); });
    });
}

// The header row 0 and rows past the end are ignored. Edit is enabled only for a non-blank code. A
// blank code leaves currentDescription_ as it was.
void FrmQMMaster::selectRow(int row) {
    common::endQuietly([&] {
        if (row <= 0 || row >= grid_.rows()) return;
        code_ = runtime::trim(grid_.textMatrix(row, 0));
        if (code_.empty()) {
            new_.setDefault(true);
            edit_.setEnabled(false);
        } else {
            currentDescription_ = grid_.textMatrix(row, 1);
            edit_.setEnabled(true);
            edit_.setDefault(false);
        }
        grid_.setRow(row);
        grid_.setCol(0);
        grid_.setColSel(1);
    });
}

// For New (fresh) the code is cleared, so save inserts a row. For Edit the box starts with the
// trimmed description of the last selected row.
void FrmQMMaster::startEditing(bool fresh) {
    common::endQuietly([&] {
        if (fresh) {
            code_.clear();
            currentDescription_.clear();
        }
        editMode_ = fresh ? "New" : "Edit";
        grid_.setVisible(false);
        close_.setCaption("&Cancel");
        closeMode_ = "Cancel";
        close_.setCancel(true);
        new_.setVisible(false);
        edit_.setVisible(false);
        okay_.setVisible(true);
        okay_.setDefault(true);
        label_.setVisible(true);
        description_.setVisible(true);
        description_.setText(fresh ? std::string() : runtime::trim(currentDescription_));
        description_.setFocus();
    });
}

void FrmQMMaster::save() {
    common::endQuietly([this] {
        ui::desktop().setMousePointer(ui::vbHourglass);
        const std::string text = runtime::trim(description_.text());
        // A blank or all-space description is refused. The message shows, focus returns to the
        // box, and the form stays in edit state.
        if (text.empty()) {
            ui::msgBox(DescriptionMandatory, ui::vbInformation, "Quillmark");
            runtime::skipErrors([this] { description_.setFocus(); });
            ui::desktop().setMousePointer(ui::vbDefault);
            return;
        }
        // A harmless failure while writing is passed over, and the grid is refilled either way.
        common::passHarmless([&] {
            // Compared without the space the statement once carried after the list's name.
            auto row = database().CreateDynaset("Select * from QMControl where Type = " + db::sqlText(list_) +
                                                " and Code = " + db::sqlText(code_));
            // An empty code_ (New), or a code with no match, adds a row with a code from
            // newUniqueCode. Otherwise the matched row is edited and keeps its code.
            if (row->Eof() || code_.empty()) {
                row->AddNew();
                (*row)["Code"] = common::newUniqueCode(&database());
            } else {
                row->Edit();
            }
            (*row)["Type"] = runtime::trim(list_);
            (*row)["Value"] = text;
            row->Update();
            row->Close();
        });
        // fill's own selectRow(1) may set code_ again, but Edit is disabled just after. The user
        // must click a row before editing again.
        code_.clear();
        currentDescription_.clear();
        fill();
        backToList();
        edit_.setEnabled(false);
        new_.setDefault(true);
        runtime::skipErrors([this] { new_.setFocus(); });
        ui::desktop().setMousePointer(ui::vbDefault);
    });
}

// Shared by save and Cancel, so both leave the buttons and closeMode_ in the same list state.
void FrmQMMaster::backToList() {
    grid_.setVisible(true);
    new_.setVisible(true);
    edit_.setVisible(true);
    okay_.setVisible(false);
    label_.setVisible(false);
    description_.setVisible(false);
    close_.setCaption("&Close");
    closeMode_ = "Close";
    close_.setCancel(true);
}

// In list state the button unloads the form. In edit state it cancels: nothing is written, the
// selection is cleared and Edit stays disabled until a row is chosen.
void FrmQMMaster::closeOrCancel() {
    if (closeMode_ == "Close") {
        unload();
        return;
    }
    edit_.setEnabled(false);
    code_.clear();
    currentDescription_.clear();
    backToList();
    new_.setDefault(true);
    runtime::skipErrors([this] { new_.setFocus(); });
}

}  // namespace masterdlg
