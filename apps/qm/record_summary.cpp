/*
 * Prints account, contact and opportunity summaries by driving the account summary control on a
 * form built in code, as a person would. It shows the record or opens the opportunity view, clicks
 * the switches and images, and reads the labels, list grid and totals. Each printer reads
 * everything it needs before unloading the form, then writes either aligned text passed through
 * printable() or JSON. Account summaries add opportunity totals from a direct database query.
 */
#include "apps/qm/record_summary.h"

#include "apps/qm/grid_listing.h"
#include "apps/qm/installation_database.h"
#include "apps/qm/options.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/search_window_users.h"

#include "controls/accountctl/qm_acct_cont.h"
#include "controls/listctl/qm_list_spread.h"
#include "controls/namectl/qm_name.h"
#include "controls/switchbar/ov_switch_bar.h"
#include "datacomp/masters.h"
#include "db/password.h"
#include "db/sql_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/dao/dao.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/format.h"
#include "platform/runtime/text.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/win/installation.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>

namespace qm {

namespace {

using Json = nlohmann::ordered_json;

// Text output shows only this many history rows and counts the rest. JSON output gives all of
// them.
constexpr std::size_t LatestRows = 10;

struct Shown {
    const char* label;    // the value's label in the control
    const char* caption;  // for people, and the JSON key
};

// The labels are read in this order, after an "ID" entry put first, so values[1] is the name
// printed in the text header. "Name__Lbl" must stay first in both tables.
const std::vector<Shown> AccountFields = {
    {"Name__Lbl", "Name"},         {"Addr__Lbl", "Address"},         {"Tele__Lbl", "Telephone"},
    {"Faxn__Lbl", "Fax"},          {"Weba__Lbl", "Web"},             {"Post__Lbl", "Postal Address"},
    {"Visi__Lbl", "Visiting Address"}, {"Last__Lbl", "Last Activity On"}, {"Note__Lbl", "Notes"},
};
// The same label names carry other captions on a contact, for example Weba__Lbl is "E-Mail" and
// Post__Lbl is "Company".
const std::vector<Shown> ContactFields = {
    {"Name__Lbl", "Name"},      {"Addr__Lbl", "Address"},    {"Tele__Lbl", "Telephone"},
    {"Mobi__Lbl", "Mobile"},    {"Faxn__Lbl", "Fax"},        {"Weba__Lbl", "E-Mail"},
    {"Post__Lbl", "Company"},   {"Visi__Lbl", "Department"}, {"Asst__Lbl", "Assistant's Name"},
    {"Mngr__Lbl", "Manager's Name"}, {"Last__Lbl", "Last Activity On"}, {"Note__Lbl", "Notes"},
};

std::string oneLine(const std::string& text) {
    // CRLF is replaced before LF so that one line break becomes one ", ". For example, "Main
    // St\r\nTown" becomes "Main St, Town". A lone CR is left for printable() to escape.
    return runtime::trim(runtime::replaceAll(runtime::replaceAll(text, "\r\n", ", "), "\n", ", "));
}

// The grid's rows after a click on a switch, as the person clicks it.
GridTable listAfterSwitch(accountctl::QMAcctCont& summary, const char* key) {
    // The switch bar's click handler fills the list grid for the key, and the rows are read
    // straight after, because the next switch replaces them.
    summary.switchBar().RaiseClick(std::nullopt, runtime::Variant(std::string(key)));
    const auto& grid = summary.listGrid();
    return gridTable(grid.grid(), 0, 1, grid.listedRows());
}

struct Totals {
    long count = 0;
    double gross = 0, net = 0;
};

// Count, gross (the sum of Value) and net (the sum of Value times Probability percent) over the
// account's opportunities. For example, 1000 at 50 and 2000 at 25 give 2, 3000 and 1000. With no
// rows, the sums are null and become 0.
Totals opportunityTotals(const std::string& accountId) {
    auto database = openInstallationDatabase(win::installation(), true);
    auto rows = database->CreateSnapshot("select count(*), sum([Value]), sum([Value] * Probability / 100) from "
                                         "QMOPPORTUNITY where Accountid = " + db::sqlText(accountId));
    auto number = [&](int i) {
        const auto value = rows->Fields()[i].Value();
        return value.isNull() || value.isEmpty() ? 0.0 : runtime::toDouble(value);
    };
    Totals totals{.count = static_cast<long>(number(0)), .gross = number(1), .net = number(2)};
    // The snapshot is closed before its database.
    rows->Close();
    database->Close();
    return totals;
}

// Only trailing CR, LF and spaces are stripped. Line breaks inside the text stay.
std::string withoutLineEnd(const std::string& text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::string amount(double value) { return runtime::format(runtime::Variant(value), "#,##0.00"); }

// A blank line and the title come first. An empty table prints the none text instead, and
// shrinking names the column printTable may narrow.
void section(std::ostream& out, const char* title, const GridTable& table, const char* shrinking, const char* none) {
    out << "\n" << title << "\n";
    if (table.rows.empty()) {
        out << none << "\n";
        return;
    }
    printTable(out, table, shrinking);
}

// The record shown through the advanced search for the name the picker found, the row of that
// name picked in the search window.
void showRecord(accountctl::QMAcctCont& summary, int view, const FoundAccount& found) {
    // The control first loads with the view set. Only when it shows another code is the advanced
    // search used: the name is typed into the search box and the image is clicked while the picker
    // stands in for the desktop, so the search window it opens picks that name's row. A code that
    // still differs is a UserError.
    summary.QMListType = view;
    summary.Display();
    summary.Load();
    if (summary.shownCode() == found.id) return;
    NamedRowPicker picker(*ui::desktop().user(), found.name);
    ui::ScopedDesktop desktop(picker);
    summary.searchBox().setText(found.name);
    summary.label("Advs__Img").click();
    if (summary.shownCode() != found.id) {
        throw UserError("the summary could not show \"" + found.name + "\" (its code is " + found.id + ")");
    }
}

void printSummary(std::ostream& out, int view, const std::string& name, bool json) {
    // Any view other than Account is summarised as a contact.
    const bool account = view == accountctl::Account;
    FoundAccount found;
    {
        NamedRowPicker picker(*ui::desktop().user(), name);
        ui::ScopedDesktop desktop(picker);
        found = account ? accountOf(name) : contactOf(name);
    }
    ui::Form host{"Summary"};
    auto& summary = host.add<accountctl::QMAcctCont>("QMAcctCont1");
    showRecord(summary, view, found);
    const auto& fields = account ? AccountFields : ContactFields;
    GridTable contacts, opportunities;
    if (account) {
        // "ALL" is clicked last for both kinds, so the documents read below come from the grid as
        // the history listing leaves it.
        contacts = listAfterSwitch(summary, "CONT");
        opportunities = listAfterSwitch(summary, "OPPR");
    }
    const GridTable history = listAfterSwitch(summary, "ALL");
    const auto& grid = summary.listGrid();
    const GridTable documents = grid.documentRows() > 0
                                    ? gridTable(grid.grid(), grid.documentsFrom() - 1, grid.documentsFrom(), grid.documentRows())
                                    : GridTable{};
    const Totals totals = account ? opportunityTotals(found.id) : Totals{};
    std::vector<std::pair<std::string, std::string>> values;
    values.emplace_back("ID", found.id);
    // The labels must be read before unload, because the control goes with the form.
    for (const auto& field : fields) values.emplace_back(field.caption, summary.label(field.label).caption());
    host.unload();

    if (json) {
        Json record;
        for (const auto& [caption, value] : values) record[caption] = value;
        Json all{{account ? "account" : "contact", record}};
        if (account) {
            all["contacts"] = jsonRows(contacts);
            all["opportunities"] = jsonRows(opportunities, "Notes");
            all["totals"] = {{"opportunities", totals.count}, {"gross", totals.gross}, {"net", totals.net}};
        }
        all["history"] = jsonRows(history);
        all["documents"] = jsonRows(documents);
        // An invalid UTF-8 sequence is replaced rather than making dump throw. ordered_json keeps
        // the keys in insertion order.
        out << all.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return;
    }
    // values[1] is the Name label, by the field tables' order.
    out << (account ? "Account " : "Contact ") << "\"" << printable(values[1].second) << "\" (" << found.id << ")\n";
    for (std::size_t i = 2; i < values.size(); ++i) {
        const std::string value = oneLine(values[i].second);
        // Fields whose flattened value is empty are left out of the text.
        if (!value.empty()) out << "  " << values[i].first << ": " << printable(value) << "\n";
    }
    if (account) {
        section(out, "Contacts", contacts, "Business Address", "none");
        section(out, "Opportunities", opportunities, "Opportunity", "none");
        if (totals.count > 0) {
            out << "Total of " << totals.count << (totals.count == 1 ? " opportunity: " : " opportunities: ")
                << amount(totals.gross) << " gross, " << amount(totals.net) << " net\n";
        }
    }
    GridTable latest = history;
    // Rows and ids are cut together so that they stay paired.
    if (latest.rows.size() > LatestRows) {
        latest.rows.resize(LatestRows);
        latest.ids.resize(LatestRows);
    }
    section(out, "Latest history", latest, "Summary", "none");
    // For example, 14 history rows print 10 and "… and 4 more".
    if (history.rows.size() > LatestRows) {
        out << "… and " << history.rows.size() - LatestRows << " more: qm history --" << (account ? "account" : "contact")
            << " \"" << printable(found.name) << "\"\n";
    }
    // The Associated Documents section is printed only when there are documents, so no "none" line
    // appears for it.
    if (!documents.rows.empty()) section(out, "Associated Documents", documents, "Document Name", "none");
}

runtime::DateValue dateOf(const std::string& text, const char* option) {
    int year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0, extra = 0;
    // Exactly five fields must match. A sixth %c catches trailing text, so "2002-01-31x" is
    // refused, while "2002-1-5" is accepted because %2d reads fewer digits. The day is only
    // range-checked to 1..31.
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%c", &year, &dash1, &month, &dash2, &day, &extra) != 5 || dash1 != '-' ||
        dash2 != '-' || month < 1 || month > 12 || day < 1 || day > 31) {
        throw CLI::ValidationError(option, "give a date as YYYY-MM-DD, such as 2002-01-31");
    }
    return runtime::dateSerial(year, month, day);
}

}  // namespace

// These classes are registered so that the summary control can create them when it loads.
void makeSummaryClassesCreatable() {
    datacomp::registerMastersClass();
    searchdlg::registerSearchEngineClass();
    namectl::registerQMNameClass();
}

void printAccountSummary(std::ostream& out, const std::string& name, bool json) {
    printSummary(out, accountctl::Account, name, json);
}

void printContactSummary(std::ostream& out, const std::string& name, bool json) {
    printSummary(out, accountctl::Contact, name, json);
}

void printOpportunitySummary(std::ostream& out, const OpportunityFilter& filter) {
    // over must be one of 10, 20, …, 100, so 35 or 0 is refused.
    if (filter.over < 10 || filter.over > 100 || filter.over % 10) {
        throw CLI::ValidationError("--over", "give 10, 20, ... or 100");
    }
    // The dates are checked before any form is built, so bad input fails without touching the UI.
    const auto from = filter.from ? std::optional(dateOf(*filter.from, "--from")) : std::nullopt;
    const auto to = filter.to ? std::optional(dateOf(*filter.to, "--to")) : std::nullopt;
    ui::Form host{"Summary"};
    auto& summary = host.add<accountctl::QMAcctCont>("QMAcctCont1");
    // Clicking the image switches the control to its opportunity view, whose status and
    // probability lists and date boxes are set below.
    summary.label("Oppr__Img").click();
    bool listed = false;
    // The Status entry is matched trimmed and in any case, and the first match is chosen.
    for (int i = 0; i < summary.statusList().listCount() && !listed; ++i) {
        if (runtime::equalsNoCase(runtime::trim(summary.statusList().list(i)), runtime::trim(filter.status))) {
            summary.statusList().setListIndex(i);
            listed = true;
        }
    }
    if (!listed) {
        throw UserError("the Status list has no entry \"" + filter.status + "\" (qm masters Status --add adds one)");
    }
    summary.probabilityList().choose(std::to_string(filter.over) + " %");
    // A date not given keeps the control's own value, which is read back below, so the output
    // shows the range actually used.
    if (from) summary.fromDate().setValue(*from);
    if (to) summary.toDate().setValue(*to);
    // Clicking the image runs the listing with the chosen filter, filling the grid and the totals.
    summary.label("Gogo__Img").click();
    const auto& grid = summary.listGrid();
    const GridTable rows = gridTable(grid.grid(), 0, 1, grid.listedRows());
    const auto& totals = summary.totals();
    // The dates and the status are read as text before the form is unloaded.
    const std::string fromText = runtime::toText(summary.fromDate().value());
    const std::string toText = runtime::toText(summary.toDate().value());
    const std::string status = summary.statusList().text();
    host.unload();
    if (filter.json) {
        Json all{{"status", status},       {"from", fromText},
                 {"to", toText},           {"over", filter.over},
                 {"gross", totals.gross},  {"net", totals.net},
                 {"probability", totals.probability},
                 {"withoutContact", withoutLineEnd(totals.withoutContact)},
                 {"large", withoutLineEnd(totals.large)},
                 {"opportunities", jsonRows(rows, "Notes")}};
        out << all.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return;
    }
    out << "Opportunities that are " << printable(status) << ", expected from " << fromText << " to " << toText
        << ", with a probability over " << filter.over << " %\n";
    if (!rows.rows.empty()) printTable(out, rows, "Opportunity");
    out << "Valued at " << totals.gross << " gross and " << totals.net << " net, at an average probability of "
        << totals.probability << "\n"
        << withoutLineEnd(totals.withoutContact) << "\n"
        << withoutLineEnd(totals.large) << "\n";
}

}  // namespace qm
