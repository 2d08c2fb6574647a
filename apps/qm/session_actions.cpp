// The mail session's own actions in `qm outlook`: mail arrives, a mail is written and sent, the
// buttons are looked over and one pressed, waiting events run.

#include "apps/qm/installation_database.h"
#include "apps/qm/commands.h"
#include "apps/qm/counted.h"
#include "apps/qm/import_summary.h"
#include "apps/qm/installation_setup.h"
#include "apps/qm/listing/text_table.h"
#include "apps/qm/outlook_actions.h"
#include "apps/qm/printable/printable.h"

#include "common/code_generator.h"
#include "common/mail_marks.h"
#include "db/password.h"
#include "platform/dao/dao.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/item.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/user_properties.h"
#include "platform/outlook/session/command_bar_listing.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/ui/progress_bar.h"
#include "platform/win/installation.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace qm {

namespace {

// Each --to or --cc value may hold several addresses split at commas, with surrounding spaces and
// empty entries dropped; e.g. "a, ,b" gives a and b.
std::vector<std::string> addressesOf(const OutlookActionArgs& args, std::string_view option) {
    std::vector<std::string> addresses;
    for (const auto& value : args.values(option)) {
        std::istringstream list(value);
        std::string address;
        while (std::getline(list, address, ',')) {
            if (!runtime::trim(address).empty()) addresses.push_back(runtime::trim(address));
        }
    }
    return addresses;
}

std::vector<unsigned char> contentOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A folder or any other non-regular path is refused as well, whatever the stream reports.
    if (!in || !std::filesystem::is_regular_file(file)) throw UserError("cannot read the attachment " + file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The add-in marks a mail with its code before it writes the history, so only rows holding the
// code show that the mail was recorded.
bool historyHolds(const std::string& mailCode) {
    auto database = openInstallationDatabase(win::installation(), true);
    // Counts the QMAUDIT rows with this MailID; any count above zero means the mail was recorded.
    auto rows = database->CreateSnapshot("select count(*) as n from QMAUDIT where MailID = " + mailCode);
    const bool held = runtime::toLong(rows->Fields()[0].Value()) > 0;
    database->Close();
    return held;
}

}  // namespace

void deliver(OutlookActionContext& context, const OutlookActionArgs& args) {
    // The first positional is the path to deliver, and it must exist.
    const std::string& path = args.positionals[0];
    if (!std::filesystem::exists(path)) throw UserError("there is no " + path);
    const outlook::MailImportOptions options{
        .allowDuplicates = args.has("--allow-duplicates"), .progress = [](std::size_t done, std::size_t total) {
            ui::standardProgressBar().count("Delivering mail", done, total);
        }};
    const outlook::ImportReport report = context.user.deliver(std::filesystem::path(path), options);
    ui::standardProgressBar().end();
    // Skipped mails are reported before the summary line.
    tellSkipped(report);
    // Only a run that neither imported mail nor found duplicates fails; a file whose mails are all
    // already there is not an error.
    if (report.imported == 0 && report.duplicates == 0) throw UserError("no mail of " + path + " could be delivered");
    context.out << printable(importSummary("Delivered " + counted(report.imported, "mail", "mails") + " to the Inbox",
                                           report))
                << "\n";
}

// The person writes the mail in its own window and presses Send.
void send(OutlookActionContext& context, const OutlookActionArgs& args) {
    // At least one --to address is needed, and the check runs before any window opens.
    const auto to = addressesOf(args, "--to");
    if (to.empty()) throw CLI::ValidationError("outlook", "send needs an address after --to");
    std::vector<std::vector<unsigned char>> contents;
    // Attachments are read before the mail window opens, so an unreadable file fails without
    // leaving a half-written mail.
    for (const auto& file : args.values("--attach")) contents.push_back(contentOf(file));

    auto window = context.user.compose(outlook::ItemType::Mail);
    if (!window) throw UserError("the mail client did not open a new mail");
    const outlook::ItemPtr mail = window->currentItem();
    for (const auto& address : to) mail->recipients()->add(address, outlook::RecipientType::To);
    for (const auto& address : addressesOf(args, "--cc")) mail->recipients()->add(address, outlook::RecipientType::CC);
    context.user.type(window, "Subject", args.value("--subject"));
    if (args.has("--body")) context.user.type(window, "Body", args.value("--body"));
    const auto files = args.values("--attach");
    // contents[i] belongs to files[i], since both are taken from --attach in the same order; each
    // file is attached under its name without its folders.
    for (std::size_t i = 0; i < files.size(); ++i) {
        mail->attachments()->addContent(std::filesystem::path(files[i]).filename().string(), contents[i]);
    }
    // The subject as typed is kept for the refusal below, where the window is discarded.
    const std::string subject = args.value("--subject");
    context.user.press(window, "Send");
    // A window that is still open after Send means the mail did not go; it is closed without
    // saving before the refusal.
    if (window->isOpen()) {
        window->close(outlook::CloseMode::Discard);
        throw UserError("the mail \"" + subject + "\" was not sent");
    }
    // The subject as it went: the add-in may have cleaned it.
    context.out << "Sent \"" << printable(mail->text("Subject")) << "\" to " << printable(mail->text("To")) << "\n";
    const auto mark = mail->userProperties()->find(common::mark::MailCode);
    // A mail without the add-in's code mark ends here, with only the Sent line printed.
    if (!mark) return;
    const std::string code = runtime::trim(runtime::toText(mark->value()));
    // The short-circuit keeps historyHolds from running on text that is not a code; both cases end
    // in the same refusal.
    if (!common::isCode(code) || !historyHolds(code)) {
        throw UserError("the mail went out but is not in the history: no row holds its mail code " + code +
                        " (the add-in's mail log WO*.LOG on the data drive says why)");
    }
    context.out << "Recorded under the mail code " << code << "\n";
}

void click(OutlookActionContext& context, const OutlookActionArgs& args) {
    context.user.click(args.positionals[0]);
    // The echo drops & signs, e.g. "&Send" prints as Send.
    context.out << "Clicked " << runtime::replaceAll(args.positionals[0], "&", "") << "\n";
}

// What the main window shows now, the add-in's toolbar and menu entries included, as the object
// model gives it to a macro.
void buttons(OutlookActionContext& context, const OutlookActionArgs& args) {
    const auto shown = outlook::shownButtons(*context.user.mainWindow()->commandBars());
    if (args.has("--json")) {
        // nlohmann::json keeps keys sorted, so each object prints as Bar, Caption, Enabled
        // whatever order they are inserted in.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& button : shown) {
            list.push_back({{"Caption", button.caption}, {"Bar", button.bar}, {"Enabled", button.enabled}});
        }
        context.out << list.dump(2) << "\n";
        return;
    }
    std::vector<std::vector<std::string>> rows;
    for (const auto& button : shown) {
        rows.push_back({printable(button.caption), printable(button.bar), button.enabled ? "enabled" : "disabled"});
    }
    // Built once; no column shrinks, and no line width is given to tableLines.
    static const std::vector<TableColumn> columns{
        {.header = "Button", .align = Align::Left, .widest = 0, .shrinks = false},
        {.header = "Bar", .align = Align::Left, .widest = 0, .shrinks = false},
        {.header = "State", .align = Align::Left, .widest = 0, .shrinks = false},
    };
    for (const auto& line : tableLines(columns, rows)) context.out << line << "\n";
}

// Hands control to the mail user's wait, with no options of its own.
void wait(OutlookActionContext& context, const OutlookActionArgs&) { context.user.wait(); }

}  // namespace qm
