#include "apps/qm/commands.h"
#include "platform/runtime/error.h"
#include "platform/win/user_locale.h"

#include <iostream>

namespace {

constexpr int Failure = 1;
constexpr int UsageError = 2;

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

    qm::addRegisteredCommands(app, options);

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
        std::cerr << "qm: " << e.what() << "\n" << "Run 'qm help' for the commands.\n";
        return UsageError;
    } catch (const qm::UserError& e) {
        std::cerr << "qm: " << e.what() << "\n";
        return Failure;
    } catch (const runtime::RuntimeError& e) {
        std::cerr << "qm: " << e.description() << " (error " << e.number() << ")\n";
        return Failure;
    } catch (const std::exception& e) {
        std::cerr << "qm: " << e.what() << "\n";
        return Failure;
    }
    return 0;
}
