// qm account: accounts entered and renamed in the account form of a mail session, as a person does
// it through the add-in, and listed from the database.

#include "apps/qm/commands.h"
#include "apps/qm/directory_listing.h"
#include "apps/qm/mail_session.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/record_summary.h"
#include "apps/qm/required_installation.h"

#include "platform/outlook/item.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

#include <iostream>
#include <memory>
#include <sstream>

namespace qm {

namespace {

// A single request is shared by every subcommand and filled by CLI11. newName is set only by
// rename, emails, phone and address only by add, and json only by list and show.
struct AccountRequest {
    MailSessionRequest session;
    std::string name, newName;
    std::vector<std::string> emails;
    std::string phone, address;
    bool json = false;
};

// Wraps words as positional arguments with no options, the shape each session step below takes.
OutlookActionArgs words(std::vector<std::string> positionals) { return {.positionals = std::move(positionals), .options = {}}; }

// Returns the trimmed text of the "Account Code" user property, or an empty string when the item
// lacks it; runRestore relies on that empty result to reject non-accounts.
std::string accountCode(const outlook::Item& item) {
    auto code = item.userProperties()->find("Account Code");
    return code ? runtime::trim(runtime::toText(code->value())) : std::string();
}

// The steps print nothing; the command says in one line what came of them.
void runAdd(const AccountRequest& request, const GlobalOptions& options) {
    // This is checked before any session opens, because the form offers the fields Email1Address
    // to Email3Address; a fourth --email is a usage error.
    if (request.emails.size() > 3) throw CLI::ValidationError("account add", "an account holds at most three --email");
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        // The steps write into a stream that is never read, so only the summary line reaches
        // session.out.
        std::ostringstream quiet;
        OutlookActionContext context{session.user, quiet};
        newItem(context, words({"account"}));
        // The item is taken from the form right after it opens, and it is read again after Save
        // and Close has closed that form.
        const auto item = context.user.application()->activeInspector()->currentItem();
        setField(context, words({"FileAs=" + request.name}));
        for (std::size_t i = 0; i < request.emails.size(); ++i) {
            // The counter starts at 0 and the field names at 1, so the second address goes to
            // "Email2Address".
            setField(context, words({"Email" + std::to_string(i + 1) + "Address=" + request.emails[i]}));
        }
        // An empty phone or address leaves the form's field untouched.
        if (!request.phone.empty()) setField(context, words({"BusinessTelephoneNumber=" + request.phone}));
        if (!request.address.empty()) setField(context, words({"BusinessAddress=" + request.address}));
        pressButton(context, words({"Save and Close"}));
        // Both the name and the code are read from the item after saving, so the line reports what
        // the form stored.
        session.out << "Added the account \"" << printable(item->text("FileAs")) << "\" under the code "
                    << accountCode(*item) << "\n";
    });
}

void runRename(const AccountRequest& request, const GlobalOptions& options) {
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        std::ostringstream quiet;
        OutlookActionContext context{session.user, quiet};
        // The account is opened by name from the folder "Quillmark Accounts", then renamed in its
        // form.
        openItem(context, words({"Quillmark Accounts", request.name}));
        const auto item = context.user.application()->activeInspector()->currentItem();
        setField(context, words({"FileAs=" + request.newName}));
        pressButton(context, words({"Save and Close"}));
        // The old name is printed as it was given, and the new one as the item holds it after
        // saving.
        session.out << "Renamed the account \"" << printable(request.name) << "\" to \""
                    << printable(item->text("FileAs")) << "\"\n";
    });
}

// As a person deletes it in the accounts folder's view; its contacts keep their rows without it.
void runDelete(const AccountRequest& request, const GlobalOptions& options) {
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        std::ostringstream quiet;
        OutlookActionContext context{session.user, quiet};
        showFolder(context, words({"Quillmark Accounts"}));
        selectItem(context, words({request.name}));
        // The first item of the selection is the one selectItem chose; its name is taken before
        // deleteSelected runs.
        const auto item = context.user.mainWindow()->selection()->item(1);
        const std::string name = itemName(*item);
        deleteSelected(context, words({}));
        session.out << "Deleted the account \"" << printable(name) << "\"; its contacts have no account now\n";
    });
}

// From Deleted Items back into the accounts folder, where its row is taken up again.
void runRestore(const AccountRequest& request, const GlobalOptions& options) {
    // Restoring requires the item in Deleted Items to have an account code, as runDelete leaves
    // it.
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        std::ostringstream quiet;
        OutlookActionContext context{session.user, quiet};
        showFolder(context, words({"Deleted Items"}));
        selectItem(context, words({request.name}));
        const auto item = context.user.mainWindow()->selection()->item(1);
        const std::string name = itemName(*item);
        // Only a contact item, with the message class compared without case, that has an account
        // code and no "Contact Code" counts as an account; anything else is refused before it is
        // restored.
        if (runtime::ucase(item->messageClass()) != "IPM.CONTACT" || accountCode(*item).empty() ||
            item->userProperties()->find("Contact Code")) {
            throw UserError("\"" + name + "\" in Deleted Items is not an account");
        }
        restoreSelected(context, words({}));
        session.out << "Restored the account \"" << printable(name) << "\" under the code " << accountCode(*item) << "\n";
    });
}

// Reads the database directly and opens no mail session. Only rows marked IsSynchronised = '1' are
// listed, so a deleted account, which per the delete help stays unsynchronised, does not appear.
void runList(const AccountRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    // "E-mail" is bracketed in the query because of its hyphen; each pair maps a column to the
    // heading printed for it.
    printListing(std::cout,
                 "select AccountId, Account, [E-mail], BusinessTelephoneNumber from QMACCOUNT "
                 "where IsSynchronised = '1' order by Account",
                 {{"AccountId", "ID"}, {"Account", "Account"}, {"E-mail", "Email"}, {"BusinessTelephoneNumber", "Phone"}},
                 "account", "accounts", request.json);
}

// The account summary control in a session of the mail client, where the notes of its item are.
void runShow(const AccountRequest& request, const GlobalOptions& options) {
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        // Called inside the session and before the summary is printed.
        makeSummaryClassesCreatable();
        printAccountSummary(session.out, request.name, request.json);
    });
}

// The question options shared by every subcommand that opens a session; list has none.
void sessionOptions(CLI::App& command, MailSessionRequest& session) {
    command.add_flag("--yes", session.yes, "Answer every question Yes (else OK)");
    command.add_option("--answer", session.answers, "Answer the question holding TEXT with BUTTON (TEXT=BUTTON)");
}

}  // namespace

void defineAccountCommand(CLI::App& command, const GlobalOptions& options) {
    // Each callback holds the shared pointer, so the request outlives this function.
    // require_subcommand(1) lets exactly one subcommand run, so sharing one request is enough.
    auto request = std::make_shared<AccountRequest>();
    command.require_subcommand(1);
    auto* add = command.add_subcommand("add", "Enter a new account in the account form");
    add->add_option("NAME", request->name, "The account's name")->required();
    // Each --email takes one value, so several addresses need the option repeated.
    add->add_option("--email", request->emails, "An e-mail address (up to three)")->allow_extra_args(false);
    add->add_option("--phone", request->phone, "The business telephone number");
    add->add_option("--address", request->address, "The business address");
    sessionOptions(*add, request->session);
    // The options are captured by reference, so the GlobalOptions must outlive parsing.
    add->callback([request, &options] { runAdd(*request, options); });

    auto* rename = command.add_subcommand("rename", "Give an account another name in its form; its history follows");
    rename->add_option("OLD", request->name, "The account's name now")->required();
    rename->add_option("NEW", request->newName, "Its new name")->required();
    sessionOptions(*rename, request->session);
    rename->callback([request, &options] { runRename(*request, options); });

    auto* remove = command.add_subcommand(
        "delete", "Delete an account in the accounts folder's view: its row stays, unsynchronised, and its contacts lose it");
    remove->add_option("NAME", request->name, "The account's name")->required();
    sessionOptions(*remove, request->session);
    remove->callback([request, &options] { runDelete(*request, options); });

    auto* restore = command.add_subcommand("restore", "Bring a deleted account back from Deleted Items");
    restore->add_option("NAME", request->name, "The account's name")->required();
    sessionOptions(*restore, request->session);
    restore->callback([request, &options] { runRestore(*request, options); });

    auto* list = command.add_subcommand("list", "The accounts, by name");
    list->add_flag("--json", request->json, "One JSON array with an object per account");
    list->callback([request, &options] { runList(*request, options); });

    auto* show = command.add_subcommand(
        "show", "One account's summary: its fields, contacts, opportunities with their totals and latest history");
    show->add_option("NAME", request->name, "The account, found as the name picker finds it")->required();
    show->add_flag("--json", request->json, "One JSON object with every column");
    sessionOptions(*show, request->session);
    show->callback([request, &options] { runShow(*request, options); });
}

}  // namespace qm
