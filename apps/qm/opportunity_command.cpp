// qm opportunity: opportunities entered in the window "Create opportunity" for an account found as
// the name picker finds it, as the activity form's "Create Opportunity" button opens it; listed
// from the database.

#include "apps/qm/commands.h"
#include "apps/qm/directory_listing.h"
#include "apps/qm/installation_database.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/record_summary.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/search_window_users.h"
#include "apps/qm/terminal_answers.h"

#include "common/list_entries.h"
#include "controls/namectl/qm_name.h"
#include "db/password.h"
#include "db/sql_text.h"
#include "dialogs/masterdlg/qm_master.h"
#include "dialogs/opportunitydlg/qm_oppr.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/dao/dao.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/terminal_user.h"
#include "platform/ui/text_box.h"
#include "platform/win/installation.h"

#include <iostream>
#include <memory>
#include <optional>

#include <unistd.h>

namespace qm {

namespace {

// The filled-in fields of the add subcommand, the account filter of list, and the filter of
// summary, all in one request.
struct OpportunityRequest {
    std::string account, name, currency, notes;
    std::optional<int> probability;
    std::optional<std::string> value;
    std::vector<std::string> answers;
    bool json = false;
    OpportunityFilter filter;
};

// The person in "Create opportunity": the fields filled in and OK pressed; a refused save is
// cancelled, with the last message kept.
class AtTheOpportunityWindow : public NamedRowPicker {
public:
    // The account name goes to NamedRowPicker, so a search window opened while looking up the
    // account is answered by it.
    AtTheOpportunityWindow(ui::User& person, const OpportunityRequest& request)
        : NamedRowPicker(person, request.account), request_(request) {}

    int answer(const ui::MessageBox& box) override {
        lastBox_ = box.prompt;
        return NamedRowPicker::answer(box);
    }
    void actIn(ui::Form& window) override {
        // Windows other than "Create opportunity" go to the picker, which handles the search
        // windows and passes the rest on.
        if (window.name() != "FrmQMOpportunity") return NamedRowPicker::actIn(window);
        window.get<ui::TextBox>("Oppr__Txt").type(request_.name);
        if (request_.probability) {
            // The probability is chosen by its list text: 30 becomes "30 %".
            window.get<ui::ComboBox>("Prob__Com").choose(std::to_string(*request_.probability) + " %");
        }
        if (request_.value) {
            // The value box gets focus before typing, and Tab then moves focus on, as a person
            // leaves the field.
            auto& value = window.get<ui::TextBox>("Valu__Txt");
            value.setFocus();
            value.type(*request_.value);
            window.pressTab();
        }
        if (!request_.currency.empty()) {
            auto& currencies = window.get<ui::ComboBox>("Curr__Com");
            // The first entry whose text matches the trimmed currency, case ignored, is chosen;
            // the loop stops at that match.
            for (int i = 0; i < currencies.listCount() && !currencyFound_; ++i) {
                if (runtime::equalsNoCase(common::entryText(currencies.list(i)), runtime::trim(request_.currency))) {
                    currencies.setListIndex(i);
                    currencyFound_ = true;
                }
            }
            // An unknown currency cancels the window before OK, leaving saved false and
            // currencyFound false for runAdd to report.
            if (!currencyFound_) return window.get<ui::CommandButton>("Canc__Cmd").click();
        }
        if (!request_.notes.empty()) window.get<ui::TextBox>("Note__Txt").type(request_.notes);
        window.get<ui::CommandButton>("Okay__Cmd").click();
        // A save that went through closes the window; when it stays visible, the save was refused
        // and it is cancelled.
        saved_ = !window.visible();
        if (!saved_) window.get<ui::CommandButton>("Canc__Cmd").click();
    }

    bool saved() const { return saved_; }
    // With no currency asked for, the currency counts as found.
    bool currencyFound() const { return currencyFound_ || request_.currency.empty(); }
    const std::string& lastBox() const { return lastBox_; }

private:
    const OpportunityRequest& request_;
    bool saved_ = false, currencyFound_ = false;
    std::string lastBox_;
};

dao::DatabasePtr openInstalledDatabase() {
    return openInstallationDatabase(win::installation(), true);
}

// The newest opportunity of the name for the account: codes only grow.
std::string newestCode(const std::string& accountId, const std::string& name) {
    // Takes every id of the account's opportunities with this name and keeps the largest by
    // numeric value: "9" and "10" give "10", where a text comparison would pick "9"; no rows give
    // an empty code.
    auto database = openInstalledDatabase();
    auto rows = database->CreateSnapshot("select Opportunityid from QMOPPORTUNITY where Accountid = " +
                                         db::sqlText(accountId) + " and Opportunity = " + db::sqlText(name));
    std::string newest;
    for (; !rows->Eof(); rows->MoveNext()) {
        const std::string code = runtime::textOrEmpty(rows->Fields()[0].Value());
        if (newest.empty() || runtime::val(code) > runtime::val(newest)) newest = code;
    }
    rows->Close();
    database->Close();
    return newest;
}

void registerDialogClasses() {
    // All four classes are registered before any object is created, since the account lookup and
    // the opportunity window use them.
    searchdlg::registerSearchEngineClass();
    namectl::registerQMNameClass();
    masterdlg::registerMasterClass();
    opportunitydlg::registerOpportunityClass();
}

void runAdd(const OpportunityRequest& request, const GlobalOptions& options) {
    // Accepts only multiples of ten from 10 to 100: 35 fails on the remainder, 0 on the lower
    // bound.
    if (request.probability && (*request.probability < 10 || *request.probability > 100 || *request.probability % 10)) {
        throw CLI::ValidationError("--probability", "give 10, 20, ... or 100");
    }
    // Only digits and points, with the first and last point at the same place: "1234.50" passes,
    // while "1.2.3", "-5" and "1,000" are refused.
    if (request.value && (request.value->empty() ||
                          request.value->find_first_not_of("0123456789.") != std::string::npos ||
                          request.value->find('.') != request.value->rfind('.'))) {
        throw CLI::ValidationError("--value", "give a number of digits with at most one point, such as 1234.50");
    }
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    ui::TerminalUser person(answeringOptions(request.answers, "TEXT=BUTTON or TEXT=ROW"), ui::Terminal::standard());
    AtTheOpportunityWindow actor(person, request);
    ui::ScopedDesktop desktop(actor);
    registerDialogClasses();
    // The account lookup runs after the desktop scope is set, because it may open a search window
    // that the actor answers.
    const FoundAccount account = accountOf(request.account);
    auto dialog = runtime::registry().createObject(opportunitydlg::OpportunityClassId);
    // The dialog opens on the account by its id and name; Load runs the window, and the actor
    // fills and saves it.
    dialog->setProperty("QMID", account.id);
    dialog->setProperty("QMName", account.name);
    std::vector<runtime::Variant> none;
    dialog->invoke("Load", none);
    dialog->invoke("UnloadForms", none);
    // The currency is checked before the save because a missing currency also leaves saved false.
    if (!actor.currencyFound()) {
        throw UserError("the Currency list has no entry \"" + request.currency + "\" (qm masters Currency --add adds one)");
    }
    if (!actor.saved()) throw UserError(actor.lastBox().empty() ? "the opportunity was not saved" : actor.lastBox());
    // The new code is not returned by the window, so it is read back as the newest code of this
    // name for the account.
    std::cout << "Added the opportunity \"" << printable(request.name) << "\" for the account \""
              << printable(account.name) << "\" under the code " << newestCode(account.id, request.name) << "\n";
}

void runList(const OpportunityRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    std::string where;
    if (!request.account.empty()) {
        // The classes are registered only when an account filter is given, since only the name
        // lookup needs them.
        registerDialogClasses();
        // A pick goes to standard error, so that standard output holds only the list.
        ui::TerminalUser person(answeringOptions(request.answers, "TEXT=ROW"),
                                ui::Terminal{std::cin, std::cerr, ui::standardProgressBar(),
                                                 isatty(STDIN_FILENO) == 1});
        NamedRowPicker picker(person, request.account);
        ui::ScopedDesktop desktop(picker);
        where = " where Accountid = " + db::sqlText(accountIdOf(request.account));
    }
    printListing(std::cout,
                 "select Opportunityid, Opportunity, Account, Probability, [Value], Currency, Expecteddate, Status "
                 "from QMOPPORTUNITY" + where + " order by Account, Opportunity",
                 {{"Opportunityid", "ID"}, {"Opportunity", "Opportunity"}, {"Account", "Account"},
                  {"Probability", "Probability"}, {"Value", "Value"}, {"Currency", "Currency"},
                  {"Expecteddate", "Expected"}, {"Status", "Status"}},
                 "opportunity", "opportunities", request.json);
}

// The account summary control's opportunity view, with a person of its own at the window.
void runSummary(const OpportunityRequest& request, const GlobalOptions& options) {
    // The summary runs with the plain terminal person as desktop user, with no actor in between.
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    ui::TerminalUser person(answeringOptions(request.answers, "TEXT=BUTTON"), ui::Terminal::standard());
    ui::ScopedDesktop desktop(person);
    makeSummaryClassesCreatable();
    // A copy of the filter takes the --json flag, so the shared request stays unchanged.
    OpportunityFilter filter = request.filter;
    filter.json = request.json;
    printOpportunitySummary(std::cout, filter);
}

}  // namespace

void defineOpportunityCommand(CLI::App& command, const GlobalOptions& options) {
    // The request is shared by all three subcommands; require_subcommand(1) runs only one, so
    // their fields do not clash.
    auto request = std::make_shared<OpportunityRequest>();
    command.require_subcommand(1);
    auto* add = command.add_subcommand("add", "Enter a new opportunity of an account in the window Create opportunity");
    add->add_option("--account", request->account, "The account, found as the name picker finds it")->required();
    add->add_option("--name", request->name, "The opportunity's name")->required();
    add->add_option("--probability", request->probability, "The chance of an order in percent: 10, 20, ... 100");
    add->add_option("--value", request->value, "The expected order value, such as 1234.50");
    add->add_option("--currency", request->currency, "A description of the Currency list");
    add->add_option("--notes", request->notes, "Free text");
    add->add_option("--answer", request->answers, "Answer a question or pick in a search window: TEXT=BUTTON or TEXT=ROW");
    add->callback([request, &options] { runAdd(*request, options); });

    auto* list = command.add_subcommand("list", "The opportunities, by account and name");
    list->add_option("--account", request->account, "Only the opportunities of this account, found as the name picker finds it");
    list->add_flag("--json", request->json, "One JSON array with an object per opportunity");
    list->add_option("--answer", request->answers, "Pick in a search window that opens for --account: TEXT=ROW");
    list->callback([request, &options] { runList(*request, options); });

    auto* summary = command.add_subcommand(
        "summary", "The opportunities of a status expected in a date range, with their gross and net totals");
    // --status is the only required summary option; --from, --to and --over are left unset when
    // not given.
    summary->add_option("--status", request->filter.status, "An entry of the Status list")->required();
    summary->add_option("--from", request->filter.from, "The first expected date, YYYY-MM-DD (today when not given)");
    summary->add_option("--to", request->filter.to, "The last expected date, YYYY-MM-DD (30 days on when not given)");
    summary->add_option("--over", request->filter.over, "Only those with a probability over this: 10, 20, ... 100 (10)");
    summary->add_flag("--json", request->json, "One JSON object with the totals and every column of the list");
    summary->callback([request, &options] { runSummary(*request, options); });
}

}  // namespace qm
