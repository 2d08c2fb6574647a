#include "apps/qm/commands.h"
#include "apps/qm/printable/printable.h"
#include "platform/runtime/error.h"
#include "platform/win/user_locale.h"

#include <iostream>

namespace {

constexpr int Failure = 1;
constexpr int UsageError = 2;

struct Command {
    const char* name;
    const char* description;
    void (*define)(CLI::App& command, const qm::GlobalOptions& options);
};

// In the order qm help lists them.
constexpr Command Commands[] = {
    {"commandbars", "The command bars the mail client's main window keeps between sessions",
     qm::defineCommandBarsCommand},
    {"db", "Make a database file", qm::defineDbCommand},
    {"demo", "Show Quillmark at work in a scratch installation", qm::defineDemoCommand},
    {"help", "Show the commands and options, or the help of one command", qm::defineHelpCommand},
    {"import", "Bring mail, contacts or items into the message store", qm::defineImportCommand},
    {"install", "Lay out a fresh installation under the root for the mail profile", qm::defineInstallCommand},
    {"items", "The items of a folder with their properties and user properties", qm::defineItemsCommand},
    {"outlook", "A session of the mail client with its add-in: the actions run in order", qm::defineOutlookCommand},
    {"schema", "The tables of a database with their fields, types and sizes", qm::defineSchemaCommand},
    {"sql", "Run a statement, or a file of statements, of the desktop SQL dialect on a database", qm::defineSqlCommand},
};

}  // namespace

int main(int argc, char** argv) {
    qm::GlobalOptions options;
    CLI::App app{"qm: Quillmark, the sales and customer tool inside your mail client", "qm"};
    app.set_version_flag("--version", std::string("qm ") + QM_VERSION);
    app.option_defaults()->always_capture_default();
    app.add_option("--root", options.root, "Installation root (else $QUILLMARK_ROOT, else ~/.quillmark)")
        ->configurable(false);
    app.add_option("--profile", options.profile, "Mail profile")->capture_default_str();
    app.require_subcommand(1);
    app.fallthrough();

    for (const Command& command : Commands) {
        command.define(*app.add_subcommand(command.name, command.description), options);
    }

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
        std::cerr << "qm: " << e.what() << "\n" << "qm: Run 'qm help' for the commands.\n";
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
