/*
 * Implements `qm search` by running the application's own search window as a person would and
 * reading what it lists. runSearch checks the installation, registers the search engine and name
 * picker classes so the registry can create them, and sets a terminal person on the desktop. With
 * --account, a NamedRowPicker stands at the desktop while the account name is resolved. A
 * ListReader then takes over: it chooses the --field in the window's list, copies the shown
 * records and closes the window. The person is put back before the records are printed, as a table
 * with a count or as JSON.
 */
#include "apps/qm/commands.h"
#include "apps/qm/counted.h"
#include "apps/qm/installation_database.h"
#include "apps/qm/listing/line_width.h"
#include "apps/qm/listing/text_table.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/search_window_users.h"
#include "apps/qm/suggestion/suggestion.h"

#include "common/form_names.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/searchdlg/search_engine.h"
#include "dialogs/searchdlg/search_form.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_controls.h"
#include "apps/qm/terminal_answers.h"
#include "platform/ui/terminal_user.h"
#include "platform/ui/text_box.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

namespace {

struct SearchRequest {
    bool contacts = false;
    std::optional<std::string> field;
    std::string op = "like";
    std::optional<std::string> account;
    std::string text;
    bool json = false;
    std::vector<std::string> answers;
};

// The keys are the only --op values the parser lets through, already in lower case, so at() finds
// each of them.
const std::map<std::string, int> Operators = {{"greater", searchdlg::QMGreater}, {"less", searchdlg::QMLess},
                                              {"equal", searchdlg::QMEqual},     {"like", searchdlg::QMLike},
                                              {"contains", searchdlg::QMContains}};

// Reads the records off the search window, and the field they were searched by, and closes it.
class ListReader : public AtTheSearchWindow {
public:
    ListReader(ui::User& person, std::optional<std::string> field) : AtTheSearchWindow(person), field_(std::move(field)) {}

    std::vector<searchdlg::ShownRecord> records;
    std::string fieldName;

private:
    // The field is chosen before the records are read, and fieldName is read after that, so it is
    // either the chosen entry or whatever the window had selected.
    void actInSearch(searchdlg::SearchFrm& window) override {
        auto& fields = window.get<ui::ComboBox>("Type__Com");
        if (field_) chooseField(fields);
        fieldName = fields.text();
        records = window.shownRecords();
        window.close();
    }

    // Chosen in the list as a person picks it, whatever its case.
    void chooseField(ui::ComboBox& fields) {
        std::vector<std::string> offered;
        for (int i = 0; i < fields.listCount(); ++i) offered.push_back(fields.list(i));
        for (const std::string& entry : offered) {
            // Case is ignored and the first matching entry is chosen, e.g. --field email picks
            // Email.
            if (runtime::equalsNoCase(entry, *field_)) return fields.choose(entry);
        }
        throw UserError("no field \"" + *field_ + "\" to search by" + didYouMean(*field_, offered) +
                        " (qm schema names the columns; the offered names leave out - and /)");
    }

    std::optional<std::string> field_;
};

void printRecords(const ListReader& reader, bool contacts) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& record : reader.records) {
        rows.push_back({printable(record.identifier), printable(record.name), printable(record.value)});
    }
    // With no records, the table and its header are left out and only the count is printed.
    if (!rows.empty()) {
        // ID keeps its width; Name and the value column shrink when the rows do not fit
        // lineWidth().
        const std::vector<TableColumn> columns{
            {.header = "ID", .align = Align::Left, .widest = 0, .shrinks = false},
            {.header = "Name", .align = Align::Left, .widest = 0, .shrinks = true},
            {.header = printable(reader.fieldName), .align = Align::Left, .widest = 0, .shrinks = true},
        };
        for (const auto& line : tableLines(columns, rows, lineWidth())) std::cout << line << "\n";
    }
    std::cout << counted(rows.size(), contacts ? "contact" : "account", contacts ? "contacts" : "accounts") << "\n";
}

void printJson(const ListReader& reader) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& record : reader.records) {
        // Each object repeats the field name, so an object can be read on its own.
        list.push_back({{"id", record.identifier}, {"name", record.name}, {"field", reader.fieldName},
                        {"value", record.value}});
    }
    std::cout << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void runSearch(const SearchRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    installationDatabase(installed.installation);
    win::ScopedInstallation scope(installed.installation);
    // Registered before anything is created: the engine is created below by class identifier, and
    // the name picker is created by class identifier while --account is looked up.
    searchdlg::registerSearchEngineClass();
    namectl::registerQMNameClass();

    // Each --answer is a TEXT=ROW pair that makes a pick in a search window at the terminal.
    const ui::TerminalOptions terminalOptions = answeringOptions(request.answers, "TEXT=ROW");
    // Lists and prompts go to standard error, so that standard output holds only the results.
    ui::TerminalUser person(terminalOptions, ui::Terminal{std::cin, std::cerr, ui::standardProgressBar(),
                                                          isatty(STDIN_FILENO) == 1});
    ui::ScopedDesktop desktop(person);
    std::string accountId;
    if (request.account) {
        // While the account name is resolved, the picker takes any search window that opens: a row
        // of exactly that name is picked for the person, and anything else goes to the terminal.
        NamedRowPicker picker(person, *request.account);
        desktop->setUser(&picker);
        accountId = accountIdOf(*request.account);
    }

    // The reader is set as the user before Load, which opens the search window the reader has to
    // act in.
    ListReader reader(person, request.field);
    desktop->setUser(&reader);
    auto engine = std::dynamic_pointer_cast<searchdlg::SearchEngine>(
        runtime::registry().createObject(searchdlg::SearchEngineClassId));
    engine->setQMType(request.contacts ? searchdlg::Contact : searchdlg::Account);
    engine->setQMSearchField(request.contacts ? "Contact" : "Account");
    engine->setQMSearchOper(Operators.at(request.op));
    // The window matches by prefix whatever operator it shows; a person who wants a match anywhere
    // types a leading *, and --op contains does so for them.
    const bool anywhere = request.op == "contains" && !request.text.starts_with('*');
    engine->setQMSearch(anywhere ? "*" + request.text : request.text);
    // Empty when no --account was given.
    engine->setQMAccountId(accountId);
    engine->Load();
    engine->UnloadForms();
    // Put back so that nothing after the search is answered by the reader.
    desktop->setUser(&person);

    if (request.json) printJson(reader);
    else printRecords(reader, request.contacts);
}

}  // namespace

void defineSearchCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<SearchRequest>();
    command.add_flag("--contacts", request->contacts, "Search the contacts rather than the accounts");
    command.add_option("--field", request->field,
                       "The field to search by, as the search window offers it (Email, City, ...); "
                       "else the name");
    command.add_option("--op", request->op,
                       "The operator the search window shows; the search matches by prefix, and "
                       "anywhere with contains or when TEXT starts with *")
        ->transform(CLI::IsMember({"like", "equal", "greater", "less", "contains"}, CLI::ignore_case));
    command.add_option("--account", request->account,
                       "Only the contacts of this account, found as the name picker finds it");
    command.add_option("--answer", request->answers,
                       "Pick in a search window that opens for --account: TEXT=ROW, ROW a row's number or text");
    command.add_option("TEXT", request->text, "The start of the value; * for everything, *TEXT for anywhere")
        ->required();
    command.add_flag("--json", request->json, "One JSON array with an object per record: id, name, field, value");
    command.callback([request, &options] { runSearch(*request, options); });
}

}  // namespace qm
