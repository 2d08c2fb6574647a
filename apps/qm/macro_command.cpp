// qm macro: the macros of the installation's base project. The macro host's own list and editor
// are a table and $EDITOR here; running a macro goes through the macro host as the sales
// application runs one.
#include "apps/qm/commands.h"
#include "apps/qm/listing/line_width.h"
#include "apps/qm/listing/text_table.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/terminal_answers.h"

#include "controls/switchbar/ov_switch_bar.h"
#include "macrohost/apc_integration.h"
#include "macrohost/class_ids.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/installation.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace qm {
namespace {

// The base project's path as shown to the person in the messages of this command.
std::string shownPath() { return macrohost::BaseProjectPath; }

// Filled by the command-line parser and shared by every subcommand; name holds MODULE.MACRO for
// run and MODULE for new.
struct MacroRequest {
    std::string name;   // MODULE.MACRO, or MODULE
    bool json = false;
    bool yes = false;
    std::vector<std::string> answers;
};

// Terminal answers built from the --answer pairs, with --yes answering every question.
ui::TerminalOptions terminalOptions(const MacroRequest& request) {
    ui::TerminalOptions options = answeringOptions(request.answers, "TEXT=BUTTON");
    options.yes = request.yes;
    return options;
}

// The macro host as the sales application starts it, for one command.
class MacroSession {
public:
    // An editor is opened on a project file that does not load, so that the person can mend it.
    MacroSession(const GlobalOptions& options, const MacroRequest& request, bool forEditing = false)
        : installed_(requireInstallation(options)),
          scope_(installed_.installation),
          person_(terminalOptions(request), ui::Terminal::standard()),
          desktop_(person_) {
        // The classes are registered before the registry is asked for them by class id. Members
        // were built in declaration order, so the installation scope and desktop already exist
        // here.
        macrohost::registerMacroHostClasses();
        switchbar::registerSwitchBarClass();
        application_ = std::dynamic_pointer_cast<macrohost::Application>(
            runtime::registry().createObject(macrohost::ApplicationClassId));
        host_ = std::dynamic_pointer_cast<macrohost::APCIntegration>(
            runtime::registry().createObject(macrohost::APCIntegrationClassId));
        // Each line the macro host prints reaches standard output through printable.
        host_->printer = [](const std::string& line) { std::cout << printable(line) << "\n"; };
        host_->Initialise(application_, 0);
        // A base project that fails to load with InvalidFileFormat is tolerated only when editing.
        // In that case opened_ stays false, so edit can hand the raw file to the editor; every
        // other failure becomes a UserError prefixed with the project path.
        try {
            host_->OpenBaseProject();
            opened_ = true;
        } catch (const runtime::RuntimeError& e) {
            if (!forEditing || e.number() != runtime::err::InvalidFileFormat) throw UserError(shownPath() + " " + e.description());
        }
    }
    // Exceptions from Terminate derived from std::exception are swallowed, so the destructor does
    // not throw. Members are then released in reverse order: the host before the desktop, the
    // terminal user and the installation scope.
    ~MacroSession() {
        try {
            host_->Terminate();
        } catch (const std::exception&) {
        }
    }
    // Copying is refused because each session terminates its host once, on destruction.
    MacroSession(const MacroSession&) = delete;
    MacroSession& operator=(const MacroSession&) = delete;

    macrohost::APCIntegration& host() { return *host_; }
    bool opened() const { return opened_; }

private:
    InstalledProfile installed_;
    win::ScopedInstallation scope_;
    ui::TerminalUser person_;
    ui::ScopedDesktop desktop_;
    std::shared_ptr<macrohost::Application> application_;
    std::shared_ptr<macrohost::APCIntegration> host_;
    // True once OpenBaseProject succeeded; false only in an editing session whose project failed
    // to load.
    bool opened_ = false;
};

void listMacros(const GlobalOptions& options, const MacroRequest& request) {
    MacroSession session(options, request);
    const auto macros = session.host().macros();
    // JSON output is printed even when the list is empty, as []. An empty macro or problem becomes
    // null, and invalid UTF-8 is replaced rather than making dump throw.
    if (request.json) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& entry : macros) {
            list.push_back({{"module", entry.module},
                            {"macro", entry.macro.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(entry.macro)},
                            {"problem", entry.problem.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(entry.problem)}});
        }
        std::cout << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return;
    }
    // The empty-list hint applies only to the table form.
    if (macros.empty()) {
        std::cout << "No macros in " << shownPath() << "; start one with qm macro new MODULE\n";
        return;
    }
    std::vector<std::vector<std::string>> rows;
    for (const auto& entry : macros) {
        // A module that fails to load shows its problem in the MACRO column instead of a macro
        // name.
        rows.push_back({printable(entry.module),
                        entry.problem.empty() ? printable(entry.macro) : "does not load: " + printable(entry.problem)});
    }
    const std::vector<TableColumn> columns{
        TableColumn{.header = "MODULE", .align = Align::Left, .widest = 0, .shrinks = false},
        TableColumn{.header = "MACRO", .align = Align::Left, .widest = 0, .shrinks = true}};
    // MACRO is the column that shrinks when the table is wider than the terminal.
    for (const auto& line : tableLines(columns, rows, lineWidth())) std::cout << line << "\n";
}

void runMacro(const GlobalOptions& options, const MacroRequest& request) {
    // The validator on MODULE.MACRO guarantees a dot with text on both sides. The last dot splits
    // the name, so "A.B.C" runs macro C of module A.B.
    const auto dot = request.name.rfind('.');
    MacroSession session(options, request);
    std::vector<runtime::Variant> results;
    try {
        results = session.host().RunMacro(request.name.substr(0, dot), request.name.substr(dot + 1));
    } catch (const runtime::RuntimeError& e) {
        throw UserError(e.description());
    }
    for (const auto& result : results) {
        // Object results print as their type name and other values as text, one per line.
        std::cout << printable(result.isObject() ? result.asObject()->typeName() : runtime::toText(result)) << "\n";
    }
}

void newModule(const GlobalOptions& options, const MacroRequest& request) {
    // A first module whose single function returns a greeting naming the module; qm macro new
    // Greetings gives Hello from Greetings.
    MacroSession session(options, request);
    const std::string code = "-- " + request.name + ": what its macros do.\n"
                             "function Hello()\n"
                             "  return \"Hello from " + request.name + "\"\n"
                             "end\n";
    try {
        session.host().addModule(request.name, code);
    } catch (const runtime::RuntimeError& e) {
        throw UserError(e.description());
    }
    // Saving happens only after addModule succeeded; a refused module throws before this line.
    session.host().SaveBaseProject();
    std::cout << "Module " << request.name << " added to " << shownPath() << "; edit it with qm macro edit\n";
}

// The person's editor on the file, waited for; VISUAL, else EDITOR, read by the shell as people write them.
void runEditor(const std::filesystem::path& file) {
    const char* visual = std::getenv("VISUAL");
    // VISUAL is used only when it is set and non-empty; otherwise EDITOR is used, and it must also
    // be non-empty.
    const char* editor = visual && *visual ? visual : std::getenv("EDITOR");
    if (!editor || !*editor) throw UserError("no editor: set EDITOR to the program that edits " + shownPath());
    const pid_t child = fork();
    if (child < 0) throw UserError("cannot start the editor " + std::string(editor));
    if (child == 0) {
        // The shell reads the editor string, so a value with arguments works. The file is passed
        // as $1, after "sh" as $0, and is never spliced into the command text, so blanks or quotes
        // in the path stay intact.
        const std::string command = std::string(editor) + " \"$1\"";
        execl("/bin/sh", "sh", "-c", command.c_str(), "sh", file.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the parent's atexit handlers and stream
        // flushes in the child, and 127 is the shell's code for a command not found.
        _exit(127);
    }
    int status = 0;
    // Retries until waitpid reports the child, for example after an interrupting signal.
    while (waitpid(child, &status, 0) < 0) {
    }
    // A non-zero exit or death by a signal counts as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw UserError("the editor " + std::string(editor) + " failed; " + shownPath() + " is as the editor left it");
    }
}

void editProject(const GlobalOptions& options, const MacroRequest& request) {
    MacroSession session(options, request, true);
    // Set before ShowVBE so that the host opens its editor through runEditor.
    session.host().editor = runEditor;
    try {
        if (session.opened()) {
            session.host().ShowVBE();
        } else {
            // The project did not load, so the raw file is edited and then loaded again; a renewed
            // load failure is reported like any other error.
            runEditor(macrohost::APCIntegration::baseProjectFile());
            session.host().OpenBaseProject();
        }
    } catch (const runtime::RuntimeError& e) {
        throw UserError(shownPath() + " " + e.description());
    }
    // A project can open while single modules fail to load; the first such module is reported as
    // an error.
    for (const auto& entry : session.host().macros()) {
        if (!entry.problem.empty()) throw UserError("module " + entry.module + " does not load: " + entry.problem);
    }
}

}  // namespace

void defineMacroCommand(CLI::App& command, const GlobalOptions& options) {
    // Exactly one of list, run, new or edit must be named.
    command.require_subcommand(1);
    // One request is shared by all subcommands. The callbacks hold the shared_ptr, so the request
    // outlives this function, while options is captured by reference and must outlive parsing.
    auto request = std::make_shared<MacroRequest>();
    // Adds --yes and --answer to a subcommand; only run gets them.
    const auto answering = [request](CLI::App& sub) {
        sub.add_flag("--yes", request->yes, "Answer every question Yes (else OK)");
        sub.add_option("--answer", request->answers, "Answer the question holding TEXT with BUTTON (TEXT=BUTTON)")
            ->type_name("TEXT=BUTTON");
    };
    auto* list = command.add_subcommand("list", "The macros of the base project, by module");
    list->add_flag("--json", request->json, "A JSON array of {\"module\", \"macro\", \"problem\"}");
    list->callback([request, &options] { listMacros(options, *request); });

    auto* run = command.add_subcommand("run", "Run a macro and print what it returns, or its error");
    run->add_option("MODULE.MACRO", request->name, "The module and the macro, as Module1.Hello")
        ->required()
        ->check(CLI::Validator(
            [](std::string& name) {
                const auto dot = name.rfind('.');
                // An empty string accepts the value. A name without a dot, or one that starts or
                // ends with a dot such as "Module1.", is refused with this message.
                return dot == std::string::npos || dot == 0 || dot + 1 == name.size()
                           ? "a module and a macro, as Module1.Hello: " + name
                           : std::string();
            },
            "MODULE.MACRO"));
    answering(*run);
    run->callback([request, &options] { runMacro(options, *request); });

    auto* made = command.add_subcommand("new", "Add a module with a first macro to the base project");
    made->add_option("MODULE", request->name, "The module's name: letters, digits and _")->required();
    made->callback([request, &options] { newModule(options, *request); });

    auto* edit = command.add_subcommand("edit", "Edit the base project in $EDITOR, then check that it loads");
    // edit takes no arguments; editProject runs the load check after the editor closes.
    edit->callback([request, &options] { editProject(options, *request); });
}

}  // namespace qm
