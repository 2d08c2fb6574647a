// qm contact: contacts entered in the contact form of a mail session, tied to their account by the
// form's account picker as a person ties them, and listed from the database.

#include "apps/qm/commands.h"
#include "apps/qm/directory_listing.h"
#include "apps/qm/mail_session.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/record_summary.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/search_window_users.h"

#include "db/sql_text.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/searchdlg/search_engine.h"
#include "apps/qm/terminal_answers.h"
#include "platform/ui/terminal_user.h"
#include "platform/ui/progress_bar.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <sstream>

namespace qm {

namespace {

// One request is shared by the four subcommands, and each fills only the fields its own options
// bind; account is optional so that "not given" is told apart from a value.
struct ContactRequest {
    MailSessionRequest session;
    std::string name;
    std::optional<std::string> account;
    std::vector<std::string> emails;
    std::string phone;
    bool json = false;
};

// Wraps positional words in the argument form the mail-session actions take, with no options.
OutlookActionArgs words(std::vector<std::string> positionals) { return {.positionals = std::move(positionals), .options = {}}; }

struct Names {
    std::string first, middle, last;
};

// "First [Middle] Last"; a single word is the last name.
Names namesOf(const std::string& name) {
    std::vector<std::string> parts;
    std::istringstream in(name);
    for (std::string word; in >> word;) parts.push_back(word);
    if (parts.empty()) throw CLI::ValidationError("contact add", "the contact needs a name");
    Names names{.first = "", .middle = "", .last = parts.back()};
    if (parts.size() > 1) names.first = parts.front();
    // Every word between the first and the last joins the middle name: "Mary Ann Lee Smith" gives
    // Mary, "Ann Lee", Smith, and "Smith" alone leaves first and middle empty.
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) names.middle += (names.middle.empty() ? "" : " ") + parts[i];
    return names;
}

// A missing property gives an empty string; otherwise its value is converted to text and trimmed.
std::string userText(const outlook::Item& item, const char* name) {
    auto property = item.userProperties()->find(name);
    return property ? runtime::trim(runtime::toText(property->value())) : std::string();
}

void runAdd(const ContactRequest& request, const GlobalOptions& options) {
    // Checked before the session opens, because the form has only the fields Email1Address to
    // Email3Address.
    if (request.emails.size() > 3) throw CLI::ValidationError("contact add", "a contact holds at most three --email");
    const Names names = namesOf(request.name);
    // The actions write to a discarded stream, so session.out carries only the closing summary.
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        std::ostringstream quiet;
        OutlookActionContext context{session.user, quiet};
        newItem(context, words({"contact"}));
        auto window = context.user.application()->activeInspector();
        // The item is kept so that its fields can still be read after Save and Close shuts the
        // window.
        const auto item = window->currentItem();
        setField(context, words({"FirstName=" + names.first}));
        setField(context, words({"MiddleName=" + names.middle}));
        setField(context, words({"LastName=" + names.last}));
        for (std::size_t i = 0; i < request.emails.size(); ++i) {
            setField(context, words({"Email" + std::to_string(i + 1) + "Address=" + request.emails[i]}));
        }
        if (!request.phone.empty()) setField(context, words({"BusinessTelephoneNumber=" + request.phone}));
        // While the account field is set, the picker stands in for the desktop's person, so a
        // search window opened by the name picker is answered by choosing the named row. Restore's
        // destructor puts the previous person back even if setField throws.
        if (request.account) {
            ui::User* person = ui::desktop().user();
            NamedRowPicker picker(*person, *request.account);
            ui::desktop().setUser(&picker);
            struct Restore {
                ui::User* person;
                ~Restore() { ui::desktop().setUser(person); }
            } restore{person};
            setField(context, words({"QMName1=" + *request.account}));
            const auto control = window->modifiedFormPages()->item("General")->controls()->find("QMName1");
            // An empty QMId on the picker means no account was bound. The form is discarded
            // unsaved, so no contact is left without its account.
            if (!control || runtime::textOrEmpty(control->getProperty("QMId")).empty()) {
                window->close(outlook::CloseMode::Discard);
                throw UserError("no account \"" + *request.account + "\" was found or chosen");
            }
        }
        // Code and account are read from the kept item only after saving.
        pressButton(context, words({"Save and Close"}));
        session.out << "Added the contact \"" << printable(item->text("FullName")) << "\" under the code "
                    << userText(*item, "Contact Code");
        const std::string account = userText(*item, "Account Name");
        if (!account.empty()) session.out << " to the account \"" << printable(account) << "\"";
        session.out << "\n";
    });
}

// As a person deletes it in the Contacts folder's view; its row stays, unsynchronised.
void runDelete(const ContactRequest& request, const GlobalOptions& options) {
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        std::ostringstream quiet;
        OutlookActionContext context{session.user, quiet};
        showFolder(context, words({"Contacts"}));
        selectItem(context, words({request.name}));
        // The name is read before the deletion, while the first selected item still exists.
        const std::string name = itemName(*context.user.mainWindow()->selection()->item(1));
        deleteSelected(context, words({}));
        session.out << "Deleted the contact \"" << printable(name) << "\"\n";
    });
}

// Reads the database directly, with no mail session. Only synchronised rows are listed, so
// contacts deleted through the view, whose rows stay unsynchronised, do not appear.
void runList(const ContactRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    std::string where = "IsSynchronised = '1'";
    if (request.account) {
        // The name picker and search window are created outside a session here, so their classes
        // are registered first.
        searchdlg::registerSearchEngineClass();
        namectl::registerQMNameClass();
        const ui::TerminalOptions terminalOptions = answeringOptions(request.session.answers, "TEXT=ROW");
        // A pick goes to standard error, so that standard output holds only the list.
        ui::TerminalUser person(terminalOptions, ui::Terminal{std::cin, std::cerr, ui::standardProgressBar(),
                                                              isatty(STDIN_FILENO) == 1});
        // Installed as the desktop's person, the picker resolves the account as the form's picker
        // would; the id found is passed through db::sqlText before it joins the query.
        NamedRowPicker picker(person, *request.account);
        ui::ScopedDesktop desktop(picker);
        where += " and AccountId = " + db::sqlText(accountIdOf(*request.account));
    }
    // Each pair maps a column to its heading; the singular and plural words name the rows, and
    // json switches the output to one array.
    printListing(std::cout,
                 "select ContactId, Contact, Account, [E-mail], BusinessTelephoneNumber from QMCONTACT where " + where +
                     " order by Contact",
                 {{"ContactId", "ID"}, {"Contact", "Contact"}, {"Account", "Account"}, {"E-mail", "Email"},
                  {"BusinessTelephoneNumber", "Phone"}},
                 "contact", "contacts", request.json);
}

// The account summary control's contact view in a session of the mail client.
void runShow(const ContactRequest& request, const GlobalOptions& options) {
    inMailSession(options, request.session, [&](OutlookActionContext& session) {
        // The summary's classes must be creatable inside the running session before the summary is
        // printed.
        makeSummaryClassesCreatable();
        printContactSummary(session.out, request.name, request.json);
    });
}

}  // namespace

void defineContactCommand(CLI::App& command, const GlobalOptions& options) {
    // One request serves all subcommands; exactly one runs per call, so the shared fields never
    // clash. The callbacks hold the shared pointer, which keeps the request alive after this
    // function returns, while options are captured by reference and must outlive parsing.
    auto request = std::make_shared<ContactRequest>();
    command.require_subcommand(1);
    auto* add = command.add_subcommand("add", "Enter a new contact in the contact form");
    add->add_option("NAME", request->name, "\"First [Middle] Last\"; one word is the last name")->required();
    add->add_option("--account", request->account, "The contact's account, chosen in the form's account picker");
    // Each --email takes a single value, so the option is repeated for every further address.
    add->add_option("--email", request->emails, "An e-mail address (up to three)")->allow_extra_args(false);
    add->add_option("--phone", request->phone, "The business telephone number");
    add->add_flag("--yes", request->session.yes, "Answer every question Yes (else OK)");
    add->add_option("--answer", request->session.answers,
                    "Answer a question or pick in a search window: TEXT=BUTTON or TEXT=ROW");
    add->callback([request, &options] { runAdd(*request, options); });

    // Only the row's synchronised mark changes; the row itself stays, which the list's filter
    // relies on.
    auto* remove = command.add_subcommand("delete", "Delete a contact in the Contacts folder's view; its row stays, unsynchronised");
    remove->add_option("NAME", request->name, "The contact's name (full name or file-as)")->required();
    remove->add_flag("--yes", request->session.yes, "Answer every question Yes (else OK)");
    remove->add_option("--answer", request->session.answers, "Answer the question holding TEXT with BUTTON (TEXT=BUTTON)");
    remove->callback([request, &options] { runDelete(*request, options); });

    auto* list = command.add_subcommand("list", "The contacts, by name");
    list->add_option("--account", request->account, "Only the contacts of this account, found as the name picker finds it");
    list->add_flag("--json", request->json, "One JSON array with an object per contact");
    list->add_option("--answer", request->session.answers, "Pick in a search window that opens for --account: TEXT=ROW");
    list->callback([request, &options] { runList(*request, options); });

    auto* show = command.add_subcommand("show", "One contact's summary: its fields and latest history");
    show->add_option("NAME", request->name, "The contact, found as the name picker finds it")->required();
    show->add_flag("--json", request->json, "One JSON object with every column");
    show->add_flag("--yes", request->session.yes, "Answer every question Yes (else OK)");
    show->add_option("--answer", request->session.answers,
                     "Answer a question or pick in a search window: TEXT=BUTTON or TEXT=ROW");
    show->callback([request, &options] { runShow(*request, options); });
}

}  // namespace qm
