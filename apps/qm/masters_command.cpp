// qm masters: the master lists of statuses, appointment types, currencies and expense types,
// listed from the database; entries added and renamed in the master data window as a person does it.

#include "apps/qm/commands.h"
#include "apps/qm/directory_listing.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/terminal_answers.h"

#include "db/sql_text.h"
#include "dialogs/masterdlg/qm_master.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/terminal_user.h"
#include "platform/ui/text_box.h"
#include "platform/win/installation.h"

#include <iostream>
#include <memory>
#include <optional>
#include <set>

namespace qm {

namespace {

// These names feed the where clause of runList; typeOf maps a name to its type through
// masterdlg::listName.
constexpr const char* Lists[] = {"Status", "Appointment", "Currency", "Expense"};

// The request the masters command fills; add and rename are mutually exclusive, and LIST may be
// empty only when listing.
struct MastersRequest {
    std::string list;
    std::optional<std::string> add, rename;
    bool json = false;
    std::vector<std::string> answers;
};

// The person in the master data window: one entry added or renamed, then the window closed. Boxes
// go to the person at the terminal; the last one shown is kept, as a refused save leaves one.
class AtTheMasterWindow : public ui::User {
public:
    // The terminal person is held by reference and must outlive this actor; oldText is set for a
    // rename and empty for an add.
    AtTheMasterWindow(ui::User& person, std::optional<std::string> oldText, std::string text)
        : person_(person), oldText_(std::move(oldText)), text_(std::move(text)) {}

    // Keeps the prompt of every box before passing it on, so a refused save can be reported with
    // its message.
    int answer(const ui::MessageBox& box) override {
        lastBox_ = box.prompt;
        return person_.answer(box);
    }
    std::optional<std::string> chooseFile(const ui::FileRequest& request) override { return person_.chooseFile(request); }
    void seeProgress(const ui::Progress& progress) override { person_.seeProgress(progress); }
    void actIn(ui::Form& window) override {
        // Windows other than the master data window go to the person at the terminal unchanged.
        if (window.name() != "FrmQMMaster") return person_.actIn(window);
        auto& grid = window.get<ui::MSFlexGrid>("Mast__Grd");
        // Row 0 of the grid is the header; column 0 holds the code and column 1 the description,
        // both read trimmed.
        auto codes = [&] {
            std::set<std::string> shown;
            for (int row = 1; row < grid.rows(); ++row) shown.insert(runtime::trim(grid.textMatrix(row, 0)));
            return shown;
        };
        // The codes shown before any change, so that an added entry can later be told apart as the
        // one code not in this set.
        const auto before = codes();
        auto button = [&](const char* name) -> ui::CommandButton& { return window.get<ui::CommandButton>(name); };
        if (oldText_) {
            // Picks the first row whose description equals the old text exactly, case included,
            // once both are trimmed; later rows with the same description are left alone.
            for (int row = 1; row < grid.rows() && !found_; ++row) {
                if (runtime::trim(grid.textMatrix(row, 1)) == runtime::trim(*oldText_)) {
                    grid.clickCell(row, 1);
                    found_ = true;
                    code_ = runtime::trim(grid.textMatrix(row, 0));
                }
            }
            // With no match, the window is closed untouched and found stays false, which runChange
            // turns into "no entry".
            if (!found_) return (void)button("Clos__Cmd").click();
            button("Edit__Cmd").click();
        } else {
            button("Newc__Cmd").click();
        }
        auto& box = window.get<ui::TextBox>("Desc__Txt");
        // Selecting all and pressing Backspace empties the box first, so the new text replaces the
        // old one rather than being appended to it.
        box.selectAll();
        box.pressKey(ui::vbKeyBack);
        box.type(text_);
        button("Okay__Cmd").click();
        // A save that went through hides the description box; a refused one leaves it shown, with
        // its message already kept by answer.
        saved_ = !box.visible();
        if (!saved_) button("Clos__Cmd").click();
        // Only for an add: the code missing from the earlier snapshot is the new entry; if several
        // are new, the last row wins.
        for (int row = 1; row < grid.rows() && !oldText_; ++row) {
            const std::string code = runtime::trim(grid.textMatrix(row, 0));
            if (!before.contains(code)) {
                code_ = code;
                stored_ = runtime::trim(grid.textMatrix(row, 1));
            }
        }
        // For a rename, the description is read back from the row holding the code found, so the
        // report shows what the grid stores.
        if (oldText_) {
            for (int row = 1; row < grid.rows(); ++row) {
                if (runtime::trim(grid.textMatrix(row, 0)) == code_) stored_ = runtime::trim(grid.textMatrix(row, 1));
            }
        }
        button("Clos__Cmd").click();
    }

    bool found() const { return found_; }
    bool saved() const { return saved_; }
    const std::string& code() const { return code_; }
    const std::string& stored() const { return stored_; }
    const std::string& lastBox() const { return lastBox_; }

private:
    ui::User& person_;
    std::optional<std::string> oldText_;
    std::string text_;
    bool found_ = false, saved_ = false;
    std::string code_, stored_, lastBox_;
};

// Matches the list name against each type from Status to Expense; an unmatched name falls back to
// the Status type.
int typeOf(const std::string& list) {
    for (int type = masterdlg::QMStatus; type <= masterdlg::QMExpense; ++type) {
        if (masterdlg::listName(type) == list) return type;
    }
    return masterdlg::QMStatus;
}

void runChange(const MastersRequest& request, const GlobalOptions& options) {
    std::optional<std::string> oldText;
    std::string text = request.add.value_or("");
    // The rename splits at the first '=': "Old=New=X" renames "Old" to "New=X", and "=New" looks
    // for an empty description.
    if (request.rename) {
        const auto equals = request.rename->find('=');
        if (equals == std::string::npos) throw CLI::ValidationError("--rename", "give the entry as OLD=NEW");
        oldText = request.rename->substr(0, equals);
        text = request.rename->substr(equals + 1);
    }
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    ui::TerminalUser person(answeringOptions(request.answers, "TEXT=BUTTON"), ui::Terminal::standard());
    // The actor stands in for the person during the desktop scope; windows it does not handle
    // still reach the terminal through it.
    AtTheMasterWindow actor(person, oldText, text);
    ui::ScopedDesktop desktop(actor);
    masterdlg::registerMasterClass();
    // The master object is created only after its class is registered; its type property picks
    // which of the four lists the window shows.
    auto master = runtime::registry().createObject(masterdlg::MasterClassId);
    master->setProperty("QMType", typeOf(request.list));
    std::vector<runtime::Variant> none;
    // The actor's results are read only after Load and UnloadForms return.
    master->invoke("Load", none);
    master->invoke("UnloadForms", none);
    // The missing-entry check comes first because an unfound entry also leaves saved false and
    // would otherwise be reported as a failed save.
    if (oldText && !actor.found()) {
        throw UserError("the " + request.list + " list has no entry \"" + *oldText + "\"");
    }
    // The last message box shown is the reason given when the save failed; without one, a general
    // message is used.
    if (!actor.saved()) throw UserError(actor.lastBox().empty() ? "the entry was not saved" : actor.lastBox());
    if (oldText) {
        std::cout << "Renamed the " << request.list << " entry \"" << printable(runtime::trim(*oldText)) << "\" to \""
                  << printable(actor.stored()) << "\"\n";
    } else {
        std::cout << "Added \"" << printable(actor.stored()) << "\" to the " << request.list << " list under the code "
                  << actor.code() << "\n";
    }
}

void runList(const MastersRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    std::string where;
    for (const char* list : Lists) {
        // Each name is quoted by sqlText and joined by commas: LIST "Currency" gives one quoted
        // name, while an empty LIST gives all four.
        if (request.list.empty() || request.list == list) where += (where.empty() ? "" : ", ") + db::sqlText(list);
    }
    printListing(std::cout,
                 "select TYPE, CODE, [Value] from QMCONTROL where TYPE in (" + where +
                     ") order by TYPE, [Value], CODE",
                 {{"TYPE", "List"}, {"CODE", "Code"}, {"Value", "Description"}}, "entry", "entries", request.json);
}

}  // namespace

void defineMastersCommand(CLI::App& command, const GlobalOptions& options) {
    // The request is shared with the callback, so it outlives this function and holds the parsed
    // values when the callback runs.
    auto request = std::make_shared<MastersRequest>();
    command.add_option("LIST", request->list, "Status, Appointment, Currency or Expense (else all four to list)")
        ->transform(CLI::IsMember({"Status", "Appointment", "Currency", "Expense"}, CLI::ignore_case));
    auto* add = command.add_option("--add", request->add, "Add an entry with this description");
    auto* rename = command.add_option("--rename", request->rename, "Give the entry OLD the description NEW (OLD=NEW)");
    add->excludes(rename);
    command.add_flag("--json", request->json, "One JSON array with an object per entry");
    command.add_option("--answer", request->answers, "Answer the question holding TEXT with BUTTON (TEXT=BUTTON)");
    command.callback([request, &options] {
        // Without --add or --rename the command lists; a change needs a list, since the window
        // opens on one list at a time.
        if (!request->add && !request->rename) return runList(*request, options);
        if (request->list.empty()) {
            throw CLI::ValidationError("LIST", "--add and --rename need a list: Status, Appointment, Currency or Expense");
        }
        runChange(*request, options);
    });
}

}  // namespace qm
