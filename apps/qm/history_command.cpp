// qm history: the list grid's rows for one account or contact, newest first: its whole history
// with the documents stored for it, or one kind of item, its contacts or its opportunities.

#include "apps/qm/commands.h"
#include "apps/qm/counted.h"
#include "apps/qm/grid_listing.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/search_window_users.h"
#include "apps/qm/terminal_answers.h"

#include "controls/listctl/qm_list_spread.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/installation.h"

#include <iostream>
#include <map>
#include <memory>

#include <unistd.h>

namespace qm {

namespace {

// What the command line fills in. Account and contact stay empty unless given, and list starts as
// "all", so a bare --account NAME shows the whole history together with its documents.
struct HistoryRequest {
    std::string account, contact, list = "all";
    std::vector<std::string> answers;
    bool json = false;
};

// One row of listKinds. option is the code the grid's QMOption takes, one and many are the
// singular and plural nouns for the closing count line, and shrinking is the column name handed to
// printTable for the main table.
struct ListKind {
    const char* option;
    const char* one;
    const char* many;
    const char* shrinking;  // the column that gives way on a narrow terminal
};

// Built once on first call. Its keys are exactly the --list choices that CLI::IsMember accepts in
// defineHistoryCommand, so the at() in runHistory finds every value the parser lets through.
const std::map<std::string, ListKind>& listKinds() {
    static const std::map<std::string, ListKind> kinds{
        {"all", {"ALL", "entry", "entries", "Summary"}},
        {"activities", {"ACTY", "activity", "activities", "Summary"}},
        {"mails", {"MAIL", "mail", "mails", "Summary"}},
        {"notes", {"NOTE", "note", "notes", "Summary"}},
        {"tasks", {"TASK", "task", "tasks", "Summary"}},
        {"documents", {"DOCU", "document", "documents", "Document Name"}},
        {"contacts", {"CONT", "contact", "contacts", "Business Address"}},
        {"opportunities", {"OPPR", "opportunity", "opportunities", "Opportunity"}},
    };
    return kinds;
}

// The steps run in a fixed order. The rule about a contact's lists is checked before any
// installation is opened. The classes are registered before the desktop and form that use them.
// The form is unloaded only after both tables have been copied out of its grid.
void runHistory(const HistoryRequest& request, const GlobalOptions& options) {
    const bool ofAccount = !request.account.empty();
    const ListKind& kind = listKinds().at(request.list);
    // For example, --contact Smith --list contacts is refused here with a validation error, while
    // --account Acme --list contacts goes on.
    if (!ofAccount && (request.list == "contacts" || request.list == "opportunities")) {
        throw CLI::ValidationError("--list", "a contact has no " + request.list + "; give --account for them");
    }
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    searchdlg::registerSearchEngineClass();
    namectl::registerQMNameClass();
    // A pick goes to standard error, so that standard output holds only the list.
    ui::TerminalUser person(answeringOptions(request.answers, "TEXT=ROW"),
                            ui::Terminal{std::cin, std::cerr, ui::standardProgressBar(), isatty(STDIN_FILENO) == 1});
    // The picker gets the same name that is looked up, so a search window opened by accountOf or
    // contactOf is answered from --answer or at the terminal.
    NamedRowPicker picker(person, ofAccount ? request.account : request.contact);
    ui::ScopedDesktop desktop(picker);
    const FoundAccount found = ofAccount ? accountOf(request.account) : contactOf(request.contact);

    ui::Form host{"History"};
    auto& grid = host.add<listctl::QMListSpread>("QMListSpread1");
    grid.QMType = ofAccount ? listctl::Account : listctl::Contact;
    grid.QMAccountid = found.id;
    grid.QMOption = kind.option;
    grid.List();
    // The main rows are read from the top of the grid. The documents block is read from the same
    // grid, starting one row before documentsFrom(), but only when documentRows() is above zero;
    // otherwise it is an empty table.
    const GridTable rows = gridTable(grid.grid(), 0, 1, grid.listedRows());
    const GridTable documents = grid.documentRows() > 0
                                    ? gridTable(grid.grid(), grid.documentsFrom() - 1, grid.documentsFrom(), grid.documentRows())
                                    : GridTable{};
    host.unload();

    if (request.json) {
        // Opportunity rows are keyed by their Notes column; every other list is keyed by ID.
        const char* idKey = request.list == "opportunities" ? "Notes" : "ID";
        nlohmann::ordered_json out = jsonRows(rows, idKey);
        // With "all" the keyed array is replaced by an object holding history and documents
        // arrays, both made without a key.
        if (request.list == "all") out = {{"history", jsonRows(rows)}, {"documents", jsonRows(documents)}};
        // The replace handler turns invalid UTF-8 in a cell into replacement characters instead of
        // making dump throw.
        std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return;
    }
    if (!rows.rows.empty()) printTable(std::cout, rows, kind.shrinking);
    if (!documents.rows.empty()) {
        // A blank line separates the documents heading only when a main table was printed above
        // it.
        std::cout << (rows.rows.empty() ? "" : "\n") << "Associated Documents\n";
        printTable(std::cout, documents, "Document Name");
    }
    std::cout << counted(rows.rows.size(), kind.one, kind.many);
    // Only "all" adds the document count after a comma. Every other list ends with its own count
    // alone, even --list documents.
    if (request.list == "all") std::cout << ", " << counted(documents.rows.size(), "document", "documents");
    std::cout << "\n";
}

}  // namespace

void defineHistoryCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<HistoryRequest>();
    auto* account = command.add_option("--account", request->account, "The account, found as the name picker finds it");
    auto* contact = command.add_option("--contact", request->contact, "The contact, found as the name picker finds it");
    account->excludes(contact);
    command.add_option("--list", request->list, "all (the default), activities, mails, notes, tasks, documents, "
                                                "contacts or opportunities")
        ->check(CLI::IsMember({"all", "activities", "mails", "notes", "tasks", "documents", "contacts", "opportunities"}));
    command.add_flag("--json", request->json, "JSON with every column of the list");
    command.add_option("--answer", request->answers, "Pick in a search window that opens for the name: TEXT=ROW");
    // CLI11 is told only that the two options exclude each other, so this callback is what
    // requires one of them.
    command.callback([request, &options, account, contact] {
        if (account->count() == 0 && contact->count() == 0) {
            throw CLI::ValidationError("history", "give --account NAME or --contact NAME");
        }
        runHistory(*request, options);
    });
}

}  // namespace qm
