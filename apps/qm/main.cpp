/*
 * Entry point of qm. It builds the command-line parser from the Commands table, with --root and
 * --profile shared by all commands through one GlobalOptions, appends each command's examples to
 * its help, then parses. The chosen command's callback runs inside parse, so its failures surface
 * there too and are mapped to exit codes: 0 on success or after help and version, 2 for a usage
 * error, 1 for anything else. Each error message goes to standard error prefixed with qm:.
 */
#include "apps/qm/commands.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/unknown_command.h"
#include "platform/runtime/error.h"
#include "platform/ui/progress_bar.h"
#include "platform/win/user_locale.h"

#include <iostream>

namespace {

// Exit code for any failure that is not a usage error.
constexpr int Failure = 1;
// Exit code when the command line itself could not be parsed.
constexpr int UsageError = 2;

// One subcommand: define adds its options and callback to the subcommand made for it.
struct Command {
    const char* name;
    const char* description;
    void (*define)(CLI::App& command, const qm::GlobalOptions& options);
    const char* examples;  // lines that --help and qm help end with
};

// In the order qm help lists them.
constexpr Command Commands[] = {
    {"account", "Accounts entered and renamed in the account form of a mail session, and listed",
     qm::defineAccountCommand,
     "qm account add \"O'Neil Ltd\" --email sales@oneil.example --phone 555-0100\n"
     "qm account rename \"O'Neil Ltd\" \"O'Neil Group\"\nqm account list --json"},
    {"activity", "Activities booked in the activity form of a mail session, and moved in the calendar",
     qm::defineActivityCommand,
     "qm activity add --subject \"Quay visit\" --start \"2002-01-15 10:00\" --account \"O'Neil Ltd\" --contact Ann "
     "--type Visit --expense Taxi --amount 12.50 --currency EUR --done\n"
     "qm activity move \"Quay visit\" --start \"2002-01-16 14:30\""},
    {"associate", "Files copied or moved into the attachment store for an account or contact by the program associate",
     qm::defineAssociateCommand,
     "qm associate contract.pdf --account \"O'Neil Ltd\"\nqm associate scan1.pdf scan2.pdf --contact \"Ann Lee\" --move"},
    {"commandbars", "The command bars the mail client's main window keeps between sessions",
     qm::defineCommandBarsCommand, "qm commandbars"},
    {"contact", "Contacts entered in the contact form of a mail session, tied to their account, and listed",
     qm::defineContactCommand,
     "qm contact add \"Ann Lee\" --account \"O'Neil\" --email ann@oneil.example\n"
     "qm contact list --account \"O'Neil Ltd\""},
    {"db", "Make a database file, or move one to a server", qm::defineDbCommand,
     "qm db create ./scratch.mdb\nqm db copy D/Data/Quillmark.MDB --to-server db.example.org/sales"},
    {"demo", "Show Quillmark at work in a scratch installation", qm::defineDemoCommand, "qm demo"},
    {"folders", "The folders of the mail profile's message store with how many items each holds",
     qm::defineFoldersCommand, "qm folders\nqm --profile Work folders --json"},
    {"help", "Show the commands and options, or the help of one command", qm::defineHelpCommand,
     "qm help\nqm help import mail"},
    {"history", "The history of an account or contact, newest first, as the list grid shows it: all, or one kind",
     qm::defineHistoryCommand,
     "qm history --account \"O'Neil Ltd\"\nqm history --contact \"Ann Lee\" --list documents\n"
     "qm history --account \"O'Neil Ltd\" --list opportunities --json"},
    {"import", "Bring mail, contacts or items into the message store", qm::defineImportCommand,
     "qm import mail ~/Mail/archive.mbox\nqm import mail ~/Maildir --folder Inbox/Old\n"
     "qm import contacts people.vcf"},
    {"install", "Lay out a fresh installation under the root for the mail profile", qm::defineInstallCommand,
     "qm install --profile \"Jane Doe\"\nqm --root ./trial install\nqm install --profile Work --add-profile"},
    {"items", "The items of a folder, one line each, or with every property (--full)", qm::defineItemsCommand,
     "qm items Inbox\nqm items \"Sent Items\" --full\nqm --profile Work items Inbox/Projects --json"},
    {"macro", "The macros of the base project: listed, run, added and edited", qm::defineMacroCommand,
     "qm macro new Greetings\nqm macro edit\nqm macro list\nqm macro run Greetings.Hello"},
    {"masters", "The master lists of statuses, appointment types, currencies and expenses; entries added and renamed",
     qm::defineMastersCommand,
     "qm masters\nqm masters Currency --add EUR\nqm masters Status --rename Open=Pending\nqm masters Expense --json"},
    {"note", "Notes written in a mail session and attached to an account or contact in the window Note Attachment, and listed",
     qm::defineNoteCommand,
     "qm note add \"Wants a quote by Friday\" --account \"O'Neil Ltd\"\nqm note list --contact \"Ann Lee\" --json"},
    {"opportunity", "Opportunities entered in the window Create opportunity for an account, and listed",
     qm::defineOpportunityCommand,
     "qm opportunity add --account \"O'Neil Ltd\" --name \"Crates 2002\" --probability 60 --value 1234.50 "
     "--currency EUR\nqm opportunity list --account \"O'Neil\" --json"},
    {"outlook", "A session of the mail client with its add-in: the actions run in order", qm::defineOutlookCommand,
     "qm outlook --yes\nqm outlook deliver new.mbox process-mails\nqm outlook buttons\n"
     "qm outlook send --to ann@example.com --subject \"Price list\" --attach prices.pdf"},
    {"schema", "The tables of a database with their fields, types and sizes", qm::defineSchemaCommand,
     "qm schema\nqm schema QMCONTACT\nqm schema --db ./other.mdb --json"},
    {"search", "Find accounts or contacts through the search window: by name or another field, from its start or anywhere",
     qm::defineSearchCommand,
     "qm search O\nqm search --json Mü\nqm search '*ltd'\nqm search --field Email info@\n"
     "qm search --contacts --account \"O'Neil Ltd\" '*'"},
    {"sql", "Run a statement, or a file of statements, of the desktop SQL dialect on a database",
     qm::defineSqlCommand,
     "qm sql \"select AccountId, Account from QMACCOUNT\"\nqm sql --json \"select * from QMCONTACT\"\n"
     "qm sql -f inserts.sql"},
    {"sync", "Bring every contact and the mail of the Inbox tree and Sent Items into the database, with a progress bar",
     qm::defineSyncCommand, "qm import mail ~/Maildir && qm sync --yes\nqm sync --no-backup"},
    {"task", "Tasks written in the task form of a mail session, linked to contacts and accounts, shown on the "
             "calendar with --calendar, and listed",
     qm::defineTaskCommand,
     "qm task add \"Call about the crates\" --contact \"Ann Lee\" --account \"O'Neil Ltd\"\n"
     "qm task add \"Fitting\" --contact \"Ann Lee\" --calendar --start 2002-01-15 --time 10:00 --duration 90\n"
     "qm task list --account \"O'Neil Ltd\""},
};

// The examples after what the command's own definition put last.
void addExamples(CLI::App& command, const char* examples) {
    std::string footer = command.get_footer();
    // A footer that does not end in a newline gets one, and a non-empty footer is followed by a
    // blank line before the examples.
    if (!footer.empty() && !footer.ends_with('\n')) footer += '\n';
    std::string indented;
    // Each line of examples is indented by two blanks: "qm help\nqm help import mail" becomes "
    // qm help\n  qm help import mail\n". The last line has no newline, so find gives npos and the
    // loop ends with an empty rest.
    for (std::string_view rest = examples; !rest.empty();) {
        const auto end = rest.find('\n');
        indented += "  " + std::string(rest.substr(0, end)) + "\n";
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    command.footer(footer + (footer.empty() ? "" : "\n") + "Examples:\n" + indented);
}

}  // namespace

int main(int argc, char** argv) {
    // A progress bar never shares its line with what is printed next.
    ui::ProgressLineGuard progressLines;
    // Bound by reference to the options below and to every command definition; as a local of main
    // it lives until parse returns.
    qm::GlobalOptions options;
    CLI::App app{"qm: Quillmark, the sales and customer tool inside your mail client", "qm"};
    app.set_version_flag("--version", std::string("qm ") + QM_VERSION);
    // Every option shows its default value in help.
    app.option_defaults()->always_capture_default();
    // --root is not read from a configuration file.
    app.add_option("--root", options.root, "Installation root (else $QUILLMARK_ROOT, else ~/.quillmark)")
        ->configurable(false);
    app.add_option("--profile", options.profile, "Mail profile (else the one the installation was made for)");
    // Exactly one command must be named.
    app.require_subcommand(1);
    // Options a subcommand does not know fall through to this parser, so --profile may also follow
    // the command name.
    app.fallthrough();

    // Subcommands are added in table order, which is the order help lists them in.
    for (const Command& command : Commands) {
        CLI::App& made = *app.add_subcommand(command.name, command.description);
        command.define(made, options);
        addExamples(made, command.examples);
    }

    // Set before parsing because the command itself runs during parse.
    win::useUserLocale();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // A more specific message for a mistyped command name when one applies, otherwise the
        // parser's own message.
        const auto unknown = qm::unknownCommandMessage(app, argc, argv);
        std::cerr << "qm: " << qm::printable(unknown.value_or(e.what())) << "\n"
                  << "qm: Run 'qm help' for the commands.\n";
        return UsageError;
    } catch (const qm::UserError& e) {
        std::cerr << "qm: " << qm::printable(e.what()) << "\n";
        return Failure;
    } catch (const runtime::RuntimeError& e) {
        std::cerr << "qm: " << qm::printable(e.description()) << " (error " << e.number() << ")\n";
        return Failure;
    } catch (const std::exception& e) {
        std::cerr << "qm: " << qm::printable(e.what()) << "\n";
        return Failure;
    }
    return 0;
}
