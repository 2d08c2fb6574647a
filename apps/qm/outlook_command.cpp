// qm outlook: one session of the mail client with the person at this terminal. The add-ins the
// installation names are loaded, the actions run in order, and the session ends as the client
// ends. The actions are one table (outlook_actions.cpp).

#include "apps/qm/commands.h"
#include "apps/qm/outlook_actions.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"
#include "apps/qm/suggestion/suggestion.h"

#include "platform/outlook/session/session_user.h"
#include "platform/runtime/error.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/ui/user_failure.h"
#include "platform/win/installation.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

namespace qm {

namespace {

struct OutlookRequest {
    bool yes = false;
    bool noWait = false;
    std::vector<std::string> answers;
};

struct PlannedAction {
    const OutlookAction* action;
    OutlookActionArgs args;
};

[[noreturn]] void usage(const std::string& message) { throw CLI::ValidationError("outlook", message); }

const OutlookAction* findAction(std::string_view name) {
    for (const auto& action : outlookActions()) {
        if (action.name == name) return &action;
    }
    return nullptr;
}

// The words after the options: each action's name, its positionals, then its options.
std::vector<PlannedAction> planActions(const std::vector<std::string>& words) {
    std::vector<PlannedAction> plan;
    std::size_t at = 0;
    while (at < words.size()) {
        const OutlookAction* action = findAction(words[at]);
        if (!action && words[at].starts_with("-")) usage("no option " + words[at] + " here: options go before the actions");
        if (!action) {
            std::vector<std::string> names;
            for (const auto& known : outlookActions()) names.push_back(known.name);
            const std::string suggestion = didYouMean(words[at], names);
            usage("there is no action " + words[at] + (suggestion.empty() ? " (qm outlook --help lists them)" : suggestion));
        }
        ++at;
        PlannedAction step{action, {}};
        for (std::size_t i = 0; i < action->positionals; ++i, ++at) {
            if (at >= words.size() || words[at].starts_with("--")) usage("usage: " + action->usage);
            step.args.positionals.push_back(words[at]);
        }
        while (at < words.size() && words[at].starts_with("--")) {
            std::string name = words[at++];
            std::optional<std::string> value;
            if (auto equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            auto option = std::find_if(action->options.begin(), action->options.end(),
                                       [&](const OutlookOption& known) { return known.name == name; });
            if (option == action->options.end()) usage(action->name + " has no option " + name);
            if (option->takesValue && !value) {
                if (at >= words.size()) usage(name + " of " + action->name + " needs a value");
                value = words[at++];
            }
            if (!option->takesValue && value) usage(name + " of " + action->name + " takes no value");
            step.args.options[name].push_back(value.value_or(""));
        }
        for (const auto& option : action->options) {
            if (option.required && !step.args.has(option.name)) usage("usage: " + action->usage);
        }
        plan.push_back(std::move(step));
    }
    return plan;
}

std::string actionsHelp() {
    std::ostringstream text;
    text << "qm outlook [OPTIONS] [ACTION]...: the actions follow the options and run in the order given.\n"
         << "Actions:\n";
    for (const auto& action : outlookActions()) {
        text << "  " << action.usage << "\n      " << action.help << "\n";
    }
    return text.str();
}

// Every add-in problem not told yet; how many there are now.
std::size_t tellAddInProblems(const outlook::Application& application, std::size_t told) {
    const auto& problems = application.addIns().problems();
    for (std::size_t i = told; i < problems.size(); ++i) std::cerr << "qm: " << printable(problems[i]) << "\n";
    return problems.size();
}

outlook::WhenProfileInUse whenProfileInUse(const OutlookRequest& request) {
    return {.wait = !request.noWait, .waiting = [](const std::string& profile) {
                std::cerr << "qm: another mail session is using the profile \"" << printable(profile)
                          << "\"; waiting for it to end (--no-wait refuses instead)" << std::endl;
            }};
}

void runOutlook(const OutlookRequest& request, const std::vector<std::string>& words, const GlobalOptions& options) {
    const auto plan = planActions(words);
    ui::TerminalOptions terminalOptions;
    terminalOptions.yes = request.yes;
    for (const auto& answer : request.answers) {
        try {
            terminalOptions.answers.push_back(ui::parseTerminalAnswer(answer));
        } catch (const std::invalid_argument&) {
            usage("--answer takes TEXT=BUTTON, not " + answer);
        }
    }
    const InstalledProfile installed = requireInstallation(options);
    const std::string& profile = installed.profile;
    win::ScopedInstallation scope(installed.installation);
    ui::TerminalUser person(terminalOptions, ui::Terminal::standard());
    ui::ScopedDesktop desktop(person);
    makeSessionClassesCreatable(profile);

    outlook::SessionOptions sessionOptions;
    sessionOptions.profile = profile;
    sessionOptions.whenProfileInUse = whenProfileInUse(request);
    outlook::SessionUser user(sessionOptions);
    try {
        std::shared_ptr<outlook::Application> application;
        try {
            application = user.startSession();
        } catch (const runtime::RuntimeError& error) {
            if (error.number() != runtime::err::PermissionDenied || !request.noWait) throw;
            throw UserError("the profile \"" + profile +
                            "\" is in use by another mail session; without --no-wait qm waits for it to end");
        }
        // Without its add-ins the session would send and receive mail that nothing records.
        const std::size_t told = tellAddInProblems(*application, 0);
        if (told > 0) {
            user.endSession();
            throw UserError("an add-in of the installation did not start, so the session ended before its actions");
        }
        OutlookActionContext context{user, std::cout};
        for (const auto& step : plan) step.action->run(context, step.args);
        if (user.inSession() && !user.endSession()) {
            throw UserError("a window of the mail client was kept open; the session ended without it");
        }
        if (tellAddInProblems(*application, told) > told) throw UserError("an add-in failed during the session");
    } catch (const ui::UserFailure& failure) {
        throw UserError(failure.what());
    }
}

}  // namespace

void defineOutlookCommand(CLI::App& command, const GlobalOptions& options) {
    auto request = std::make_shared<OutlookRequest>();
    command.add_flag("--yes", request->yes, "Answer every question Yes (else OK)");
    command.add_flag("--no-wait", request->noWait,
                     "Refuse, rather than wait, when another mail session is using the profile");
    command.add_option("--answer", request->answers, "Answer the question holding TEXT with BUTTON (TEXT=BUTTON)")
        ->type_name("TEXT=BUTTON")
        ->default_str("")
        ->allow_extra_args(false);
    // Everything from the first action on is the actions': their options are not qm's.
    command.prefix_command();
    command.fallthrough(false);
    command.footer(actionsHelp());
    command.callback([request, &command, &options] { runOutlook(*request, command.remaining(), options); });
}

}  // namespace qm
